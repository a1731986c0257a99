// Chart drawing: each series as bars, markers or lines, its statistics lines
// and its category title; and the marks that tell series apart without
// colour.
//
// A style number (SHADE when it is not 0, else the colour index of the point
// or line) picks at once a bar shading, a marker and a line style:
//   1: outline only, 2 x 2 dot, solid;  2: solid fill, plus, solid;
//   3, 11, 19, ...: pattern 0, plus, style 1;  4, 12, ...: pattern 1, cross, style 2;
//   and so on to 10, 18, ...: pattern 7, both triangles, style 8.
#pragma once

#include "gfx/device.h"
#include "plot/plot_state.h"

/// SHADE when it is not 0, otherwise the colour index.
int style_number(const plot_state& st, int color);
/// The line style of a style number: 0 (solid) below 3, else ((n - 3) mod 8) + 1.
int line_style(int n);

/// A bar box between pixel corners, shaded by style number n: the box is
/// clipped to `clip` and cleared; with THREED its right and top faces are
/// drawn (one character wide, half a character high), their lines clipped to
/// `frame`; then the shading (1 outline, 2 solid, 3 and up a pattern inside
/// the outline); with THREED the side face is filled when its far corner lies
/// within `frame`.
void bar_box(plot_state& st, const fg_box& corners, int n, const fg_box& clip, const fg_box& frame);

/// The marker of style number n on pixel (a, b), clipped to `clip`.
void draw_style_marker(plot_state& st, int a, int b, int n, const fg_box& clip);

/// One series in the current chart type (bars, markers or lines), then its
/// statistics lines, then its category title.
void draw_series(plot_state& st, const plot_series& s);
