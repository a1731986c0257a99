// Drawing a whole graph from the model: the plot area, axes, ticks, scale
// numbers, the series (chart.h), the titles and the key.
#pragma once

#include <string_view>

#include "plot/plot_state.h"

/// The plot area and outer frame from the display box and character cell:
/// left x1 + ceil(W/12), bottom y1 + ceil(H/8), right x1 + floor(11W/12),
/// top y1 + floor(7H/8) (W, H the display's width and height); the outer
/// frame is the plot area grown by one character cell on each side.
void compute_geometry(plot_state& st);

/// Draws the whole graph: clears the display, then axes, series, titles and
/// key. A top menu that is shown is taken away first and shown again after.
void redraw(plot_state& st);

/// The axes at y = 0 (or MINY when 0 is outside the Y range) and x = 0 (or
/// MINX), with their ticks and scale numbers as the flags say.
void draw_axes(plot_state& st);
/// The main X and Y titles, the graph title and the floating titles, as
/// the flags say.
void draw_titles(plot_state& st);

/// Text with its bottom left corner at pixel (x, y), turned by the rotation
/// in degrees ((rotation / 90) mod 4 quarter turns, negative rotations
/// turning clockwise). The box behind it is cleared first; text wholly
/// outside the display is not drawn, text partly outside is clipped.
void text_at_pixel(plot_state& st, int x, int y, int rotation, std::string_view text);
/// Text at a title position (title units of the plot area).
void text_at_title(plot_state& st, double x, double y, int rotation, std::string_view text);
/// Text at a data position.
void text_at_data(plot_state& st, double x, double y, int rotation, std::string_view text);

/// The decimals of the scale numbers for a step: from -trunc(log10(step))
/// when that is positive, else 0, grown while step·10^d is not within 0.01
/// of a whole number, at most 5.
int scale_decimals(double step);

/// The values at which ticks and scale numbers stand: from the first
/// multiple of the step at or above min to max. Values within a thousandth
/// of a step of either end count as on it, and a value within a millionth
/// of a step of 0 is 0. None when the step is not positive or there would be
/// more than max_ticks.
struct tick_range {
  double first = 0, step = 1;
  long count = 0;
  double at(long i) const;
};
constexpr long max_ticks = 1000;
tick_range ticks(double min, double max, double step);

/// Makes the key text for the layout and places the key window by KEYPOS.
void build_key(plot_state& st);
/// Draws the key window and a sample of each entry's shading, marker or
/// line style.
void draw_key(plot_state& st);
