/*
 * Builds a fixed pseudo-random worksheet and works out, apart from the commands, the exact text
 * that Basics, the paired and unpaired t tests, one-way analysis of variance and Kruskal-Wallis
 * print for it. Values are read back as whole tenths over ten in long double and summed with
 * Kahan's compensation, and the moments take their deviations from the mean in a second pass.
 * make_large_sample must fill the sheet first. Each expected_ function then only reads the sheet
 * and returns its whole report, opening with a line break.
 */
#include "stats/large_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "probability/probability.h"
#include "session/session.h"
#include "sheet_model/data_sheet.h"

namespace {

// Column numbers as make_large_sample inserts them; every reader below assumes this layout.
constexpr int x_column = 1, y_column = 2, g_column = 3;

/// A standard normal deviate by Box and Muller from the engine's raw bits
/// (the library's own distributions differ between implementations).
double normal(std::mt19937_64& engine) {
  // The top 53 bits of the draw, plus a half, scaled by 2^-53: u lies strictly inside (0, 1), the
  // least value being 2^-54, so log(u) below stays finite.
  auto uniform = [&] { return (double(engine() >> 11) + 0.5) * 0x1p-53; };
  const double u = uniform(), v = uniform();
  // Only the cosine half of the pair is used, so each deviate costs two engine draws, which fixes
  // how many draws each row consumes.
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
}

// Rounds to the nearest tenth, then to float: 53.44 gives 534.4, rounded to 534, then the float
// nearest 53.4.
float one_decimal(double x) { return float(std::round(x * 10) / 10); }

/// Kahan's compensated sum in long double.
struct exact_sum {
  long double sum = 0, carry = 0;
  void add(long double x) {
    // carry holds the low-order part lost from the previous addition; taking it from the next
    // input feeds it back into the sum. Reordering these steps algebraically would cancel carry to
    // zero.
    const long double y = x - carry;
    const long double t = sum + y;
    carry = (t - sum) - y;
    sum = t;
  }
};

/// Count, mean and the sums of the second, third and fourth powers of the
/// deviations from the mean, in two passes.
struct moments {
  long n = 0;
  long double total = 0, mean = 0, m2 = 0, m3 = 0, m4 = 0;
};

// The first pass gives the mean; the second sums powers of deviations from it, avoiding the
// cancellation of Q minus S squared over n. The mean divides by n, so callers pass values.
moments moments_of(const std::vector<long double>& values) {
  moments m;
  exact_sum total;
  for (long double x : values) {
    total.add(x);
    ++m.n;
  }
  m.total = total.sum;
  m.mean = total.sum / m.n;
  exact_sum s2, s3, s4;
  for (long double x : values) {
    const long double d = x - m.mean;
    s2.add(d * d);
    s3.add(d * d * d);
    s4.add(d * d * d * d);
  }
  m.m2 = s2.sum;
  m.m3 = s3.sum;
  m.m4 = s4.sum;
  return m;
}

/// The values of the column as the data have them: one decimal, each the
/// number of tenths over ten, not the float nearest to that.
std::vector<long double> column_values(const data_sheet& sheet, int column, int group = 0) {
  std::vector<long double> v;
  for (int r = 0; r < sheet.row_count; ++r)
    if (group == 0 || sheet.cell(r, g_column) == float(group))
      v.push_back(std::llround(sheet.cell(r, column) * 10.0) / 10.0L);
  return v;
}

std::string limits_line(float percent, long double lower, long double upper) {
  return format_text("%.1f%% confidence limits for mean difference: %5.2f and %5.2f\n", double(percent),
                     double(lower), double(upper));
}

}  // namespace

bool make_large_sample(data_sheet& sheet, int rows) {
  // Columns 1 to 3 are inserted in turn; labels[0] is empty so that labels[c] lines up with column
  // c.
  for (int c = 1; c <= 3; ++c)
    if (!sheet.insert_column(c)) return false;
  const char* labels[] = {"", "X", "Y", "G"};
  for (int c = 1; c <= 3; ++c) sheet.headers[size_t(c)].label = labels[c];
  set_column_format(sheet.headers[x_column], 5, 1);
  set_column_format(sheet.headers[y_column], 5, 1);
  // A fixed seed and five draws a row (two for each normal, one for G) make the same row count
  // give the same sheet; changing the order of draws changes every later row.
  std::mt19937_64 engine(20240601);
  for (int r = 0; r < rows; ++r) {
    if (!sheet.insert_row(r)) return false;
    const double x = 50 + 10 * normal(engine);
    sheet.cell(r, x_column) = one_decimal(x);
    sheet.cell(r, y_column) = one_decimal(x + 1 + 5 * normal(engine));
    // engine() % 3 is 0, 1 or 2, so G is 1, 2 or 3.
    sheet.cell(r, g_column) = float(1 + engine() % 3);
  }
  return true;
}

std::string expected_basics(const data_sheet& sheet, float percent) {
  const moments m = moments_of(column_values(sheet, x_column));
  const long double n = m.n;
  // Minimum, maximum, mode and median use the stored floats, sorted, not the tenths above.
  std::vector<float> v;  // the stored values, for the figures of ranking
  for (int r = 0; r < sheet.row_count; ++r) v.push_back(sheet.cell(r, x_column));
  std::sort(v.begin(), v.end());
  float mode = v[0];
  long longest = 0;
  // Scans runs of equal values; the strict > keeps the first longest run, so a tie goes to the
  // smaller value: {1,2,2,3,3} gives mode 2.
  for (size_t i = 0, j; i < v.size(); i = j) {
    for (j = i; j < v.size() && v[j] == v[i]; ++j) {
    }
    if (long(j - i) > longest) longest = long(j - i), mode = v[i];
  }
  // For an odd size both indices are the middle; for size 4 they are 1 and 2, averaged in double.
  const float median = float((double(v[(v.size() - 1) / 2]) + v[v.size() / 2]) / 2);
  const long double variance = m.m2 / (n - 1), population_variance = m.m2 / n;
  const long double se = std::sqrt(variance / n), s = std::sqrt(variance);

  std::string text = format_text("\nX  -  C1\nColumn total = %.2f Number of items = %ld\nMean = %.4f", double(m.total),
                                 m.n, double(m.mean));
  text += format_text("\nMinimum = %.2f   Maximum = %.2f\nMode = %.2f   Median = %.2f", double(v.front()),
                      double(v.back()), double(mode), double(median));
  text += format_text("\nVariance = %.4f  Population variance = %.4f\n", double(variance), double(population_variance));
  text += format_text("Standard deviation = %.4f  Population standard deviation = %.4f\n", double(s),
                      double(std::sqrt(population_variance)));
  text += format_text("Standard error of mean = %.4f\n", double(se));
  if (percent != 0) {
    // With percent 95 the first argument is 0.05; the lower limit mirrors upper about the mean.
    const long double upper = m.mean + t_quantile((100 - percent) / 100, float(n - 1)) * se;
    text += format_text("%.1f%% confidence limits for mean: %.4f and %.4f\n", double(percent),
                        double(2 * m.mean - upper), double(upper));
  }
  // Both use s with its n - 1 divisor; kurtosis has 3 taken off.
  text += format_text("Skewness = %6.4f   Kurtosis = %6.4f\n", double(m.m3 / (n * s * s * s)),
                      double(m.m4 / (n * s * s * s * s) - 3));
  return text;
}

std::string expected_paired(const data_sheet& sheet, float percent) {
  const std::vector<long double> x = column_values(sheet, x_column), y = column_values(sheet, y_column);
  exact_sum total, squares;
  // Differences are Y minus X row by row, every row counted.
  for (size_t i = 0; i < x.size(); ++i) total.add(y[i] - x[i]);
  const long double n = x.size(), mean = total.sum / n;
  for (size_t i = 0; i < x.size(); ++i) squares.add((y[i] - x[i] - mean) * (y[i] - x[i] - mean));
  // Standard error of the mean difference: the variance of the differences (n - 1 divisor) over n,
  // square-rooted.
  const long double se = std::sqrt(squares.sum / (n - 1) / n), t = mean / se;
  std::string text = "\nComparing C1 (X) and C2 (Y)\n";
  text += format_text("Paired t test, %ld degrees of freedom: t = %5.3f\nTwo-tailed p = %6.4f\n", long(n - 1),
                      double(t), t_two_tailed(double(t), double(n - 1)));
  text += format_text("Mean difference %.3f\n", double(mean));
  if (percent != 0) {
    const long double upper = mean + t_quantile((100 - percent) / 100, float(n - 1)) * se;
    text += limits_line(percent, 2 * mean - upper, upper);
  }
  return text;
}

std::string expected_unpaired(const data_sheet& sheet, int a, int b, float percent) {
  const moments m1 = moments_of(column_values(sheet, x_column, a));
  const moments m2 = moments_of(column_values(sheet, x_column, b));
  const long double n1 = m1.n, n2 = m2.n, df = n1 + n2 - 2;
  // Pooled variance: both groups' sums of squared deviations over n1 + n2 - 2.
  const long double pooled = (m1.m2 + m2.m2) / df;
  const long double se = std::sqrt((1 / n1 + 1 / n2) * pooled);
  const long double md = m1.mean - m2.mean, t = md / se;
  std::string text = format_text("\nStudying C1 (X)\nMean %5.2f if G = %d\nMean %5.2f if G = %d\n", double(m1.mean), a,
                                 double(m2.mean), b);
  text += format_text("Unpaired t test, %ld degrees of freedom: t = %5.3f\nTwo-tailed p = %6.4f ", long(df),
                      double(t), t_two_tailed(double(t), double(df)));
  text += "(Assumes equal variances)\n";
  text += format_text("Mean difference %.3f\n", double(md));
  if (percent != 0) {
    const long double upper = t_quantile((100 - percent) / 100, float(df)) * se + md;
    text += limits_line(percent, 2 * md - upper, upper);
  }
  // Without pooling: each group's variance over its own size; z is then read against the normal,
  // and its limits use the normal quantile of half the tail, 0.025 for 95.
  const long double se2 = std::sqrt(m1.m2 / (n1 - 1) / n1 + m2.m2 / (n2 - 1) / n2), z = md / se2;
  text += format_text("Comparison of means, standardised normal deviate: d = %5.3f\nTwo-tailed p = %6.4f ", double(z),
                      2 * normal_one_tailed(double(z)));
  text += "(Does not assume equal variances)\n";
  if (percent != 0) {
    const long double upper = normal_quantile((100 - percent) / 100 / 2) * se2 + md;
    text += limits_line(percent, 2 * md - upper, upper);
  }
  return text;
}

std::string expected_anova(const data_sheet& sheet) {
  // The sums of the textbook form: N, S = Σx, Q = Σx², B = Σ (Σx)²/n.
  long double n_all = 0, b = 0;
  exact_sum s, q;
  long double mean[3], count[3];
  for (int g = 0; g < 3; ++g) {
    exact_sum sum;
    const std::vector<long double> v = column_values(sheet, x_column, g + 1);
    for (long double x : v) {
      sum.add(x);
      s.add(x);
      q.add(x * x);
    }
    count[g] = v.size();
    mean[g] = sum.sum / count[g];
    n_all += count[g];
    b += sum.sum * sum.sum / count[g];
  }
  // Total = Q - S²/N, within = Q - B, between = total - within. Groups {1,3} and {5}: S 9, Q 35, N
  // 3, B 16/2 + 25 = 33, so total 8, within 2, between 6.
  const long double total = q.sum - s.sum * s.sum / n_all, within = q.sum - b, between = total - within;
  // Three groups give 2 degrees of freedom between and N - 3 within.
  const long double ms_between = between / 2, ms_within = within / (n_all - 3), f = ms_between / ms_within;
  const long df = long(n_all) - 3;
  std::string text = "\nOne-way analysis of variance with C1 (X) as dependent variable\n";
  for (int g = 0; g < 3; ++g)
    text += format_text("Group %c:  Number = %-5ld Mean = %-12s  G = %d\n", 'A' + g, long(count[g]),
                        format_text("%.2f", double(mean[g])).c_str(), g + 1);
  text += format_text("\nBetween pairs of groups: two-tailed t tests (%ld df)\n", df);
  // A lower triangle: rows B and C, columns A and B, each cell a t and its p.
  text += "         A               B      \n  ";
  text += "     t      p        t      p   ";
  for (int i = 1; i < 3; ++i) {
    text += format_text("\n%c  ", 'A' + i);
    for (int j = 0; j < i; ++j) {
      // Group j's mean minus group i's, over the standard error from the within-groups mean
      // square.
      const long double t = (mean[j] - mean[i]) / std::sqrt((1 / count[i] + 1 / count[j]) * ms_within);
      text += format_text("%6.3f  %6.4f  ", double(t), t_two_tailed(double(t), double(df)));
    }
  }
  text += format_text("\n\nF = Between-groups MSq/Within-groups MSq = %.3f/%.3f\n", double(ms_between),
                      double(ms_within));
  text += format_text("\nOverall significance: F = %5.3f %d,%ld df, p = %6.4f\n", double(f), 2, df,
                      f_upper(double(f), 2, double(df)));
  return text;
}

std::string expected_kruskal(const data_sheet& sheet) {
  // Every item with its group, sorted; tied values share the mean of their ranks.
  std::vector<std::pair<float, int>> items;
  for (int r = 0; r < sheet.row_count; ++r)
    items.emplace_back(sheet.cell(r, x_column), int(sheet.cell(r, g_column)) - 1);
  std::sort(items.begin(), items.end());
  long double rank_sum[3] = {0, 0, 0}, count[3] = {0, 0, 0}, ties = 0;
  for (size_t i = 0, j; i < items.size(); i = j) {
    for (j = i; j < items.size() && items[j].first == items[i].first; ++j) {
    }
    // Items i to j-1 hold ranks i+1 to j, whose mean is i + (t+1)/2: i 4, t 3 gives ranks 5, 6, 7
    // and mean 6.
    const long double t = j - i, rank = i + (t + 1) / 2;
    for (size_t m = i; m < j; ++m) {
      rank_sum[items[m].second] += rank;
      count[items[m].second] += 1;
    }
    // Each run of t equal values adds t³ - t to the tie correction.
    if (t > 1) ties += t * t * t - t;
  }
  const long double n = items.size();
  long double h = 0;
  for (int g = 0; g < 3; ++g) h += rank_sum[g] * rank_sum[g] / count[g];
  // H = 12/(n(n+1)) Σ R²/nᵢ - 3(n+1), then divided by 1 - Σ(t³ - t)/(n³ - n), which is 1 when ties
  // is 0.
  h = 12 / (n * (n + 1)) * h - 3 * (n + 1);
  h /= 1 - ties / (n * n * n - n);
  std::string text = "\nKruskal-Wallis test with C1 (X) as dependent variable\n";
  for (int g = 0; g < 3; ++g)
    text += format_text("Group %c:  Number = %-5ld Mean rank = %-12.2f G = %d\n", 'A' + g, long(count[g]),
                        double(rank_sum[g] / count[g]), g + 1);
  text += "\nBetween pairs of groups comparisons of mean ranks\n(Two-tailed, corrected for multiple comparisons)\n";
  text += "         A               B      \n  ";
  text += "  Ru-Rv     p     Ru-Rv     p   ";
  for (int u = 1; u < 3; ++u) {
    text += format_text("\n%c  ", 'A' + u);
    for (int v = 0; v < u; ++v) {
      const long double d = rank_sum[u] / count[u] - rank_sum[v] / count[v];
      // Standard error of a difference of mean ranks: sqrt(n(n+1)/12 · (1/nv + 1/nu)).
      const long double s = std::sqrt(n * (n + 1) / 12 * (1 / count[v] + 1 / count[u]));
      // The one-tailed probability times 12 (2·3·2); a result of 0.5 or more prints NS.
      const double p = 2 * 3 * 2 * normal_one_tailed(double(d / s));
      text += format_text("%6.2f  ", double(d));
      text += p < 0.5 ? format_text("%6.4f  ", p) : "  NS    ";
    }
  }
  // The tie note appears only when some value is shared.
  text += format_text("\n\nOverall significance: KW %s= %5.3f,  %d df\np = %6.4f\n",
                      ties > 0 ? "(corrected for ties) " : "", double(h), 2, chi2_upper(double(h), 2));
  return text;
}
