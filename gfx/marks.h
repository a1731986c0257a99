// The marks that tell series apart without colour: eight shading patterns
// for bars and nine marker shapes for points (line styles are in device.h).
#pragma once

#include <cstdint>

#include "gfx/device.h"

/// Shading patterns, 8 x 8: the byte for a pixel is chosen by x mod 8, the
/// bit by y mod 8 (mask 128 for y mod 8 = 0 down to 1 for 7); a set bit is a
/// dot of the drawing colour.
constexpr int fg_pattern_count = 8;
extern const uint8_t fg_shading_patterns[fg_pattern_count][8];

/// Draws every pixel of the box whose bit of pattern 0 to 7 is set, clipped
/// to the clip box and the display. Nothing for another pattern number.
void fg_fill_pattern(fg_display& d, fg_color color, int mode, int pattern, const fg_box& box,
                     const fg_box& clip);

/// Marker shapes. The first eight are in the order of the series' style
/// numbers 3 to 10 (so (n - 3) mod 8 picks one).
enum fg_marker {
  FG_MARKER_PLUS = 0,
  FG_MARKER_CROSS,
  FG_MARKER_SQUARE,
  FG_MARKER_DIAMOND,
  FG_MARKER_TRIANGLE_DOWN,
  FG_MARKER_TRIANGLE_UP,
  FG_MARKER_ELLIPSE,
  FG_MARKER_BOTH_TRIANGLES,
  FG_MARKER_DOT,  // 2 x 2 pixels
};

/// A marker on pixel (a, b), sized from the display's character cell (cw,
/// ch; r = ch/4, all divisions integer), in solid lines of the colour:
///   dot       the pixels (a, b), (a+1, b), (a, b+1), (a+1, b+1)
///   plus      (a - cw/4, b) to (a + cw/2 - cw/4, b); (a, b - ch/4) to (a, b + ch/2 - ch/4)
///   cross     the diagonals of the box (a - cw/4, b - ch/4) to (a + cw/2 - cw/4, b + ch/2 - ch/4)
///   square    the outline of the box (a - cw/4, b - ch/4) to (a + cw/4, b + ch/4)
///   diamond   (a, b - r), (a - r, b), (a, b + r), (a + r, b) joined
///   triangles down: apex (a, b - r), top (a - r, b + r) to (a + r, b + r);
///             up: apex (a, b + r), base (a - r, b - r) to (a + r, b - r)
///   ellipse   the whole ellipse on (a, b) with radii cw/2 and ch/4
/// Nothing is drawn outside the clip box.
void fg_draw_marker(fg_display& d, fg_color color, fg_marker marker, int a, int b, const fg_box& clip);
