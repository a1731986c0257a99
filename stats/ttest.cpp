#include "stats/ttest.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "stats/command_args.h"
#include "probability/probability.h"
#include "expr/quorbian_state.h"

// All arithmetic on the data is single precision (float), as are the
// confidence limits; only the probabilities come back in double.

namespace {

/// Reads one line and keeps its first command_word_limit characters without
/// any blanks: a column word typed on a line of its own.
std::string read_column_word(quorbian_state& st) {
  std::string line;
  read_line(st, line);
  return strip_blanks(std::string_view(line).substr(0, command_word_limit));
}

/// The confidence-limit line both tests print.
void print_limits(quorbian_state& st, float percent, float lower, float upper) {
  out_print(st, "%.1f%% confidence limits for mean difference: %5.2f and %5.2f\n", double(percent),
            double(lower), double(upper));
}

int paired_test(quorbian_state& st, const std::vector<std::string>& words) {
  data_sheet& sheet = st.sheet;
  std::string first_word, second_word;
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

  int n = 0;
  float s1 = 0, s2 = 0;
  bool varies = false;
  float d0 = 0;  // the first difference, to tell whether they all agree
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    float d = sheet.cell(r, second) - sheet.cell(r, first);
    if (std::isnan(d)) return report_error(st, ERR_BAD_VALUE, " - a difference is not a number");
    if (n == 0) d0 = d;
    if (d != d0) varies = true;
    ++n;
    s1 += d;
    s2 += d * d;
  }
  if (n < 2) return report_error(st, ERR_NO_DATA_ROWS, " - the paired test needs at least two rows");

  const float nf = float(n);
  const float v = (s2 - s1 * s1 / nf) / (nf - 1);
  // Differences beyond about 1.8e19 overflow the single-precision squares.
  if (!std::isfinite(v)) return report_error(st, ERR_BAD_VALUE, " - the differences are too large to square");
  // Equal differences have no variance, and a t would be a division by
  // zero; a variance that rounding has made zero or negative likewise.
  if (!varies || !(v > 0)) return report_error(st, ERR_BAD_VALUE, " - the differences do not vary");

  out_print(st, "\nComparing C%d (%s) and C%d (%s)\n", first, sheet.headers[size_t(first)].label.c_str(), second,
            sheet.headers[size_t(second)].label.c_str());
  const float se = std::sqrt(v / nf);
  const float t = (s1 / nf) / se;
  const double p = t_two_tailed(t, n - 1);
  record_result(st, p);
  record_result(st, t);
  out_print(st, "Paired t test, %d degrees of freedom: t = %5.3f\nTwo-tailed p = %6.4f\n", n - 1, double(t), p);

  const float md = s1 / nf;
  record_result(st, md);
  out_print(st, "Mean difference %.3f\n", double(md));

  const float percent = st.confidence_percent;
  if (percent != 0) {
    const float tc = t_quantile((100 - percent) / 100, float(n - 1));
    const float upper = md + tc * se;
    const float lower = md - (upper - md);
    record_result(st, upper);
    record_result(st, lower);
    record_result(st, percent);
    print_limits(st, percent, lower, upper);
  }
  return 1;
}

/// One group of the unpaired test: its condition and sums.
struct group {
  std::unique_ptr<sheet_expression> condition;
  std::string text;   // the condition as compiled (upper case), with its line end
  int n = 0;
  float sum = 0, sum_sq = 0;
  float first = 0;    // the first value, to tell whether they all agree
  bool varies = false;
};

int unpaired_test(quorbian_state& st, const std::vector<std::string>& words) {
  data_sheet& sheet = st.sheet;
  std::string word;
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
    groups[g].condition.reset(new (std::nothrow) sheet_expression(st));
    if (!groups[g].condition) return report_error(st, ERR_HEAP, "");
    cmd_print(st, "Enter condition for %s group:  ", names[g]);
    std::string line;
    read_line(st, line);
    groups[g].text = line.substr(0, command_word_limit);
    if (!groups[g].condition->compile(groups[g].text)) return 0;  // the evaluator has reported it
    // A condition cut short has lost its line end; the report needs one.
    if (groups[g].text.empty() || groups[g].text.back() != '\n') groups[g].text += '\n';
  }

  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    if (!sheet.row_valid(r)) continue;
    sheet.current_row = r;
    const float x = sheet.cell(r, column);
    for (group& g : groups) {
      if (!expr_true(g.condition->evaluate())) continue;
      if (std::isnan(x)) return report_error(st, ERR_BAD_VALUE, " - a value of the groups is not a number");
      if (g.n == 0) g.first = x;
      if (x != g.first) g.varies = true;
      g.n += 1;
      g.sum_sq += x * x;
      g.sum += x;
    }
  }
  for (int g = 0; g < 2; ++g) {
    if (groups[g].n < 2)
      return report_error(st, ERR_NO_DATA_ROWS,
                          format_text(" - the %s group needs at least two rows", names[g]));
  }

  float mean[2], var[2];
  for (int g = 0; g < 2; ++g) {
    const float n = float(groups[g].n);
    mean[g] = groups[g].sum / n;
    // A group of equal values has no variance; the sums would only leave
    // rounding noise.
    var[g] = groups[g].varies ? (groups[g].sum_sq - groups[g].sum * groups[g].sum / n) / (n - 1) : 0.0f;
  }
  const int n1 = groups[0].n, n2 = groups[1].n;
  const int df = n1 + n2 - 2;
  const float pooled = (float(n1 - 1) * var[0] + float(n2 - 1) * var[1]) / float(df);
  if (!std::isfinite(pooled)) return report_error(st, ERR_BAD_VALUE, " - the values are too large to square");
  if (!(pooled > 0)) return report_error(st, ERR_BAD_VALUE, " - the values do not vary within the groups");

  record_result(st, mean[1]);
  record_result(st, mean[0]);
  out_print(st, "\nStudying C%d (%s)\n", column, sheet.headers[size_t(column)].label.c_str());
  out_print(st, "Mean %5.2f if %s", double(mean[0]), groups[0].text.c_str());
  out_print(st, "Mean %5.2f if %s", double(mean[1]), groups[1].text.c_str());

  const float se = std::sqrt((1.0f / float(n1) + 1.0f / float(n2)) * pooled);
  const float t = (mean[0] - mean[1]) / se;
  const double p = t_two_tailed(t, df);
  record_result(st, p);
  record_result(st, t);
  out_print(st, "Unpaired t test, %d degrees of freedom: t = %5.3f\nTwo-tailed p = %6.4f ", df, double(t), p);
  out_print(st, "(Assumes equal variances)\n");

  const float md = mean[0] - mean[1];
  record_result(st, md);
  out_print(st, "Mean difference %.3f\n", double(md));

  const float percent = st.confidence_percent;
  if (percent != 0) {
    const float tc = t_quantile((100 - percent) / 100, float(df));
    const float upper = tc * se + md;
    const float lower = md - (upper - md);
    record_result(st, upper);
    record_result(st, lower);
    print_limits(st, percent, lower, upper);
  } else {
    record_result(st, 0);
    record_result(st, 0);
  }

  // The pooled variance is positive, so at least one group varies and this
  // standard error is positive too.
  const float se2 = std::sqrt(var[0] / float(n1) + var[1] / float(n2));
  const float z = md / se2;
  const double p2 = 2 * normal_one_tailed(z);
  record_result(st, p2);
  record_result(st, z);
  out_print(st, "Comparison of means, standardised normal deviate: d = %5.3f\nTwo-tailed p = %6.4f ", double(z), p2);
  out_print(st, "(Does not assume equal variances)\n");

  if (percent != 0) {
    const float zc = normal_quantile((100 - percent) / 100 / 2);
    const float upper = zc * se2 + md;
    const float lower = md - (upper - md);
    record_result(st, upper);
    record_result(st, lower);
    print_limits(st, percent, lower, upper);
  }
  return 1;
}

/// True when the word (any case) is a leading part of PAIRED.
bool paired_word(std::string_view word) {
  static constexpr std::string_view keyword = "PAIRED";
  if (word.empty() || word.size() > keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
  return true;
}

}  // namespace

int ttest_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");
  st.result_counter = 0;
  const std::vector<std::string> words = command_words(rest, 3);
  int column = 0;
  if (!words.empty() && paired_word(words[0]) && !column_reference(sheet, words[0], column))
    return paired_test(st, words);
  return unpaired_test(st, words);
}
