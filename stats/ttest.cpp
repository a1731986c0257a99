/*
 * Runs Student's t tests on the sheet. ttest_command resets the result counter and sends a first
 * word that matches PAIRED, and names no column, to the paired test; anything else goes to the
 * unpaired test. The paired test forms second − first for each flagged row and tests the mean
 * difference against zero. The unpaired test reads two group conditions and gathers one column's
 * values for the rows each condition holds on. It compares the means with a pooled-variance t and
 * with a normal deviate that allows unequal variances. Both tests accumulate decimal_value figures
 * in running_moments and refuse too few rows or no variation. They then print each figure and
 * record it in a fixed order.
 */
#include "stats/ttest.h"

#include <cmath>
#include <string>

#include "stats/command_args.h"
#include "stats/command_input.h"
#include "stats/group_conditions.h"
#include "stats/value_check.h"
#include "probability/accurate_sum.h"
#include "probability/probability.h"
#include "expr/quorbian_state.h"

// The sums are running moments in double (count, mean and squared
// deviations), so that a million rows print the same figures as the exact
// formulas; the quantiles for the limits are the probability functions'
// single-precision ones.

namespace {

/// The confidence-limit line both tests print.
void print_limits(quorbian_state& st, float percent, double lower, double upper) {
  out_print(st, "%.1f%% confidence limits for mean difference: %5.2f and %5.2f\n", double(percent), lower, upper);
}

/// What the paired test computes from the differences.
struct paired_figures {
  double t = 0, p = 0, md = 0;
  double upper = 0, lower = 0;  // when limits are asked for
};

// se is the standard error of the mean difference, sqrt(variance / n), and t = md / se with n − 1
// degrees of freedom. The lower limit is mirrored from the upper one, so both lie the same
// distance from md: md = 1.5 and tc·se = 0.8 give 2.3 and 0.7.
paired_figures compute_paired(const running_moments& d, float percent) {
  paired_figures f;
  const double n = double(d.count());
  const double se = std::sqrt(d.variance() / n);
  f.md = d.mean();
  f.t = f.md / se;
  f.p = t_two_tailed(f.t, n - 1);
  if (percent != 0) {
    // t_quantile is passed all of 1 − percent/100 (0.05 for 95), while the normal quantile in the
    // unpaired test gets half of it.
    const float tc = t_quantile((100 - percent) / 100, float(n - 1));
    f.upper = f.md + tc * se;
    f.lower = f.md - (f.upper - f.md);
  }
  return f;
}

int paired_test(quorbian_state& st, const std::vector<std::string>& words) {
  data_sheet& sheet = st.sheet;
  std::string first_word, second_word;
  // words[0] is the PAIRED word, and at most three words are split, so the columns are words[1]
  // and words[2]. When only one column is given, both are prompted for and that word is dropped.
  if (words.size() >= 3) {
    first_word = words[1];
    second_word = words[2];
  } else {
    cmd_print(st, "Enter two columns to compare (one on each line):\n");
    first_word = read_column_word(st);
    second_word = read_column_word(st);
  }
  int first = 0, second = 0;
  if (!column_reference(sheet, first_word, first)) return report_error(st, ERR_NOT_A_COLUMN, first_word);
  if (!column_reference(sheet, second_word, second)) return report_error(st, ERR_NOT_A_COLUMN, second_word);

  running_moments d;
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    // An unusable value in either column, in any flagged row, ends the test with 0.
    if (!usable_value(st, r, first) || !usable_value(st, r, second)) return 0;
    // Second minus first: a positive mean difference means the second column is larger on average.
    d.add(decimal_value(sheet.cell(r, second)) - decimal_value(sheet.cell(r, first)));
  }
  // The n − 1 degrees of freedom must be at least 1.
  if (d.count() < 2) return report_error(st, ERR_NO_DATA_ROWS, " - the paired test needs at least two rows");
  // Equal differences have no variance, and a t would be a division by zero.
  if (!(d.squares() > 0)) return report_error(st, ERR_BAD_VALUE, " - the differences do not vary");

  const float percent = st.confidence_percent;
  const paired_figures f = compute_paired(d, percent);
  const int df = int(d.count() - 1);
  out_print(st, "\nComparing C%d (%s) and C%d (%s)\n", first, sheet.headers[size_t(first)].label.c_str(), second,
            sheet.headers[size_t(second)].label.c_str());
  // Recorded as p, t and mean difference, then upper, lower and percent when limits are asked for:
  // three results or six.
  record_result(st, f.p);
  record_result(st, f.t);
  out_print(st, "Paired t test, %d degrees of freedom: t = %5.3f\nTwo-tailed p = %6.4f\n", df, f.t, f.p);
  record_result(st, f.md);
  out_print(st, "Mean difference %.3f\n", f.md);
  if (percent != 0) {
    record_result(st, f.upper);
    record_result(st, f.lower);
    record_result(st, percent);
    print_limits(st, percent, f.lower, f.upper);
  }
  return 1;
}

/// One group of the unpaired test: its condition and the moments of its values.
struct group : group_condition {
  // Filled only from rows where its condition holds; a row that meets both conditions adds to both
  // groups.
  running_moments values;
};

/// What the unpaired test computes from the two groups.
struct unpaired_figures {
  int df = 0;
  double mean[2] = {0, 0};
  double t = 0, p = 0, md = 0;
  double upper = 0, lower = 0;    // limits of the t test, when asked for
  double z = 0, p_z = 0;          // the normal deviate
  double upper_z = 0, lower_z = 0;
};

// pooled is both groups' squared deviations over n1 + n2 − 2, so 5 and 7 rows give df = 10. The
// t's standard error is sqrt((1/n1 + 1/n2) · pooled), and md is the first mean minus the second.
unpaired_figures compute_unpaired(const running_moments& a, const running_moments& b, float percent) {
  unpaired_figures f;
  const double n1 = double(a.count()), n2 = double(b.count());
  f.df = int(a.count() + b.count() - 2);
  f.mean[0] = a.mean();
  f.mean[1] = b.mean();
  const double pooled = (a.squares() + b.squares()) / f.df;
  const double se = std::sqrt((1 / n1 + 1 / n2) * pooled);
  f.md = a.mean() - b.mean();
  f.t = f.md / se;
  f.p = t_two_tailed(f.t, f.df);
  if (percent != 0) {
    const float tc = t_quantile((100 - percent) / 100, float(f.df));
    f.upper = tc * se + f.md;
    f.lower = f.md - (f.upper - f.md);
  }
  // The pooled variance is positive, so at least one group varies and this
  // standard error is positive too.
  const double se2 = std::sqrt(a.variance() / n1 + b.variance() / n2);
  f.z = f.md / se2;
  f.p_z = 2 * normal_one_tailed(f.z);
  if (percent != 0) {
    // normal_quantile takes one tail, half of 1 − percent/100: 0.025 for 95.
    const float zc = normal_quantile((100 - percent) / 100 / 2);
    f.upper_z = zc * se2 + f.md;
    f.lower_z = f.md - (f.upper_z - f.md);
  }
  return f;
}

int unpaired_test(quorbian_state& st, const std::vector<std::string>& words) {
  data_sheet& sheet = st.sheet;
  std::string word;
  // Only the column can come from the command line; the two conditions are always read afterwards.
  if (!words.empty()) {
    word = words[0];
  } else {
    cmd_print(st, "Enter column to test:    ");
    word = read_column_word(st);
  }
  int column = 0;
  if (!column_reference(sheet, word, column)) return report_error(st, ERR_NOT_A_COLUMN, word);

  group groups[2];
  const char* names[2] = {"first", "second"};
  for (int g = 0; g < 2; ++g) {
    cmd_print(st, "Enter condition for %s group:  ", names[g]);
    // A condition that cannot be read ends the command with 0.
    if (!read_group_condition(st, groups[g])) return 0;
  }

  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    if (!sheet.row_valid(r)) continue;
    // The conditions are evaluated with current_row set to this row.
    sheet.current_row = r;
    const bool in[2] = {expr_true(groups[0].condition->evaluate()), expr_true(groups[1].condition->evaluate())};
    // Rows in neither group are skipped before the value check, so a missing value there does not
    // stop the test.
    if (!in[0] && !in[1]) continue;
    if (!usable_value(st, r, column)) return 0;
    const double x = decimal_value(sheet.cell(r, column));
    for (int g = 0; g < 2; ++g)
      if (in[g]) groups[g].values.add(x);
  }
  // Each group needs at least two rows, checked before the pooled variation.
  for (int g = 0; g < 2; ++g) {
    if (groups[g].values.count() < 2)
      return report_error(st, ERR_NO_DATA_ROWS,
                          format_text(" - the %s group needs at least two rows", names[g]));
  }
  // A zero sum would make the pooled standard error zero; the negated form also refuses a NaN sum.
  if (!(groups[0].values.squares() + groups[1].values.squares() > 0))
    return report_error(st, ERR_BAD_VALUE, " - the values do not vary within the groups");

  const float percent = st.confidence_percent;
  const unpaired_figures f = compute_unpaired(groups[0].values, groups[1].values, percent);
  // Recorded in this order: second mean, first mean, p, t, md, the t limits, p_z, z, and then the
  // z limits when asked for. When no limits are asked for, two zeros stand in the t limits' place,
  // so p_z and z keep their positions. That makes nine results without limits and eleven with
  // them.
  record_result(st, f.mean[1]);
  record_result(st, f.mean[0]);
  out_print(st, "\nStudying C%d (%s)\n", column, sheet.headers[size_t(column)].label.c_str());
  out_print(st, "Mean %5.2f if %s", f.mean[0], groups[0].title.c_str());
  out_print(st, "Mean %5.2f if %s", f.mean[1], groups[1].title.c_str());

  record_result(st, f.p);
  record_result(st, f.t);
  out_print(st, "Unpaired t test, %d degrees of freedom: t = %5.3f\nTwo-tailed p = %6.4f ", f.df, f.t, f.p);
  out_print(st, "(Assumes equal variances)\n");
  record_result(st, f.md);
  out_print(st, "Mean difference %.3f\n", f.md);
  if (percent != 0) {
    record_result(st, f.upper);
    record_result(st, f.lower);
    print_limits(st, percent, f.lower, f.upper);
  } else {
    record_result(st, 0);
    record_result(st, 0);
  }

  record_result(st, f.p_z);
  record_result(st, f.z);
  out_print(st, "Comparison of means, standardised normal deviate: d = %5.3f\nTwo-tailed p = %6.4f ", f.z, f.p_z);
  out_print(st, "(Does not assume equal variances)\n");
  if (percent != 0) {
    record_result(st, f.upper_z);
    record_result(st, f.lower_z);
    print_limits(st, percent, f.lower_z, f.upper_z);
  }
  return 1;
}

}  // namespace

int ttest_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");
  // Reset before either test records anything, so each run's results start from the first slot.
  st.result_counter = 0;
  // At most three words: PAIRED and two columns, or the unpaired test's column first.
  const std::vector<std::string> words = command_words(rest, 3);
  int column = 0;
  // A first word that leading_part_of matches to PAIRED goes to the paired test only when it names
  // no column. When it does name one, it is the unpaired test's column.
  if (!words.empty() && leading_part_of(words[0], "PAIRED") && !column_reference(sheet, words[0], column))
    return paired_test(st, words);
  return unpaired_test(st, words);
}
