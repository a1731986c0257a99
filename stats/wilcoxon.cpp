/*
 * Runs either Wilcoxon's two-group rank-sum test or the signed rank test on one column.
 * wilcoxon_command checks that there is data, picks the test from the first word, resolves the
 * column, and creates a rank_table with room for twice the rows in two groups. The two-group test
 * fills the table through rank_two_groups; the signed test adds each nonzero value's magnitude
 * tagged by its sign. summarise then reduces the ranked table to group counts, rank sums and the
 * tie term, from which each test derives its variance, z and one-tailed normal p, and prints and
 * records them.
 */
#include "stats/wilcoxon.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "expr/quorbian_state.h"
#include "probability/probability.h"
#include "ranking/rank_table.h"
#include "stats/command_args.h"
#include "stats/command_input.h"
#include "stats/group_conditions.h"
#include "stats/value_check.h"

// Counts, rank sums and everything made from them are double, so that the
// figures stay exact at any number of rows.

namespace {

/// What the ranked table gives both tests.
struct ranked {
  int n[2] = {0, 0};
  double t[2] = {0, 0};  // rank sums
  double ties = 0;       // sum of t^3 - t over the tie groups
};

/// The counts, rank sums and tie correction of a sorted table. Throws
/// std::bad_alloc when memory is short (the command then ends with error 9,
/// as every command that runs out of memory does).
ranked summarise(const rank_table& table) {
  // The loop below stops at the first zero size, so the vector holds one slot more than count / 2
  // to leave a zero after the tie sizes summary writes.
  std::vector<int> tie_sizes(static_cast<size_t>(table.count / 2 + 1));
  ranked r;
  table.summary(tie_sizes, r.n, r.t);
  for (size_t i = 0; tie_sizes[i] != 0; ++i) {
    const double t = tie_sizes[i];
    // A tie group of 2 adds 8 - 2 = 6, and a group of 3 adds 24.
    r.ties += t * t * t - t;
  }
  return r;
}

int two_group_test(quorbian_state& st, int column, rank_table& table) {
  group_condition groups[2];
  int counts[2];
  // rank_two_groups reports its own errors, such as an empty group or a value that is not a
  // number.
  if (!rank_two_groups(st, column, table, groups, counts)) return 0;
  // One value throughout has no variance: the z below would be 0 / 0.
  if (table.rows == 1) return report_error(st, ERR_BAD_VALUE, " - all values of the two groups are equal");

  const ranked r = summarise(table);
  // N counts group members, so a row that meets both conditions is counted twice.
  const double n = double(r.n[0]) + r.n[1];
  double expected[2], percent[2];
  for (int g = 0; g < 2; ++g) {
    expected[g] = r.n[g] * (n + 1) / 2;
    percent[g] = 100 * r.n[g] / n;
  }
  // Without ties this reduces to n0 n1 (N + 1) / 12; for example, with n0 = 3, n1 = 2 and N = 5,
  // it is 6 * 120 / 240 = 3.
  const double v = double(r.n[0]) * r.n[1] * (n * n * n - n - r.ties) / (12 * n * (n - 1));
  // z uses only the first group's rank sum, with no continuity correction; with T0 = 6 and E0 = 9,
  // z = -3 / sqrt(3) = -1.732.
  const double z = (r.t[0] - expected[0]) / std::sqrt(v);
  const double p = normal_one_tailed(z);

  const data_sheet& sheet = st.sheet;
  // Results are numbered from the start: n0, T0, E0, n1, T1, E1, then p, z and v.
  st.result_counter = 0;
  out_print(st, "\nWilcoxon's comparison of two groups using C%d (%s)\n", column,
            sheet.headers[size_t(column)].label.c_str());
  out_print(st, "%s", "Number   (%)     Sum of ranks   Expected   Group\n");
  for (int g = 0; g < 2; ++g) {
    out_print(st, "  %4d  (%4.1f%%)  T%d  %6.1f     %4.1f     %s", r.n[g], percent[g], g, r.t[g], expected[g],
              groups[g].title.c_str());
    record_result(st, r.n[g]);
    record_result(st, r.t[g]);
    record_result(st, expected[g]);
  }
  out_print(st, "Variance:  %5.3f     (Sum-expected)/sd:  %5.3f\nOne-tailed p = %6.4f\n", v, z, p);
  for (double x : {p, z, v}) record_result(st, x);
  return 1;
}

int signed_rank_test(quorbian_state& st, int column, rank_table& table) {
  data_sheet& sheet = st.sheet;
  for (int row = 0; row < sheet.row_count; ++row) {
    if (!sheet.row_valid(row)) continue;
    if (!usable_value(st, row, column)) return 0;
    const float d = sheet.cell(row, column);
    // Zero differences, including -0.0, are dropped entirely, so n' counts only the nonzero ones.
    if (d == 0) continue;
    // Ranking is by magnitude; positive differences go to group 0, so r.t[0] is T+ and r.t[1] is
    // T-.
    if (!table.add(std::fabs(d), row, d > 0 ? 0 : 1))
      return report_error(st, ERR_HEAP, " - cannot complete this operation");
  }
  if (table.count == 0)
    return report_error(st, ERR_NO_DATA_ROWS, format_text(" - C%d holds no difference other than 0", column));
  table.sort_and_rank();

  const ranked r = summarise(table);
  const double n = table.count;
  // Without ties, n = 4 gives 4 * 5 * 9 / 24 = 7.5.
  const double v = n * (n + 1) * (2 * n + 1) / 24 - r.ties / 48;
  // With T+ = 9 and n = 4: (|9 - 5| - 0.5) / sqrt(7.5) = 1.278.
  const double z = (std::fabs(r.t[0] - n * (n + 1) / 4) - 0.5) / std::sqrt(v);
  const double p = normal_one_tailed(z);

  st.result_counter = 0;
  out_print(st, "\nWilcoxon's signed rank sum test using C%d (%s)\n", column,
            sheet.headers[size_t(column)].label.c_str());
  out_print(st, "n' = %d   T+ = %4.1f   T- = %4.1f\n", table.count, r.t[0], r.t[1]);
  out_print(st, "Variance (corrected for ties) = %5.1f\n", v);
  out_print(st, "Standardised normal deviate with continuity correction = %5.3f\nOne-tailed p = %6.4f\n", z, p);
  for (double x : {n, r.t[0], r.t[1], v, p, z}) record_result(st, x);
  return 1;
}

}  // namespace

int wilcoxon_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");

  std::vector<std::string> words = command_words(rest, 2);
  int column = 0;
  // A word such as S that also names a column is taken as that column, and the two-group test runs
  // on it.
  const bool signed_test =
      !words.empty() && leading_part_of(words[0], "SIGNED") && !column_reference(sheet, words[0], column);
  // Removing the keyword lets column_to_test see the column name that follows, or prompt for one
  // if none is given.
  if (signed_test) words.erase(words.begin());
  if (!column_to_test(st, words, column)) return 0;

  rank_table table;
  // Twice the rows are allowed because, in the two-group test, a row meeting both conditions is
  // added once for each group.
  if (!table.create(2 * sheet.row_count, 2)) return report_error(st, ERR_HEAP, " - cannot complete this operation");
  return signed_test ? signed_rank_test(st, column, table) : two_group_test(st, column, table);
}
