// Kendall's rank correlation of two columns: the concordant and discordant
// pairs of rows, S = P - Q, tau, the variance of S corrected for ties, the
// normal deviate of S with a continuity correction of 1 and its one-tailed
// probability.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct quorbian_state;

/// A value shared by `count` (two or more) rows of one column.
struct tie_group {
  float value;
  int64_t count;
  bool operator==(const tie_group&) const = default;
};

/// The pairs of rows counted for Kendall's S.
struct kendall_pairs {
  int64_t concordant = 0;  // P: both columns rise together
  int64_t discordant = 0;  // Q: one rises as the other falls
  /// The tie groups of each column, each in the order of the row where its
  /// value first occurs, with the value of that row.
  std::vector<tie_group> x_ties, y_ties;
};

/// Counts the pairs of rows (x[i], y[i]) and (x[j], y[j]): a pair equal in
/// either column counts neither in P nor in Q. O(n log n): sorted by x then
/// y, the discordant pairs are the strict inversions of y, counted while y
/// is merge-sorted; the tied pairs come from the runs of equal x, of equal y
/// and of equal (x, y). The values must be numbers (no NaN). Throws
/// std::bad_alloc when memory is short.
kendall_pairs count_kendall_pairs(std::span<const float> x, std::span<const float> y);

/// What Kendall's command reports, in double.
struct kendall_result {
  int64_t n = 0, p = 0, q = 0, s = 0;
  double tau = 0;
  double variance = 0;   // of S, corrected for ties in either column
  double z = 0;          // (|S| - 1) / sqrt(variance)
  double p_value = 0;    // one-tailed
};

/// The statistics of n rows (at least two) from their pairs.
kendall_result kendall_statistics(int64_t n, const kendall_pairs& pairs);

/// "Kendall's [col col]". Uses every row whose flag is set. Returns 1, or 0
/// after an error report: no data rows, a word that is no column, fewer than
/// two rows, a value that is not a number, a column that does not vary, or
/// memory short.
int kendall_command(quorbian_state& st, std::string_view rest);
