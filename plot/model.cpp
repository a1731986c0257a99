// The graph model: series from rows and columns, ranges, scale factors,
// mapping to pixels.

#include "plot/model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/render.h"

namespace {

bool usable(float v) { return v != value_missing && v != value_omitted; }

// A range that grows to take in values; it starts at 0..0, so it always
// includes 0.
struct range {
  double lo = 0, hi = 0;
  void take(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// The statistics lines of a series over the span [x1, x2], from its points
// whose x and y are not omitted. Sums and deviations are taken in double
// precision and about the means (two passes): single-precision raw sums
// lose the slope of data whose mean is large beside its spread (years,
// for instance).
void compute_lines(plot_series& s, double x1, double x2, int color) {
  s.y_on_x = s.x_on_y = s.mean = stat_line{};
  s.y_on_x.color = s.x_on_y.color = s.mean.color = color;
  long n = 0;
  double sx = 0, sy = 0;
  for (const plot_point& p : s.points) {
    if (p.x == value_omitted || p.y == value_omitted) continue;
    ++n;
    sx += p.x;
    sy += p.y;
  }
  if (n == 0) return;
  const double mx = sx / n, my = sy / n;
  double sxx = 0, syy = 0, sxy = 0;
  for (const plot_point& p : s.points) {
    if (p.x == value_omitted || p.y == value_omitted) continue;
    sxx += (p.x - mx) * (p.x - mx);
    syy += (p.y - my) * (p.y - my);
    sxy += (p.x - mx) * (p.y - my);
  }
  auto set = [&](stat_line& l, double ya, double yb) {
    float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(ya);
    float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(yb);
    if (!std::isfinite(fy1) || !std::isfinite(fy2)) return;
    l.defined = true;
    l.x1 = fx1;
    l.y1 = fy1;
    l.x2 = fx2;
    l.y2 = fy2;
  };
  set(s.mean, my, my);
  if (n >= 2 && sxx > 0) {
    const double b = sxy / sxx;
    set(s.y_on_x, my + b * (x1 - mx), my + b * (x2 - mx));
  }
  if (n >= 2 && syy > 0 && sxy != 0) {
    const double b = sxy / syy;  // X on Y: x = mx + b (y - my)
    set(s.x_on_y, my + (x1 - mx) / b, my + (x2 - mx) / b);
  }
}

// The grouped and strip layouts: one series per row (GRC, GR) or per column
// (GCR, GC).
void build_grouped(plot_state& st, range& x, range& y) {
  const graph_tables& t = st.tables;
  const size_t n = t.row_count(), k = t.column_count();
  const data_layout layout = t.layout;
  const bool by_row = layout == LAYOUT_GRC || layout == LAYOUT_GR;
  const size_t count = by_row ? n : k;     // series
  const size_t members = by_row ? k : n;   // points per series
  const bool grouped = layout == LAYOUT_GRC || layout == LAYOUT_GCR;
  const double group = grouped ? static_cast<double>(members) + 1 : 2;  // x units per series

  st.series.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    plot_series s;
    s.title = by_row ? text_ref{text_ref::ROW_TITLE, i} : text_ref{text_ref::COLUMN_TITLE, i};
    s.label_position = static_cast<float>(group * static_cast<double>(i) + 1);
    s.points.reserve(members);
    for (size_t j = 0; j < members; ++j) {
      float v = by_row ? t.value(i, j) : t.value(j, i);
      if (v == value_missing) continue;
      plot_point p;
      p.x = static_cast<float>(grouped ? group * static_cast<double>(i) + static_cast<double>(j) + 1
                                       : 2.0 * static_cast<double>(i) + 1);
      p.y = v;
      p.z = 1;
      p.color = grouped ? static_cast<int>(std::min<size_t>(j, 1u << 20)) + 3 : 3;
      if (v != value_omitted) y.take(v);
      s.points.push_back(p);
    }
    const int line_color = grouped ? static_cast<int>(std::min<size_t>(i, 1u << 20)) + 3 : 3;
    const double start = grouped ? group * static_cast<double>(i) : 2.0 * static_cast<double>(i);
    compute_lines(s, start + 0.3, start + group - 0.3, line_color);
    st.series.push_back(std::move(s));
  }
  x.take(group * static_cast<double>(count));

  const bool rows_on_x = layout == LAYOUT_GRC || layout == LAYOUT_GR;
  st.x_title = {rows_on_x ? text_ref::ROW_HEADING : text_ref::COLUMN_HEADING, 0};
  st.y_title = {text_ref::VALUE_TITLE, 0};
}

// The XY layout: one series per pair.
void build_xy(plot_state& st, range& x, range& y, range& z) {
  const graph_tables& t = st.tables;
  bool span_started = false;
  double span_lo = 0, span_hi = 0;  // the x of the points gathered so far
  st.series.reserve(t.pairs.size());
  for (size_t p = 0; p < t.pairs.size(); ++p) {
    const xy_pair& pair = t.pairs[p];
    const int color = static_cast<int>(std::min<size_t>(p, 1u << 20)) + 3;
    plot_series s;
    s.points.reserve(t.row_count());
    for (size_t r = 0; r < t.row_count(); ++r) {
      const float xv = t.value(r, static_cast<size_t>(pair.x_column));
      const float yv = t.value(r, static_cast<size_t>(pair.y_column));
      if (xv == value_missing) continue;
      if (yv == value_missing && xv != value_omitted) continue;
      float zv;
      if (pair.c < 0) {
        zv = -pair.c;
      } else if (pair.c == 0) {
        zv = 1;
      } else {
        zv = t.value(r, static_cast<size_t>(pair.c) - 1);
        if (zv == value_missing) zv = 1;
      }
      s.points.push_back({xv, yv, zv, color});
      if (usable(xv)) {
        x.take(xv);
        span_lo = span_started ? std::min(span_lo, static_cast<double>(xv)) : xv;
        span_hi = span_started ? std::max(span_hi, static_cast<double>(xv)) : xv;
        span_started = true;
      }
      if (usable(yv)) y.take(yv);
      if (usable(zv)) z.take(zv);
    }
    if (pair.c < 0) z.take(2.0 * -pair.c);
    compute_lines(s, span_lo, span_hi, color);
    st.series.push_back(std::move(s));
  }
  if (t.pairs.size() == 1) {
    st.x_title = {text_ref::COLUMN_TITLE, static_cast<size_t>(t.pairs[0].x_column)};
    st.y_title = {text_ref::COLUMN_TITLE, static_cast<size_t>(t.pairs[0].y_column)};
  } else {
    st.x_title = {text_ref::COLUMN_HEADING, 0};
    st.y_title = {text_ref::VALUE_TITLE, 0};
  }
}

// Within this fraction of a step, a value counts as lying on the step: the
// data are single precision, so 0.3 is 0.30000001 and should not push the
// axis out to 0.4.
constexpr double step_tolerance = 1e-5;

}  // namespace

const std::string& text_of(const plot_state& st, const text_ref& ref) {
  static const std::string none;
  const graph_tables& t = st.tables;
  switch (ref.kind) {
    case text_ref::ROW_HEADING: return t.row_heading;
    case text_ref::COLUMN_HEADING: return t.column_heading;
    case text_ref::VALUE_TITLE: return t.value_title;
    case text_ref::COLUMN_TITLE: return ref.index < t.column_title.size() ? t.column_title[ref.index] : none;
    case text_ref::ROW_TITLE: return t.title_of_row(ref.index);
    case text_ref::NONE: break;
  }
  return none;
}

void rebuild(plot_state& st) {
  st.series.clear();
  range x, y, z;
  if (st.tables.layout == LAYOUT_XY)
    build_xy(st, x, y, z);
  else
    build_grouped(st, x, y);
  rescale_axes(st, x.lo, y.lo, x.hi, y.hi, z.lo, z.hi);
  build_key(st);
}

double axis_step(double min, double max) {
  const double span = max - min;
  if (!(span > 0) || !std::isfinite(span)) return 1;
  return std::pow(10.0, std::floor(std::log10(6 * span)) - 1);
}

void rescale_axes(plot_state& st, double xmin, double ymin, double xmax, double ymax, double zmin,
                  double zmax) {
  auto one = [](double lo, double hi, float& min, float& max, float& inc) {
    if (hi == lo) hi = lo + 1;
    const double step = axis_step(lo, hi);
    inc = static_cast<float>(step);
    min = static_cast<float>(std::floor(lo / step + step_tolerance) * step);
    max = static_cast<float>(std::ceil(hi / step - step_tolerance) * step);
  };
  one(xmin, xmax, st.axis.minx, st.axis.maxx, st.axis.xinc);
  one(ymin, ymax, st.axis.miny, st.axis.maxy, st.axis.yinc);
  one(zmin, zmax, st.axis.zmin, st.axis.zmax, st.axis.zinc);
  set_scale_factors(st);
}

void set_scale_factors(plot_state& st) {
  const fg_box& a = st.geometry.plot_area;
  const float width = static_cast<float>(a.right - a.left + 1);
  const float height = static_cast<float>(a.top - a.bottom + 1);
  st.scale.x = width / (st.axis.maxx - st.axis.minx);
  st.scale.y = height / (st.axis.maxy - st.axis.miny);
  st.scale.z = width / (st.axis.zmax - st.axis.zmin);
}

void apply_file_axes(plot_state& st) {
  const float* given = st.tables.axis;
  axis_settings& a = st.axis;
  if (given[AXIS_MINX] != not_given) a.minx = given[AXIS_MINX];
  if (given[AXIS_MAXX] != not_given) a.maxx = given[AXIS_MAXX];
  if (given[AXIS_MINY] != not_given) a.miny = given[AXIS_MINY];
  if (given[AXIS_MAXY] != not_given) a.maxy = given[AXIS_MAXY];
  auto open_range = [](float min, float& max) {
    if (max > min) return;
    max = min + 1;
    if (!(max > min)) max = std::nextafter(min, std::numeric_limits<float>::infinity());
  };
  open_range(a.minx, a.maxx);
  open_range(a.miny, a.maxy);
  set_scale_factors(st);
  const float xinc = given[AXIS_XINC], yinc = given[AXIS_YINC];
  a.xinc = xinc != not_given && xinc > 0 ? xinc : static_cast<float>(axis_step(a.minx, a.maxx));
  a.yinc = yinc != not_given && yinc > 0 ? yinc : static_cast<float>(axis_step(a.miny, a.maxy));
}

bool load_graph(plot_state& st, std::string_view text, std::string& message) {
  if (!read_graph_text(text, st.tables, message)) return false;
  rebuild(st);
  apply_file_axes(st);
  return true;
}

int to_pixel(double v) {
  constexpr double far = 1 << 30;
  if (std::isnan(v)) return -(1 << 30);
  return static_cast<int>(std::clamp(v, -far, far));
}

pixel_point map_point(const plot_state& st, float x, float y) {
  const fg_box& a = st.geometry.plot_area;
  const float px = (x - st.axis.minx) * st.scale.x + static_cast<float>(a.left);
  const float py = (y - st.axis.miny) * st.scale.y + static_cast<float>(a.bottom);
  return {to_pixel(px), to_pixel(py)};
}

pixel_point map_position(const plot_state& st, double x, double y) {
  const fg_box& a = st.geometry.plot_area;
  return {to_pixel((x - st.axis.minx) * st.scale.x + a.left), to_pixel((y - st.axis.miny) * st.scale.y + a.bottom)};
}

pixel_point map_title_position(const plot_state& st, double x, double y) {
  const fg_box& a = st.geometry.plot_area;
  return {to_pixel(x * (a.right - a.left + 1) + a.left), to_pixel(y * (a.top - a.bottom + 1) / 0.6 + a.bottom)};
}
