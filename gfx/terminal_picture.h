// What the terminal display writes: the picture of a framebuffer display as
// bytes for a terminal, made with the chafa library.
//
// Three forms. Kitty graphics and sixels send the pixels, scaled by the
// largest whole factor that fits the terminal (below 1, chafa scales the
// picture down). Symbols fill every cell of the terminal with a Unicode
// character (braille patterns; ASCII where the locale is not UTF-8): the
// picture, fitted with its aspect kept and each cell's dots set where any
// pixel under them is ink, so thin lines stay visible; colours ink on paper
// where the terminal has colours. Over that picture every window whose
// characters the display keeps (fg_display::text) is drawn as a framed box
// of real characters, cell for cell as the window stands on the display's
// character grid, placed where the window stands in the picture and moved
// inside the terminal; the window's other pixels (a cursor, the key's
// samples) show as symbols at that scale. A window's pixels show only in its
// box of text: the picture leaves out those under any window, and a window's
// inside those under the windows over it, so that no piece of a window's
// lettering or outline shows beside its box where the picture's scale and
// the character grid differ.
#pragma once

#include <memory>
#include <string>

#include "gfx/device.h"

enum class fg_picture_form { symbols, sixel, kitty };

/// How many colours the terminal shows (symbols only; the pixel forms are
/// black on white).
enum class fg_colour_depth { none, sixteen, indexed256, direct };

struct fg_terminal_shape {
  int cols = 80, rows = 24;             // the terminal's size in cells
  int cell_width = 0, cell_height = 0;  // a cell in pixels; 0 when not known
  friend bool operator==(const fg_terminal_shape&, const fg_terminal_shape&) = default;
};

/// Where a window stands in symbol form: the cell of its frame's top left
/// corner, and its size in cells with the frame.
struct fg_frame_place {
  int col = 0, row = 0, cols = 0, rows = 0;
  friend bool operator==(const fg_frame_place&, const fg_frame_place&) = default;
};

class fg_terminal_painter {
 public:
  fg_terminal_painter(fg_picture_form form, fg_colour_depth colours, bool utf8);
  ~fg_terminal_painter();
  fg_terminal_painter(const fg_terminal_painter&) = delete;
  fg_terminal_painter& operator=(const fg_terminal_painter&) = delete;

  /// The bytes that show the display's picture: the cursor moved to where
  /// the picture starts, then the picture. Empty when the display is no
  /// framebuffer or the shape has no cells.
  std::string paint(const fg_display& d, const fg_terminal_shape& shape);

  /// Symbol form: where the window with that box goes in a terminal of
  /// that shape (the layout paint uses).
  fg_frame_place place_frame(const fg_display& d, const fg_box& frame, const fg_terminal_shape& shape) const;

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};
