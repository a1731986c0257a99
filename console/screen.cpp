/*
 * The cell grid is changed only through clipping writers, so no call can touch memory outside the
 * 80x25 array.
 */
#include "console/screen.h"

#include <algorithm>

void screen_model::put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols) return;
  cells_[row][col] = cell{ch, attr};
}

void screen_model::put_text(int row, int col, std::string_view text, uint8_t attr) {
  // Characters past the right edge reach put with a column of 80 or more and are dropped there.
  for (char c : text) put(row, col++, static_cast<uint8_t>(c), attr);
}

void screen_model::fill(int top, int left, int bottom, int right, uint8_t ch, uint8_t attr) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, screen_rows - 1);
  right = std::min(right, screen_cols - 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[r][c] = cell{ch, attr};
}

void screen_model::scroll_up(int top, int left, int bottom, int right, uint8_t attr) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, screen_rows - 1);
  right = std::min(right, screen_cols - 1);
  // After clipping, an area wholly off the screen is empty and nothing moves.
  if (top > bottom || left > right) return;
  // Rows are copied from the top down, so each source row is read before it is overwritten.
  for (int r = top; r < bottom; ++r)
    std::copy(&cells_[r + 1][left], &cells_[r + 1][right] + 1, &cells_[r][left]);
  fill(bottom, left, bottom, right, ' ', attr);
}

std::string screen_model::text(int row, int col, int count) const {
  std::string out;
  if (row < 0 || row >= screen_rows) return out;
  // Count is measured from the given col, so text(0, -2, 5) yields the 3 cells of columns 0 to 2.
  for (int c = std::max(col, 0); c < screen_cols && c < col + count; ++c)
    out += static_cast<char>(cells_[row][c].ch);
  return out;
}
