// QUORPLOT's keyboard: next_key hands out key presses, from the keystroke
// script while one is open, otherwise from the keyboard.
//
// The keyboard is standard input (on a terminal one key at a time without
// echo; otherwise one byte at a time, so keys can be piped in), or the keys
// of a window (`source`). When the script and the keyboard have both ended
// no key can come: next_key calls `on_end`, which ends the program, so
// nothing waits or spins for ever in an unattended run.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

constexpr int key_enter = 13;
constexpr int key_escape = 27;
constexpr int key_backspace = 8;
/// What a key source gives besides characters: the end of its input, and
/// the window it reads closed by the user.
constexpr int key_none = -1;
constexpr int key_closed = -2;

/// Why no key can come.
enum key_end { KEYS_ENDED, WINDOW_CLOSED };

/// The size of the keystroke script's line buffer (lines of up to 120
/// characters with their line end).
constexpr int script_buffer_size = 121;

struct keyboard_state {
  std::FILE* script = nullptr;           // the keystroke script while it is on
  char buffer[script_buffer_size] = {};  // the script's current line
  int position = 0;                      // next character of `buffer` to hand out
  bool ended = false;                    // the keyboard's input has ended
  /// Reads one key from the keyboard, waiting: a character, key_none at the
  /// end of its input or key_closed. Null: standard input. A window device
  /// and tests put their own source here.
  std::function<int()> source;
  /// Called by next_key when no key can come; the program's handler ends
  /// the program. Null, or a handler that returns: next_key gives Esc.
  std::function<void(key_end)> on_end;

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
/// the keyboard: the character typed, Enter as 13, Backspace as 8. When no
/// key can come, `on_end` is called (see above).
int next_key(keyboard_state& k);

/// The same, but when no key can come it gives key_none or key_closed
/// instead of calling `on_end`.
int try_next_key(keyboard_state& k);

/// True when a wait for a key can be answered by someone or something: the
/// script is on, or keys come from a window or a terminal. A message that
/// waits for a key does not wait otherwise.
bool keys_can_answer(const keyboard_state& k);

/// For the line editor: reads the script's next line and gives it without
/// its line end (and a CR before it). The line is used up: key reading goes
/// on with the line after it. False, with the script switched off, when
/// there is no script or its next line cannot be read.
bool script_read_line(keyboard_state& k, std::string& line);

/// Puts the terminal back as it was if a key read left it in raw mode; safe
/// in a signal handler.
void keyboard_restore_terminal();
