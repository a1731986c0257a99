#include "stats/regress.h"

#include <cmath>
#include <string>

#include "graphfile/graph_writer.h"
#include "probability/accurate_sum.h"
#include "expr/quorbian_state.h"
#include "stats/command_args.h"
#include "stats/graph_option.h"
#include "stats/value_check.h"
#include "probability/probability.h"

namespace {

/// What the regression computes, in the order it is recorded.
struct fit {
  int n = 0;
  double b = 0, a = 0, r = 0;
  double r_hi = 0, r_lo = 0;       // Fisher limits for r
  bool r_limits = false;           // r_hi and r_lo were computed
  double p = 0, t = 0, se_b = 0;
  float hi = 0, lo = 0;            // limits for the gradient
};

/// Reads a line and returns up to `most` of its words.
std::vector<std::string> read_words(quorbian_state& st, size_t most) {
  std::string line;
  read_line(st, line);
  return command_words(line, most);
}

/// What one pass over the rows whose flag is set finds: the checks, and the
/// sums the fit is made of, in double, of the deviations u = x − x₁,
/// v = y − y₁ of the values as typed (decimal_reader) from the first row's.
struct row_sums {
  int n = 0;
  int gap_row = -1;  // the first row holding a value missing or infinite; -1: none
  bool x_varies = false, y_varies = false;
  double cx = 0, cy = 0;  // the first row's values
  double u = 0, v = 0, uu = 0, vv = 0, uv = 0;

  double x_mean() const { return cx + u / n; }
  double y_mean() const { return cy + v / n; }
  /// Σ(x − x̄)², Σ(y − ȳ)² and Σ(x − x̄)(y − ȳ).
  double x_squares() const { return uu - u * u / n; }
  double y_squares() const { return vv - v * v / n; }
  double products() const { return uv - u * v / n; }
};

/// The pass, which stops at a value missing or infinite. Deviations from a
/// value of the data take away any offset as deviations from the means
/// would (1000.1, 1000.2, ... keep every digit of their spread), and the sums
/// about the means follow as Σu² − (Σu)²/n without a large cancellation:
/// Σu² is at most n + 1 times Σ(x − x̄)², however far out the first row lies.
/// (A first pass for the means cost a third more time at a million rows.)
row_sums sum_rows(const data_sheet& sheet, int x, int y) {
  const decimal_reader read_x(sheet.header(x).decimals()), read_y(sheet.header(y).decimals());
  row_sums s;
  float x0 = 0, y0 = 0;
  double cx = 0, cy = 0, u = 0, v = 0, uu = 0, vv = 0, uv = 0;
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    const float xv = sheet.cell(r, x), yv = sheet.cell(r, y);
    if (!std::isfinite(xv) || !std::isfinite(yv)) {
      s.gap_row = r;
      break;
    }
    if (s.n++ == 0) {
      x0 = xv, y0 = yv;
      cx = read_x(xv), cy = read_y(yv);
    }
    s.x_varies = s.x_varies || xv != x0;
    s.y_varies = s.y_varies || yv != y0;
    const double du = read_x(xv) - cx, dv = read_y(yv) - cy;
    u += du;
    v += dv;
    uu += du * du;
    vv += dv * dv;
    uv += du * dv;
  }
  s.cx = cx, s.cy = cy;
  s.u = u, s.v = v, s.uu = uu, s.vv = vv, s.uv = uv;
  return s;
}

/// Reports the error and returns false when the data cannot be fitted: a
/// value missing or infinite, fewer than three rows, or a column whose values
/// are all equal.
bool usable_data(quorbian_state& st, int x, int y, const row_sums& s) {
  if (s.gap_row >= 0) return usable_value(st, s.gap_row, x) && usable_value(st, s.gap_row, y);
  if (s.n < 3) return report_error(st, ERR_NO_DATA_ROWS, " - the regression needs at least three rows");
  auto refuse = [&](int c) {
    return report_error(st, ERR_BAD_VALUE,
                        format_text(" - C%d (%s) does not vary", c, st.sheet.header(c).label.c_str()));
  };
  if (!s.x_varies) return refuse(x);
  if (!s.y_varies) return refuse(y);
  return true;
}

/// The regression of column y on column x from the sums of a pass that
/// usable_data has passed.
void compute(const row_sums& s, float percent, fit& f) {
  const int n = s.n;
  const double x_squares = s.x_squares(), y_squares = s.y_squares(), products = s.products();
  const double x_mean = s.x_mean(), y_mean = s.y_mean();

  f.n = n;
  f.b = products / x_squares;
  const double b_xy = products / y_squares;
  f.a = y_mean - x_mean * f.b;
  // r * r = b * b'; rounding can carry it a hair past 1, which would make
  // the t below the square root of a negative number.
  f.r = std::min(std::sqrt(f.b * b_xy), 1.0);
  if (f.b < 0) f.r = -f.r;
  const bool perfect = std::fabs(f.r) == 1.0;

  const float alpha = (100 - percent) / 100;
  if (percent != 0 && n > 3) {
    if (perfect) {
      f.r_hi = f.r_lo = f.r;  // Fisher's z is infinite: the limits close on r
    } else {
      const float z = float(0.5 * std::log((1 + f.r) / (1 - f.r)));
      const float s = float(1 / std::sqrt(double(n - 3)));
      const float q = normal_quantile(alpha / 2);
      const float z_hi = z + q * s;
      const float z_lo = z - (z_hi - z);
      f.r_hi = (std::exp(2.0 * z_hi) - 1) / (1 + std::exp(2.0 * z_hi));
      f.r_lo = (std::exp(2.0 * z_lo) - 1) / (1 + std::exp(2.0 * z_lo));
    }
    f.r_limits = true;
  }

  const int df = n - 2;
  if (perfect) {
    f.t = f.r * HUGE_VAL;  // every point on the line: no error about it
    f.se_b = 0;
  } else {
    f.t = f.r * std::sqrt(df / (1 - f.r * f.r));
    // b / t is the standard error of b, except when r is 0: then it is the
    // spread of y about its mean over that of x.
    f.se_b = f.t != 0 ? f.b / f.t : std::sqrt(y_squares / (df * x_squares));
  }
  f.p = t_two_tailed(f.t, df);
  if (percent != 0) {
    const float tc = t_quantile(alpha, float(df));
    f.hi = float(f.b + tc * f.se_b);
    f.lo = float(f.b - (f.hi - f.b));
  }
}

}  // namespace

int regress_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");

  std::vector<std::string> words = command_words(rest, 4);
  std::string graph_name;
  const bool graph = !words.empty() && graph_option(sheet, words[0], graph_name);
  if (graph) words.erase(words.begin());
  if (words.size() < 2) {
    cmd_print(st,
              "Enter two columns to compare (one on each line), and optional third\n"
              "column to enter predicted values into:\n");
    std::vector<std::string> first = read_words(st, 1);
    std::vector<std::string> second = read_words(st, 2);
    words.assign(1, first.empty() ? std::string() : first[0]);
    words.insert(words.end(), second.begin(), second.end());
    if (words.size() < 2) words.emplace_back();
  }
  int x = 0, y = 0, pc = 0;
  if (!column_reference(sheet, words[0], x)) return report_error(st, ERR_NOT_A_COLUMN, words[0]);
  if (!column_reference(sheet, words[1], y)) return report_error(st, ERR_NOT_A_COLUMN, words[1]);
  const bool predict = words.size() >= 3;
  if (predict && !column_reference(sheet, words[2], pc)) return report_error(st, ERR_NOT_A_COLUMN, words[2]);

  // Everything is computed before the graph file is made, so that data that
  // cannot be fitted leave no half-written file behind.
  const row_sums sums = sum_rows(sheet, x, y);
  if (!usable_data(st, x, y, sums)) return 0;
  const float percent = st.confidence_percent;
  fit f;
  compute(sums, percent, f);

  const std::string& x_label = sheet.headers[size_t(x)].label;
  const std::string& y_label = sheet.headers[size_t(y)].label;
  graph_file_writer g;
  if (graph) {
    if (!g.open(graph_name)) return report_error(st, ERR_OPEN_FILE, graph_name);
    g.parms(CHART_SCATTER);
    g.keyed("TITLE", format_text("Correlation of %s and %s", x_label.c_str(), y_label.c_str()));
    g.keyed("TITLEV", "");
    g.keyed("TITLEC", "");
    g.keyed("TITLEG", "");
    g.keyed("TITLEG", x_label);
    g.keyed("TITLEG", y_label);
    for (int r = 0; r < sheet.row_count; ++r) {
      if (!sheet.row_valid(r)) continue;
      g.value(sheet.cell(r, x));
      g.value(sheet.cell(r, y));
      g.end_row();
    }
  }

  st.result_counter = 0;
  out_print(st, "\nLinear regression using C%d (%s) and C%d (%s)\n", x, x_label.c_str(), y, y_label.c_str());
  out_print(st, "Regression of C%d on C%d: C%d = %.3f + %.3f * C%d\n", y, x, y, f.a, f.b, x);
  out_print(st, "Correlation coefficient r = %.3f\n", f.r);
  record_result(st, f.b);
  record_result(st, f.a);
  record_result(st, f.r);
  if (f.r_limits)
    out_print(st, "%.1f%% confidence limits for r: %5.3f and %5.3f\n", double(percent), f.r_lo, f.r_hi);
  else if (percent != 0)
    out_print(st, "(Confidence limits for r need at least four rows)\n");
  record_result(st, f.r_limits ? f.r_hi : 0.0);
  record_result(st, f.r_limits ? f.r_lo : 0.0);
  out_print(st, "SE(b)= %5.3f Significance: t = %5.3f, %d df\np = %6.4f\n", f.se_b, f.t, f.n - 2, f.p);
  record_result(st, f.p);
  record_result(st, f.t);
  record_result(st, f.se_b);
  if (percent != 0) {
    out_print(st, "%.1f%% confidence limits for gradient: %5.3f and %5.3f\n", double(percent), double(f.lo),
              double(f.hi));
    record_result(st, f.hi);
    record_result(st, f.lo);
  }

  if (predict) {
    for (int r = 0; r < sheet.row_count; ++r)
      if (sheet.row_valid(r)) sheet.cell(r, pc) = float(f.a + sheet.cell(r, x) * f.b);
    sheet.fit_column_width(st, pc);
    out_print(st, "\nPredicted values entered into %s\n", words[2].c_str());
  }

  if (graph) {
    g.datatype_xy(1, 2);
    if (!finish_graph(st, g, graph_name)) return 0;
  }
  return 1;
}
