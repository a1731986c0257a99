// The 80x25 text screen as cells: a character of the PC character set and an
// attribute byte each, with a cursor. Everything QUORBIAN shows on the screen
// is written here first; a console back end shows the cells, tests read them.
#pragma once

#include <cstdint>
#include <string>

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

constexpr uint8_t attr_normal = 0x07;     // light grey on black
constexpr uint8_t attr_highlight = 0x70;  // black on light grey (reverse video)

enum class cursor_shape { hidden, line, block };

struct cell {
  uint8_t ch = ' ';
  uint8_t attr = attr_normal;
  bool operator==(const cell&) const = default;
};

class screen_model {
 public:
  screen_model() { clear(); }

  /// Writes one cell; positions outside the screen are ignored.
  void put(int row, int col, uint8_t ch, uint8_t attr = attr_normal);
  /// Writes text from (row, col) on one row, cut at the right edge.
  void put_text(int row, int col, std::string_view text, uint8_t attr = attr_normal);
  /// Fills a rectangle (inclusive bounds, clipped to the screen).
  void fill(int top, int left, int bottom, int right, uint8_t ch, uint8_t attr);
  /// Moves the rows top+1..bottom of columns left..right up by one and blanks
  /// the bottom row of that area with `attr`.
  void scroll_up(int top, int left, int bottom, int right, uint8_t attr);
  void clear(uint8_t attr = attr_normal) { fill(0, 0, screen_rows - 1, screen_cols - 1, ' ', attr); }

  const cell& at(int row, int col) const { return cells_[row][col]; }
  /// The characters of a row from `col` for `count` cells (for tests and logs).
  std::string text(int row, int col = 0, int count = screen_cols) const;

  void set_cursor(int row, int col) { cursor_row = row; cursor_col = col; }
  int cursor_row = 0;
  int cursor_col = 0;
  cursor_shape shape = cursor_shape::line;

 private:
  cell cells_[screen_rows][screen_cols];
};
