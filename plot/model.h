// The graph model: the series that the data layout makes of the rows and
// columns, the axis ranges and steps, the scale factors, and the mapping of
// data and title positions to pixels.
#pragma once

#include <string>
#include <string_view>

#include "plot/plot_state.h"

/// Builds the series list for the current layout, rescales the axes to the
/// data (rescale_axes), sets the axis titles, computes each series'
/// statistics lines and builds the key.
void rebuild(plot_state& st);

/// Rescales the axes to the ranges given: an empty range gets max = min + 1;
/// each step is 10 raised to (floor(log10(6·range)) - 1), each end the
/// nearest multiple of the step outwards. Then sets the scale factors.
void rescale_axes(plot_state& st, double xmin, double ymin, double xmax, double ymax, double zmin,
                  double zmax);

/// The step the rescaling rule gives a range: 10 raised to (floor(log10(6 ·
/// (max - min))) - 1); 1 for a range that is empty, inverted or not finite.
double axis_step(double min, double max);

/// Pixels per X, Y and Z unit from the plot area and the axis settings.
void set_scale_factors(plot_state& st);

/// After the file has been read and the model built: the axis settings the
/// file gave replace the computed ones, the scale factors follow, and an
/// XINC or YINC the file did not give is computed from the final range.
/// A range the file makes empty or inverted gets max = min + 1, and a step
/// that is not positive counts as not given, so the graph can be drawn.
void apply_file_axes(plot_state& st);

/// Reads the text of a graph file into the tables and builds the model
/// (rebuild, then apply_file_axes). False, with the fatal message, when the
/// file is not a good graph file.
bool load_graph(plot_state& st, std::string_view text, std::string& message);

/// The text a text_ref refers to ("" when there is none).
const std::string& text_of(const plot_state& st, const text_ref& ref);

/// A point or position on the display, in pixels.
struct pixel_point {
  int x = 0, y = 0;
};

/// A pixel from a real co-ordinate: truncated, held within +-2^30 (and NaN
/// taken as far outside), so that no value of a graph can overflow.
int to_pixel(double v);

/// Data point (x, y) to pixels: (x - MINX)·(pixels per X unit) + left,
/// (y - MINY)·(pixels per Y unit) + bottom, in single precision, truncated.
pixel_point map_point(const plot_state& st, float x, float y);
/// The same mapping computed in double precision (for text placed at data
/// positions).
pixel_point map_position(const plot_state& st, double x, double y);
/// Title position (title units) to pixels: x·(right - left + 1) + left,
/// y·(top - bottom + 1)/0.6 + bottom, truncated.
pixel_point map_title_position(const plot_state& st, double x, double y);
