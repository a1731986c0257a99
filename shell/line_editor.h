// A one-line text editor working in place on one row of the cell screen: a
// visible window that scrolls sideways over a longer text, insert and
// overwrite modes, word moves, deletion to either end and a highlighted
// stretch (the marks). read_line uses one for every line typed at the keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"

enum edit_result {
  edit_escape = 0,        // Escape: the text is as it was when the edit began
  edit_enter = 1,
  edit_up = 2,
  edit_down = 3,
  edit_key_applied = 4,   // single-key mode: the key was applied
  edit_input_ended = 5,   // no more keys can come (end of input)
  edit_interrupted = 6,   // Ctrl-C arrived while waiting; edit again to go on
};

class line_editor {
 public:
  using help_routine = void (*)(int);
  using failure_routine = void (*)(int code, const char* text);

  /// max_length -1 means visible_width - 1. If the saved-text buffer cannot
  /// be had, the failure routine is called with 8 and
  /// "line editor - not enough memory".
  line_editor(console& con, int visible_width, bool insert_mode, help_routine help,
              uint8_t normal_attr, uint8_t highlight_attr, int max_length = -1);
  virtual ~line_editor() = default;

  /// Replaces the failure routine for editors made from now on; returns the
  /// previous one. The default writes the text to standard error, waits for a
  /// key and ends the program with the code.
  static failure_routine set_failure_routine(failure_routine routine);

  /// visible_width = w; scroll_step = w - 1, at most 10 and at least 1.
  void set_width(int w);

  /// Edits `text` on screen row `row`, the window starting at `column`.
  /// `key` 0 reads keys until the edit ends; another value applies that key
  /// alone (single-key mode). A scroll offset of -1 means 0. Returns an
  /// edit_result; exit_position is the cursor at the end.
  int edit(int row, int column, std::string& text, bool show_first, int cursor, int key,
           int mark_start, int mark_end, int scroll_offset);

  /// Draws the visible window of `text` from index `from`.
  void show(int row, int column, const std::string& text, int from, int mark_start, int mark_end);

  // The three replaceable operations, called in this order for every key.
  virtual int read_key() { return con_.read_key(); }
  virtual bool accept(int ch) { return ch >= 0x20 && ch <= 0x7E; }
  virtual int translate(int key) { return key; }

  bool insert_mode;
  help_routine help;
  int mark_start = -1, mark_end = -1;
  int scroll_step = 1;
  int max_length;
  int visible_width = 1;
  int scroll_offset = 0;
  uint8_t highlight_attr, normal_attr;
  int length = 0;
  int exit_position = -1;

 private:
  void set_cursor_shape();
  void follow_cursor(int cursor);
  void bell(bool single_key);

  console& con_;
  std::unique_ptr<char[]> saved_;   // the text as it was when the edit began
  int saved_length_ = 0;
};
