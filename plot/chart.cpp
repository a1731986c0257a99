// Bars, markers and lines for each series.

#include "plot/chart.h"

#include <algorithm>

#include "gfx/marks.h"
#include "plot/model.h"
#include "plot/render.h"

int style_number(const plot_state& st, int color) { return st.tables.shade != 0 ? st.tables.shade : color; }

int line_style(int n) { return n < 3 ? 0 : (n - 3) % 8 + 1; }

void bar_box(plot_state& st, const fg_box& corners, int n, const fg_box& clip, const fg_box& frame) {
  fg_display& d = st.display;
  const fg_color ink = d.drawing_color;
  const fg_box b = fg_intersect(fg_normal_box(corners), clip);
  if (b.empty()) return;
  if (b.right > b.left && b.top > b.bottom) fg_fill_box(d, d.background, FG_MODE_SET, b);

  const bool threed = st.tables.flag[FLAG_THREED];
  const int dx = st.geometry.cw, dy = st.geometry.ch / 2;
  if (threed) {
    auto edge = [&](int xa, int ya, int xb, int yb) { fg_draw_line(d, ink, FG_MODE_SET, 0, {xa, ya, xb, yb}, frame); };
    edge(b.left, b.top, b.left + dx, b.top + dy);
    edge(b.right, b.top, b.right + dx, b.top + dy);
    edge(b.right, b.bottom, b.right + dx, b.bottom + dy);
    edge(b.left + dx, b.top + dy, b.right + dx, b.top + dy);
    edge(b.right + dx, b.top + dy, b.right + dx, b.bottom + dy);
  }

  if (b.right - b.left <= 1 || b.top - b.bottom <= 1) {
    // No pixel lies inside the outline: the bar is the outline, all of it
    // ink, whatever its shading. (A graph of many rows is mostly such bars.)
    fg_fill_box(d, ink, FG_MODE_SET, b);
  } else {
    if (n >= 3) fg_fill_pattern(d, ink, FG_MODE_SET, (n - 3) % 8, {b.left + 1, b.bottom + 1, b.right - 1, b.top - 1}, b);
    fg_draw_box(d, ink, FG_MODE_SET, b, d.display_box);
    if (n == 2) fg_fill_box(d, ink, FG_MODE_SET, b);
  }

  // The side face is closed by the bar's right edge and the three lines
  // drawn above only when the bar is at least two pixels high; below that
  // its start point would lie outside it and the fill would run loose.
  if (threed && frame.contains(static_cast<long long>(b.right) + dx, static_cast<long long>(b.top) + dy) &&
      b.top - b.bottom >= 2)
    fg_flood_fill(d, b.right + 1, b.top - 1, ink, ink);
}

void draw_style_marker(plot_state& st, int a, int b, int n, const fg_box& clip) {
  fg_marker m = n == 1 ? FG_MARKER_DOT : n == 2 ? FG_MARKER_PLUS : static_cast<fg_marker>((n - 3) % 8);
  fg_draw_marker(st.display, st.display.drawing_color, m, a, b, clip);
}

namespace {

bool omitted(const plot_point& p) { return p.x == value_omitted || p.y == value_omitted || p.z == value_omitted; }

// A point moved into the third dimension: z·(pixels per Z unit) pixels of
// depth, shown as 0.15 of them to the right and 0.2 upwards.
pixel_point displaced(const plot_state& st, const plot_point& p) {
  const scale_factors& s = st.scale;
  return map_point(st, p.x + 0.15f * p.z * s.z / s.x, p.y + 0.2f * p.z * s.z / s.y);
}

void line(plot_state& st, int style, pixel_point a, pixel_point b) {
  fg_draw_line(st.display, st.display.drawing_color, FG_MODE_SET, style, {a.x, a.y, b.x, b.y},
               st.geometry.outer_frame);
}

void bars(plot_state& st, const plot_series& s) {
  for (const plot_point& p : s.points) {
    if (omitted(p)) continue;
    pixel_point a = map_point(st, p.x - p.z / 2, std::min(p.y, 0.0f));
    pixel_point b = map_point(st, p.x + p.z / 2, std::max(p.y, 0.0f));
    bar_box(st, {a.x, a.y, b.x, b.y}, style_number(st, p.color), st.geometry.plot_area, st.geometry.outer_frame);
  }
}

void markers(plot_state& st, const plot_series& s) {
  const bool threed = st.tables.flag[FLAG_THREED];
  for (const plot_point& p : s.points) {
    if (omitted(p)) continue;
    pixel_point at = map_point(st, p.x, p.y);
    if (threed) {
      pixel_point far = displaced(st, p);
      line(st, 0, at, far);
      at = far;
    }
    draw_style_marker(st, at.x, at.y, style_number(st, p.color), st.geometry.outer_frame);
  }
}

void lines(plot_state& st, const plot_series& s) {
  const bool threed = st.tables.flag[FLAG_THREED];
  for (size_t i = 1; i < s.points.size(); ++i) {
    const plot_point &p = s.points[i - 1], &q = s.points[i];
    if (omitted(p) || omitted(q)) continue;
    const int style = line_style(style_number(st, p.color));
    if (threed) {
      line(st, 0, map_point(st, p.x, p.y), displaced(st, p));
      line(st, style, displaced(st, p), displaced(st, q));
    } else {
      line(st, style, map_point(st, p.x, p.y), map_point(st, q.x, q.y));
    }
  }
  if (threed && !s.points.empty() && !omitted(s.points.back())) {
    const plot_point& last = s.points.back();
    line(st, 0, map_point(st, last.x, last.y), displaced(st, last));
  }
}

void statistics_lines(plot_state& st, const plot_series& s) {
  const bool* flag = st.tables.flag;
  for (auto [on, l] : {std::pair{flag[FLAG_YONX], &s.y_on_x}, std::pair{flag[FLAG_XONY], &s.x_on_y},
                       std::pair{flag[FLAG_MEAN], &s.mean}}) {
    if (!on || !l->defined) continue;
    line(st, line_style(style_number(st, l->color)), map_point(st, l->x1, l->y1), map_point(st, l->x2, l->y2));
  }
}

}  // namespace

void draw_series(plot_state& st, const plot_series& s) {
  const axis_settings& a = st.axis;
  const double yspan = static_cast<double>(a.maxy) - a.miny;
  double label_y = a.miny - yspan / 12;
  switch (st.tables.chart) {
    case CHART_BAR: bars(st, s); break;
    case CHART_SCATTER:
      markers(st, s);
      label_y = a.miny - yspan / 10;
      break;
    case CHART_LINE: lines(st, s); break;
  }
  statistics_lines(st, s);
  if (st.tables.flag[FLAG_XTITLES]) text_at_data(st, s.label_position, label_y, 0, text_of(st, s.title));
}
