// QUORPLOT's keyboard: next_key hands out key presses, from the keystroke
// script while one is open, otherwise from the keyboard.
//
// The keyboard is standard input: on a terminal one key at a time without
// echo; otherwise one byte at a time, so keys can be piped in. When standard
// input is not a terminal and has ended, every wait for a key returns at once
// (with Esc) and `ended` is set, so nothing waits for ever in a batch run.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

constexpr int key_enter = 13;
constexpr int key_escape = 27;
constexpr int key_backspace = 8;

/// The size of the keystroke script's line buffer (lines of up to 120
/// characters with their line end).
constexpr int script_buffer_size = 121;

struct keyboard_state {
  std::FILE* script = nullptr;           // the keystroke script while it is on
  char buffer[script_buffer_size] = {};  // the script's current line
  int position = 0;                      // next character of `buffer` to hand out
  bool ended = false;                    // the keyboard's input has ended
  /// Reads one key from the keyboard, waiting. Null: standard input. Tests
  /// put their own source here.
  std::function<int()> source;

  keyboard_state() = default;
  keyboard_state(const keyboard_state&) = delete;
  keyboard_state& operator=(const keyboard_state&) = delete;
  ~keyboard_state();
};

/// Opens the keystroke script and switches it on. False when the file
/// cannot be opened.
bool open_script(keyboard_state& k, const char* name);
/// Switches the script off and closes its file.
void close_script(keyboard_state& k);

/// The next key press. From the script: its lines are handed out one
/// character at a time, line end included; "_" and the line end come out as
/// Enter (13), "^" as Esc (27), anything else as itself. A line that cannot
/// be read switches the script off, and keys come from the keyboard. From
/// the keyboard: the character typed, Enter as 13, Backspace as 8; Esc once
/// its input has ended.
int next_key(keyboard_state& k);

/// For the line editor: reads the script's next line into its buffer (key
/// reading afterwards goes on in that buffer at the position it had
/// reached) and gives the line without its line end. False, with the script
/// switched off, when there is no script or its next line cannot be read.
bool script_read_line(keyboard_state& k, std::string& line);

/// Puts the terminal back as it was if a key read left it in raw mode; safe
/// in a signal handler.
void keyboard_restore_terminal();
