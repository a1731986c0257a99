// Drawing the graph: geometry, axes, titles, text placement, the key.

#include "plot/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plot/chart.h"
#include "plot/model.h"

void compute_geometry(plot_state& st) {
  plot_geometry& g = st.geometry;
  g.display = st.display.display_box;
  g.cw = st.display.char_width;
  g.ch = st.display.char_height;
  // Both sizes are inclusive of the edge pixels and are computed in long so that wide coordinate
  // ranges do not overflow int.
  const long w = static_cast<long>(g.display.right) - g.display.left + 1;
  const long h = static_cast<long>(g.display.top) - g.display.bottom + 1;
  // Integer division gives the rounding the header describes. For a 720 × 348 display at the
  // origin: left (720+11)/12 = 60, bottom (348+7)/8 = 44, right 11·720/12 = 660, top 7·348/8 =
  // 304. With 8 × 14 cells, the frame is then {52, 30, 668, 318}.
  g.plot_area = {static_cast<int>(g.display.left + (w + 11) / 12), static_cast<int>(g.display.bottom + (h + 7) / 8),
                 static_cast<int>(g.display.left + 11 * w / 12), static_cast<int>(g.display.bottom + 7 * h / 8)};
  g.outer_frame = {g.plot_area.left - g.cw, g.plot_area.bottom - g.ch, g.plot_area.right + g.cw,
                   g.plot_area.top + g.ch};
}

void redraw(plot_state& st) {
  const bool menu_shown = st.top_menu && st.top_menu->shown;
  // The menu is taken off before the display is cleared and shown again last, so it ends up over
  // the freshly drawn graph.
  if (menu_shown) hide_window(st, *st.top_menu);
  fg_fill_box(st.display, st.display.background, FG_MODE_SET, st.display.display_box);
  // Axes and titles are drawn only when there is at least one series. The key is always attempted,
  // because draw_key checks its own flag.
  if (!st.series.empty()) draw_axes(st);
  for (const plot_series& s : st.series) draw_series(st, s);
  if (!st.series.empty()) draw_titles(st);
  draw_key(st);
  if (menu_shown) show_window(st, *st.top_menu);
}

/*
** Axes.
*/
double tick_range::at(long i) const {
  double v = first + static_cast<double>(i) * step;
  // This snaps a value within a millionth of a step of zero to exactly 0.0, so a sum like -0.3 +
  // 3·0.1 prints as 0 rather than -0 or a tiny residue.
  return std::fabs(v) < step * 1e-6 ? 0.0 : v;
}

tick_range ticks(double min, double max, double step) {
  tick_range t;
  t.step = step;
  // A NaN step fails the test !(step > 0) as well, so every bad input returns zero ticks while
  // keeping the step.
  if (!(step > 0) || !std::isfinite(min) || !std::isfinite(max)) return t;
  // The thousandth-of-a-step slack keeps an end value that lands just off a multiple through
  // rounding. A ratio of 3.0000001 still gives 3 and not 4.
  const double first = std::ceil(min / step - 1e-3);
  const double last = std::floor(max / step + 1e-3);
  // An empty range, or a tiny step such as 1e-30 over 0..1, would need more than max_ticks values,
  // so the result is left with no ticks.
  if (!std::isfinite(first) || !std::isfinite(last) || last < first || last - first + 1 > max_ticks) return t;
  t.first = first * step;
  // For 5..50 by 10: first = ceil(0.499) = 1 and last = floor(5.001) = 5, which gives 5 ticks
  // starting at 10.
  t.count = static_cast<long>(last - first) + 1;
  return t;
}

int scale_decimals(double step) {
  int d = 0;
  // The starting decimals come from the magnitude. Step 0.001 gives log10 = -3 and so 3 decimals;
  // step 10 gives -1, which is raised to 0.
  if (step > 0 && std::isfinite(step)) d = std::max(0, -static_cast<int>(std::trunc(std::log10(step))));
  // More decimals are added until the scaled step is whole. For 0.25 this goes 0 → 1 (2.5) → 2
  // (25). For 1/3 it never becomes whole, so the count stops at 5.
  while (d < 5) {
    const double scaled = step * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) <= 0.01) break;
    ++d;
  }
  return d;
}

void draw_axes(plot_state& st) {
  const axis_settings& a = st.axis;
  const graph_tables& t = st.tables;
  const fg_box& frame = st.geometry.outer_frame;
  fg_display& d = st.display;
  // Each axis crosses the other at 0 when 0 lies within the range, otherwise at the minimum.
  const float y0 = a.miny <= 0 && 0 <= a.maxy ? 0.0f : a.miny;
  const float x0 = a.minx <= 0 && 0 <= a.maxx ? 0.0f : a.minx;
  auto line = [&](float xa, float ya, float xb, float yb) {
    pixel_point p = map_point(st, xa, ya), q = map_point(st, xb, yb);
    // Every axis and tick line is clipped to the outer frame, one character cell outside the plot
    // area.
    fg_draw_line(d, d.drawing_color, FG_MODE_SET, 0, {p.x, p.y, q.x, q.y}, frame);
  };
  if (t.flag[FLAG_XAXIS]) line(a.minx, y0, a.maxx, y0);
  if (t.flag[FLAG_YAXIS]) line(x0, a.miny, x0, a.maxy);

  const tick_range xt = ticks(a.minx, a.maxx, a.xinc), yt = ticks(a.miny, a.maxy, a.yinc);
  if (t.flag[FLAG_XTICKS]) {
    // X ticks hang down by 1/50 of the Y span. For MINY 10 and MAXY 50 that is 0.8 data units.
    const float down = (a.maxy - a.miny) / 50;
    for (long i = 0; i < xt.count; ++i) {
      const float x = static_cast<float>(xt.at(i));
      line(x, y0, x, y0 - down);
    }
  }
  if (t.flag[FLAG_YTICKS]) {
    const float left = (a.maxx - a.minx) / 150;
    for (long i = 0; i < yt.count; ++i) {
      const float y = static_cast<float>(yt.at(i));
      line(x0, y, x0 - left, y);
    }
  }
  const double xspan = static_cast<double>(a.maxx) - a.minx, yspan = static_cast<double>(a.maxy) - a.miny;
  char format[16], number[64];
  if (t.flag[FLAG_XSCALE]) {
    // This builds a printf format with the decimals for the step, such as "%.2f" for a step of
    // 0.25.
    std::snprintf(format, sizeof format, "%%.%df", scale_decimals(a.xinc));
    for (long i = 0; i < xt.count; ++i) {
      const double x = xt.at(i);
      std::snprintf(number, sizeof number, format, x);
      // X scale numbers sit a twelfth of the Y span below MINY, whatever the axis height, and are
      // shifted left by 1/80 of the X span.
      text_at_data(st, x - xspan / 80, a.miny - yspan / 12, 0, number);
    }
  }
  if (t.flag[FLAG_YSCALE]) {
    std::snprintf(format, sizeof format, "%%.%df", scale_decimals(a.yinc));
    for (long i = 0; i < yt.count; ++i) {
      const double y = yt.at(i);
      std::snprintf(number, sizeof number, format, y);
      // Y scale numbers are turned a quarter turn and sit 3% of the X span left of MINX.
      text_at_data(st, a.minx - 0.03 * xspan, y - yspan / 25, 90, number);
    }
  }
}

/*
** Titles and text placement.
*/
void draw_titles(plot_state& st) {
  const graph_tables& t = st.tables;
  if (t.flag[FLAG_MAINXTITLE]) text_at_title(st, 0.1, -0.1, 0, text_of(st, st.x_title));
  if (t.flag[FLAG_YTITLE]) text_at_title(st, -0.07, 0.1, 90, text_of(st, st.y_title));
  if (t.flag[FLAG_MAINTITLE]) {
    text_at_title(st, 0.1, 0.65, 0, t.title[0]);
    text_at_title(st, 0.1, 0.61, 0, t.title[1]);
  }
  if (t.flag[FLAG_FLOATTITLES])
    for (const floating_title& f : t.floating_titles) text_at_title(st, f.x, f.y, f.rotation, f.text);
}

void text_at_pixel(plot_state& st, int x, int y, int rotation, std::string_view text) {
  if (text.empty()) return;
  fg_display& d = st.display;
  // C++ % truncates toward zero, so the added 4 brings negative turns into 0..3. For example, -90
  // gives 3, 450 gives 1 and 45 gives 0.
  const int q = ((rotation / 90) % 4 + 4) % 4;
  const fg_box box = fg_intersect(fg_text_box(d, q, x, y, static_cast<long long>(text.size())), d.display_box);
  // An empty intersection means the text lies wholly off the display, so nothing is cleared or
  // drawn.
  if (box.empty()) return;
  fg_fill_box(d, d.background, FG_MODE_SET, box);
  fg_draw_text(d, d.drawing_color, FG_MODE_SET, q, x, y, text, d.display_box);
}

void text_at_title(plot_state& st, double x, double y, int rotation, std::string_view text) {
  pixel_point p = map_title_position(st, x, y);
  text_at_pixel(st, p.x, p.y, rotation, text);
}

void text_at_data(plot_state& st, double x, double y, int rotation, std::string_view text) {
  pixel_point p = map_position(st, x, y);
  text_at_pixel(st, p.x, p.y, rotation, text);
}

/*
** The key.
*/
namespace {

std::string_view without_leading_blanks(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  // A string of only blanks, like an empty one, yields an empty view.
  return i == std::string_view::npos ? std::string_view{} : s.substr(i);
}

// A title as the key writes it: leading blanks dropped, one blank for none.
std::string_view key_title(std::string_view s) {
  std::string_view t = without_leading_blanks(s);
  // A title with no visible characters is written as a single blank, so its line stays in the key.
  return t.empty() ? std::string_view{" "} : t;
}

// A title's length as the key width counts it: as stored, 1 for none.
long stored_length(const std::string& s) { return s.empty() ? 1 : static_cast<long>(s.size()); }

}  // namespace

void build_key(plot_state& st) {
  const graph_tables& t = st.tables;
  key_state& key = st.key;
  // Only the first 100 titles are written and measured, but entries still counts them all.
  constexpr size_t most_texts = 100;
  long n = 0, width = 8;
  if (t.layout == LAYOUT_GRC || t.layout == LAYOUT_GCR) {
    const bool columns = t.layout == LAYOUT_GRC;
    const std::string& heading = columns ? t.column_heading : t.row_heading;
    // GRC keys by the column titles and GCR by the row titles.
    n = static_cast<long>(columns ? t.column_count() : t.row_count());
    key.text = "    ";
    key.text += without_leading_blanks(heading);
    key.text += "\n    ";
    long longest = static_cast<long>(without_leading_blanks(heading).size());
    for (size_t i = 0; i < static_cast<size_t>(n) && i < most_texts; ++i) {
      const std::string& title = columns ? t.column_title[i] : t.title_of_row(i);
      key.text += key_title(title);
      key.text += "\n\n    ";
      // Width counts stored length, including leading blanks and 1 for an empty title, while the
      // heading is counted without its leading blanks. Three titles with "Hill farm" (9) as the
      // longest give 9 + 6 = 15.
      longest = std::max(longest, stored_length(title));
    }
    width = longest + 6;
  } else if (t.layout == LAYOUT_XY && t.pairs.size() > 1) {
    n = static_cast<long>(t.pairs.size());
    key.text = " \n    ";
    long longest = 0;
    for (size_t i = 0; i < t.pairs.size() && i < most_texts; ++i) {
      const std::string& y = text_of(st, {text_ref::COLUMN_TITLE, static_cast<size_t>(t.pairs[i].y_column)});
      const std::string& x = text_of(st, {text_ref::COLUMN_TITLE, static_cast<size_t>(t.pairs[i].x_column)});
      key.text += key_title(y);
      key.text += " v. ";
      key.text += key_title(x);
      key.text += "\n\n    ";
      longest = std::max(longest, stored_length(y) + stored_length(x));
    }
    // One pair of titles "y" and "x" gives 1 + 1 + 11 = 13.
    width = longest + 11;
  } else {
    key.text = "No key ";
  }
  key.entries = static_cast<int>(n);

  const plot_geometry& g = st.geometry;
  const fg_box& a = g.plot_area;
  const double x1 = g.display.left, y1 = g.display.bottom, cw = g.cw, ch = g.ch;
  // The key has one line for the heading plus two lines per entry, so 3 entries need 7 lines.
  const double lines = 2.0 * static_cast<double>(n) + 1;
  // Positions are in character cells from the display origin. With the plot area {60, 44, 660,
  // 304}, cells 8 × 14 and width 15: near 11.5, far 63.5, top 304/14 − 7 ≈ 14.7, bottom 44/14 − 1
  // ≈ 2.1.
  const double near_column = (a.left - x1) / cw + 4;
  const double far_column = (a.right - x1) / cw - static_cast<double>(width) - 4;
  const double top_row = (a.top - y1) / ch - lines;
  const double bottom_row = (a.bottom - y1) / ch - 1;
  // Any KEYPOS other than 1 to 5 keeps the window's previous cell position.
  double column = key.window.column, row = key.window.row;
  switch (t.keypos) {
    case 1: column = near_column; row = top_row; break;
    case 2: column = far_column; row = top_row; break;
    case 3: column = near_column; row = bottom_row; break;
    case 4: column = far_column; row = bottom_row; break;
    case 5:
      // KEYPOS 5 sits four tenths across and seven tenths up. For the example area, the column is
      // 300/8 = 37.5 and the row is 226/14 − 7 ≈ 9.1.
      column = (0.6 * a.left + 0.4 * a.right - x1) / cw;
      row = (0.3 * a.bottom + 0.7 * a.top - y1) / ch - lines;
      break;
    default: break;
  }
  // Truncating toward zero gives 11 for 11.5 and 63 for 63.5. The clamp keeps far-off values
  // within int before conversion.
  auto cells = [](double v) { return static_cast<int>(std::clamp(std::trunc(v), -1e6, 1e6)); };
  key.window.enabled = false;
  place_window(st, key.window, cells(column), cells(row), cells(static_cast<double>(width)), cells(lines));
  key.window.text = key.text;
}

void draw_key(plot_state& st) {
  const graph_tables& t = st.tables;
  if (!t.flag[FLAG_KEY]) return;
  key_state& key = st.key;
  show_window(st, key.window);
  const fg_box& box = key.window.box;
  if (box.empty()) return;
  const int cw = st.geometry.cw, ch = st.geometry.ch;
  const bool line_samples = t.chart == CHART_LINE ||
                            (t.chart == CHART_SCATTER && t.layout == LAYOUT_XY &&
                             (t.flag[FLAG_MEAN] || t.flag[FLAG_XONY] || t.flag[FLAG_YONX]));
  fg_display& d = st.display;
  for (int i = 0; i < key.entries; ++i) {
    // Samples step down two character heights per entry from the window's top, which is 28 pixels
    // per entry with 14-pixel cells.
    const long long y = box.top - 2LL * ch * (i + 1);
    if (y + 2LL * ch < box.bottom) break;  // this sample and the ones after it lie below the window
    const int x = box.left + cw, yi = static_cast<int>(y);
    const int n = style_number(st, i + 3);
    if (line_samples) {
      // The line sample rises one pixel per pixel across three cell widths, which is 24 pixels
      // with 8-pixel cells.
      fg_draw_line(d, d.drawing_color, FG_MODE_SET, line_style(n),
                   {x, yi - ch / 2, x + 3 * cw, yi - ch / 2 + 3 * cw}, box);
    } else if (t.chart == CHART_SCATTER) {
      draw_style_marker(st, x + cw, yi + ch / 2, n, box);
    } else {
      // A bar sample is a shaded box two cells wide and one cell high, clipped to the key window.
      bar_box(st, {x, yi, x + 2 * cw, yi + ch}, n, box, box);
    }
  }
}
