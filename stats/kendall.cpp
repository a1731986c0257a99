#include "stats/kendall.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "expr/quorbian_state.h"
#include "probability/probability.h"
#include "stats/command_args.h"
#include "stats/command_input.h"

namespace {

/// Pairs among t items: t(t - 1)/2.
int64_t pairs_among(int64_t t) { return t * (t - 1) / 2; }

/// A tie group with the row where its value first occurs, for ordering.
struct first_seen {
  int32_t row;
  tie_group group;
};

/// Closes a run of `t` equal values whose first row is `row`: its pairs
/// are tied, and two or more make a tie group.
void close_run(std::vector<first_seen>& groups, int64_t& tied, int64_t t, int32_t row, float value) {
  tied += pairs_among(t);
  if (t >= 2) groups.push_back({row, {value, t}});
}

/// The groups in the order of their first rows.
std::vector<tie_group> in_row_order(std::vector<first_seen>& groups) {
  std::sort(groups.begin(), groups.end(), [](const first_seen& a, const first_seen& b) { return a.row < b.row; });
  std::vector<tie_group> out;
  out.reserve(groups.size());
  for (const first_seen& g : groups) out.push_back(g.group);
  return out;
}

struct tie_sums {
  double variance_term = 0;  // sum of t(t - 1)(2t + 5)
  double triples = 0;        // sum of t(t - 1)(t - 2)
  double pairs = 0;          // sum of t(t - 1)
};

tie_sums sums_of(const std::vector<tie_group>& groups) {
  tie_sums s;
  for (const tie_group& g : groups) {
    const double t = static_cast<double>(g.count);
    s.variance_term += t * (t - 1) * (2 * t + 5);
    s.triples += t * (t - 1) * (t - 2);
    s.pairs += t * (t - 1);
  }
  return s;
}

/// Reports the error and returns false when a column's values cannot be
/// ranked: a value that is not a number, or values all equal (S would be 0
/// whatever the other column, with no variance).
bool usable_data(quorbian_state& st, const std::vector<float>& values, int column) {
  const data_sheet& sheet = st.sheet;
  auto refuse = [&](const char* why) {
    return report_error(st, ERR_BAD_VALUE,
                        format_text(" - C%d (%s) %s", column, sheet.headers[size_t(column)].label.c_str(), why));
  };
  if (std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); }))
    return refuse("holds a value that is not a number");
  if (std::all_of(values.begin(), values.end(), [&](float v) { return v == values[0]; }))
    return refuse("does not vary");
  return true;
}

}  // namespace

kendall_pairs count_kendall_pairs(std::span<const float> x, std::span<const float> y) {
  struct point {
    float x, y;
    int32_t row;
  };
  const size_t n = x.size();
  std::vector<point> points(n);
  for (size_t i = 0; i < n; ++i) points[i] = {x[i], y[i], static_cast<int32_t>(i)};
  std::sort(points.begin(), points.end(),
            [](const point& a, const point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });

  // Runs of equal x, and within them runs of equal (x, y).
  int64_t tied_x = 0, tied_y = 0, tied_both = 0;
  std::vector<first_seen> x_groups, y_groups;
  for (size_t i = 0; i < n;) {
    size_t j = i, first = i;
    for (; j < n && points[j].x == points[i].x; ++j)
      if (points[j].row < points[first].row) first = j;
    close_run(x_groups, tied_x, static_cast<int64_t>(j - i), points[first].row, points[first].x);
    for (size_t k = i; k < j;) {
      size_t l = k;
      while (l < j && points[l].y == points[k].y) ++l;
      tied_both += pairs_among(static_cast<int64_t>(l - k));
      k = l;
    }
    i = j;
  }

  // Merge sort of y in that order; a y taken from the right half before
  // greater ones of the left half is below each of them, with a smaller x or
  // an equal x and a smaller y: equal x never gives a strict inversion, so
  // every inversion is a discordant pair.
  struct entry {
    float y;
    int32_t row;
  };
  std::vector<entry> a(n), b(n);
  for (size_t i = 0; i < n; ++i) a[i] = {points[i].y, points[i].row};
  points = {};
  int64_t discordant = 0;
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        if (a[j].y < a[i].y) {
          discordant += static_cast<int64_t>(mid - i);
          b[k++] = a[j++];
        } else {
          b[k++] = a[i++];
        }
      }
      while (i < mid) b[k++] = a[i++];
      while (j < hi) b[k++] = a[j++];
    }
    a.swap(b);
  }

  // Runs of equal y.
  for (size_t i = 0; i < n;) {
    size_t j = i, first = i;
    for (; j < n && a[j].y == a[i].y; ++j)
      if (a[j].row < a[first].row) first = j;
    close_run(y_groups, tied_y, static_cast<int64_t>(j - i), a[first].row, a[first].y);
    i = j;
  }

  kendall_pairs out;
  out.discordant = discordant;
  out.concordant = pairs_among(static_cast<int64_t>(n)) - (tied_x + tied_y - tied_both) - discordant;
  out.x_ties = in_row_order(x_groups);
  out.y_ties = in_row_order(y_groups);
  return out;
}

kendall_result kendall_statistics(int64_t n, const kendall_pairs& pairs) {
  kendall_result r;
  r.n = n;
  r.p = pairs.concordant;
  r.q = pairs.discordant;
  r.s = r.p - r.q;
  const double m = static_cast<double>(n);
  r.tau = static_cast<double>(r.s) / (m * (m - 1) / 2);
  const tie_sums tx = sums_of(pairs.x_ties), ty = sums_of(pairs.y_ties);
  double v = (m * (m - 1) * (2 * m + 5) - tx.variance_term - ty.variance_term) / 18;
  // With fewer than three rows no group has three members and the term is 0.
  if (n >= 3) v += tx.triples * ty.triples / (9 * m * (m - 1) * (m - 2));
  v += tx.pairs * ty.pairs / (2 * m * (m - 1));
  r.variance = v;
  r.z = (std::fabs(static_cast<double>(r.s)) - 1) / std::sqrt(v);
  r.p_value = normal_one_tailed(r.z);
  return r;
}

int kendall_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");

  std::vector<std::string> words = command_words(rest, 2);
  if (words.size() < 2) {
    cmd_print(st, "Enter two columns to compare (one on each line):\n");
    words.assign(1, read_column_word(st));
    words.push_back(read_column_word(st));
  }
  int x = 0, y = 0;
  if (!column_reference(sheet, words[0], x)) return report_error(st, ERR_NOT_A_COLUMN, words[0]);
  if (!column_reference(sheet, words[1], y)) return report_error(st, ERR_NOT_A_COLUMN, words[1]);

  kendall_result r;
  try {
    std::vector<float> xs, ys;
    for (int row = 0; row < sheet.row_count; ++row) {
      if (!sheet.row_valid(row)) continue;
      xs.push_back(sheet.cell(row, x));
      ys.push_back(sheet.cell(row, y));
    }
    if (xs.size() < 2) return report_error(st, ERR_NO_DATA_ROWS, " - the rank correlation needs at least two rows");
    if (!usable_data(st, xs, x) || !usable_data(st, ys, y)) return 0;
    r = kendall_statistics(static_cast<int64_t>(xs.size()), count_kendall_pairs(xs, ys));
  } catch (const std::bad_alloc&) {
    return report_error(st, ERR_HEAP, " - cannot complete this command");
  }

  st.result_counter = 0;
  out_print(st, "\nRank correlation of C%d (%s) with C%d (%s)\n", x, sheet.headers[size_t(x)].label.c_str(), y,
            sheet.headers[size_t(y)].label.c_str());
  out_print(st, "Kendall's S = P - Q = %lld - %lld = %lld\n", static_cast<long long>(r.p), static_cast<long long>(r.q),
            static_cast<long long>(r.s));
  out_print(st, "Kendall's tau (correlation coefficient) = %5.3f\n", r.tau);
  out_print(st, "Variance of S = %5.1f, corrected normal deviate of S = %5.3f\nOne-tailed p = %6.4f\n", r.variance,
            r.z, r.p_value);
  for (double v : {double(r.p), double(r.q), double(r.s), r.tau, r.p_value, r.z, r.variance}) record_result(st, v);
  return 1;
}
