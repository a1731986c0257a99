#include "stats/chisq.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "graphfile/graph_writer.h"
#include "expr/quorbian_state.h"
#include "stats/command_args.h"
#include "stats/graph_option.h"
#include "probability/probability.h"

// The table and the chi-squared sums are single precision (float), as the
// worksheet's cells are.

namespace {

/// ln(hi! / lo!), the sum of ln k for k = lo + 1 .. hi; 0 when lo = hi.
double log_factorial_ratio(double lo, double hi) {
  return lo == hi ? 0.0 : std::lgamma(hi + 1) - std::lgamma(lo + 1);
}

/// The options of the command line.
struct chisq_options {
  bool graph = false;
  std::string graph_name;
  bool fisher = false;
  bool entered = false;    // N: the counts are typed in
  long cols = 0, rows = 0; // 0: not given
};

/// The whole number at the start of the text (blanks skipped, an optional
/// sign, digits), kept within +-1e9; false when there is none.
bool leading_number(std::string_view text, long& value) {
  std::string s(text);
  const char* begin = s.c_str();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(begin, &end, 10);
  if (end == begin) return false;
  value = std::max(-1000000000L, std::min(v, 1000000000L));
  return true;
}

chisq_options read_options(std::string_view rest) {
  chisq_options o;
  int numbers = 0;  // number words seen: the first gives cols, the second rows
  for (const std::string& word : command_words(rest, 64)) {
    switch (std::toupper(static_cast<unsigned char>(word[0]))) {
      case 'N': o.entered = true; break;
      case 'F': o.fisher = true; break;
      case 'G':
        o.graph = true;
        o.graph_name = graph_file_name(word);
        break;
      default:
        if (std::isdigit(static_cast<unsigned char>(word[0]))) {
          long v = 0;
          leading_number(word, v);
          if (numbers == 0) o.cols = v;
          if (numbers == 1) o.rows = v;
          ++numbers;
        }
        break;  // Y and any other word: nothing
    }
  }
  return o;
}

/// Asks for one dimension. False after error 2 when the line holds no number.
bool ask_number(quorbian_state& st, const char* prompt, long& value) {
  cmd_print(st, "%s", prompt);
  std::string line;
  read_line(st, line);
  if (!leading_number(line, value)) {
    report_error(st, ERR_BLANK_LINE, without_line_end(line));
    return false;
  }
  return true;
}

/// The conditions of counted mode: a text (as typed, with its line end) and
/// a compiled form for each table column and row.
struct condition {
  std::string text;
  std::unique_ptr<sheet_expression> compiled;
};

/// Asks for a condition until one compiles. False after error 2 when the
/// line is empty (or the command file has ended).
bool ask_condition(quorbian_state& st, const std::string& prompt, condition& c) {
  c.compiled.reset(new (std::nothrow) sheet_expression(st));
  if (!c.compiled) {
    report_error(st, ERR_HEAP, "");
    return false;
  }
  for (;;) {
    cmd_print(st, "%s", prompt.c_str());
    std::string line;
    read_line(st, line);
    if (without_line_end(line).empty()) {
      report_error(st, ERR_BLANK_LINE, without_line_end(line));
      return false;
    }
    c.text = line.substr(0, command_word_limit);
    if (c.text.back() != '\n') c.text += '\n';  // cut short: the listing needs its line end
    if (c.compiled->compile(line)) return true;  // otherwise the evaluator has reported why
    if (st.error_flag == ERR_HEAP + 1) return false;  // not the line's fault: asking again cannot help
  }
}

/// Reads row r of entered mode into the table. False after the error.
bool read_entered_row(quorbian_state& st, rv2d& t, int r, int cols, int rows) {
  cmd_print(st, "Enter %d values for row %c (all on one line): ", cols, 'A' + r);
  std::string line;
  read_line(st, line);
  std::vector<std::string> fields = command_words(line, size_t(cols));
  for (int c = 0; c < cols; ++c) {
    const char* begin = c < int(fields.size()) ? fields[size_t(c)].c_str() : "";
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(v)) return report_error(st, ERR_MISSING_VALUE, without_line_end(line));
    if (v < 0) return report_error(st, ERR_BAD_VALUE, " - a count cannot be negative");
    t[r][c] = v;
    t[r][cols] += v;
    t[rows][c] += v;
  }
  return true;
}

/// Counts the data rows into the table: a cell counts the selected rows
/// (flag set) that meet both its row's and its column's condition.
void count_rows(quorbian_state& st, rv2d& t, const std::vector<condition>& col_cond,
                const std::vector<condition>& row_cond) {
  const int cols = int(col_cond.size()), rows = int(row_cond.size());
  // Counted in whole numbers, so that the totals stay exact however many
  // rows there are; the table gets them at the end.
  std::vector<long long> count(size_t((rows + 1) * (cols + 1)), 0);
  auto at = [&](int r, int c) -> long long& { return count[size_t(r * (cols + 1) + c)]; };
  // Conditions have no side effects, so each column's is asked once per data
  // row, and only when some row condition holds there.
  std::vector<char> in_column(size_t(cols), 0);
  data_sheet& sheet = st.sheet;
  for (int row = 0; row < sheet.row_count; ++row) {
    st.check_interrupt_every(row);
    if (!sheet.row_valid(row)) continue;
    sheet.current_row = row;
    bool columns_asked = false;
    for (int r = 0; r < rows; ++r) {
      if (!expr_true(row_cond[size_t(r)].compiled->evaluate())) continue;
      if (!columns_asked) {
        for (int c = 0; c < cols; ++c) in_column[size_t(c)] = expr_true(col_cond[size_t(c)].compiled->evaluate());
        columns_asked = true;
      }
      for (int c = 0; c < cols; ++c) {
        if (!in_column[size_t(c)]) continue;
        at(r, c) += 1;
        at(rows, c) += 1;
        at(r, cols) += 1;
      }
    }
  }
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) t[r][c] = float(at(r, c));
}

/// 100 * part / whole, 0 for an empty table.
float percent_of(float part, float whole) { return whole != 0 ? 100 * part / whole : 0.0f; }

}  // namespace

double fisher_exact(double a1, double a2, double b1, double b2) {
  double cell[4] = {std::trunc(a1), std::trunc(a2), std::trunc(b1), std::trunc(b2)};  // A1 A2 B1 B2
  int k = -1;
  for (int i = 0; i < 4; ++i) {
    if (!(cell[i] >= 0)) return -1;
    if (cell[i] < fisher_smallest_limit && (k < 0 || cell[i] < cell[k])) k = i;
  }
  if (k < 0 || cell[0] + cell[1] + cell[2] + cell[3] > fisher_total_limit) return -1;
  // a the smallest; b the other row of its column, c the other column of its
  // row, d the diagonal (index bit 1 is the row, bit 0 the column).
  double a = cell[k], b = cell[k ^ 2], c = cell[k ^ 1], d = cell[k ^ 3];
  const double ln_n = log_factorial_ratio(0, a + b + c + d);
  const double k0 = a;
  d -= a, b += a, c += a, a = 0;  // the most extreme table with the same margins
  double sum = 0, ln_p = 0;
  for (; a <= k0; a += 1, d += 1, b -= 1, c -= 1) {
    ln_p = log_factorial_ratio(b, a + b) + log_factorial_ratio(a, a + c) + log_factorial_ratio(d, b + d) +
           log_factorial_ratio(c, c + d) - ln_n;
    sum += std::exp(ln_p);
  }
  const double p_observed = std::exp(ln_p);  // the last term is the observed table
  // A sum of exactly one half (the two tails meet) stays as it is; the
  // margin keeps rounding from tipping it to the other tail.
  return sum > 0.5 + 1e-9 ? 1 - sum + p_observed : sum;
}

int chisq_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  chisq_options o = read_options(rest);
  if (!o.entered && (sheet.row_count == 0 || sheet.column_count == 0))
    return report_error(st, ERR_NO_DATA_ROWS, "");
  cmd_print(st, "\n- Chi-squared test -\n");
  if (!(o.cols > 0 && o.rows > 0)) {
    if (!ask_number(st, "Input number of columns:   ", o.cols)) return 0;
    if (!ask_number(st, "Input number of rows:   ", o.rows)) return 0;
  }
  if (o.cols < 1 || o.rows < 1) return report_error(st, ERR_BAD_VALUE, " - must have at least one row and column");
  if (o.cols > chisq_column_limit || o.rows > chisq_row_limit)
    return report_error(st, ERR_BAD_VALUE, format_text(" - at most %d rows and %d columns", chisq_row_limit,
                                                       chisq_column_limit));
  const int cols = int(o.cols), rows = int(o.rows);
  rv2d t;
  if (!t.set_size(rows + 1, cols + 1)) return report_error(st, ERR_HEAP, "");

  graph_file_writer g;
  auto open_graph = [&](const char* title) {
    if (!o.graph) return;
    if (!g.open(o.graph_name)) {
      report_error(st, ERR_OPEN_FILE, o.graph_name);  // and on without a graph
      return;
    }
    g.parms(CHART_BAR);
    g.keyed("TITLE", title);
    g.keyed("TITLEV", "Number");
    g.keyed("TITLEC", "");
    g.keyed("TITLEG", "");
  };

  std::vector<condition> col_cond, row_cond;
  if (o.entered) {
    for (int r = 0; r < rows; ++r)
      if (!read_entered_row(st, t, r, cols, rows)) return 0;
    open_graph("Frequency table ");
    for (int c = 0; c < cols && g.is_open(); ++c) g.keyed("TITLEG", "");
  } else {
    col_cond.resize(size_t(cols));
    row_cond.resize(size_t(rows));
    for (int c = 0; c < cols; ++c)
      if (!ask_condition(st, format_text("Enter condition for column %d:    ", c + 1), col_cond[size_t(c)])) return 0;
    for (int r = 0; r < rows; ++r)
      if (!ask_condition(st, format_text("Enter condition for row %c:    ", 'A' + r), row_cond[size_t(r)])) return 0;
    count_rows(st, t, col_cond, row_cond);
    open_graph("Frequency table");
    for (int c = 0; c < cols && g.is_open(); ++c) g.keyed("TITLEG", col_cond[size_t(c)].text);
    out_print(st, "\n");
    for (int c = 0; c < cols; ++c) out_print(st, "Column %d: %s", c + 1, col_cond[size_t(c)].text.c_str());
    out_print(st, "\n");
    for (int r = 0; r < rows; ++r) out_print(st, "Row %c: %s", 'A' + r, row_cond[size_t(r)].text.c_str());
    for (condition& c : col_cond) c.compiled.reset();
    for (condition& c : row_cond) c.compiled.reset();
  }

  // The table, with each cell's share of the whole and its expected value.
  float& n = t[rows][cols];
  out_print(st, "\n");
  for (int c = 0; c < cols; ++c) {
    n += t[rows][c];
    out_print(st, "%s  %4d             ", c == 0 ? "\n  " : "", c + 1);
  }
  bool fisher = o.fisher;
  float x2 = 0, yates = 0;
  for (int r = 0; r < rows; ++r) {
    out_print(st, "\n\n %c  ", 'A' + r);
    for (int c = 0; c < cols; ++c) {
      const float e = n != 0 ? t[rows][c] * t[r][cols] / n : 0.0f;
      if (e < 5) fisher = true;
      const float observed = t[r][c];
      out_print(st, "%4.1f %4.1f%% (%5.2f) ", double(observed), double(percent_of(observed, n)), double(e));
      // A cell of an empty row or column expects nothing; the sums leave it
      // out, and the test below is not made.
      if (e != 0) {
        const float d = observed - e;
        x2 += d * d / e;
        const float dy = d >= 0 ? d - 0.5f : d + 0.5f;
        yates += dy * dy / e;
      }
      if (g.is_open()) g.item("%f", observed);
    }
    if (g.is_open()) g.end_row(o.entered ? std::string_view() : std::string_view(row_cond[size_t(r)].text));
    out_print(st, "     %4.1f  %4.1f%%", double(t[r][cols]), double(percent_of(t[r][cols], n)));
  }
  st.result_counter = 0;
  if (n < 20) fisher = true;
  out_print(st, "\n\n  ");
  for (int c = 0; c < cols; ++c)
    out_print(st, "  %4.1f %4.1f%%       ", double(t[rows][c]), double(percent_of(t[rows][c], n)));
  out_print(st, "       %4.1f", double(n));

  // The tests.
  const int df = (rows - 1) * (cols - 1);
  if (df != 0) {
    int empty_row = -1, empty_col = -1;
    for (int r = 0; r < rows && empty_row < 0; ++r)
      if (t[r][cols] == 0) empty_row = r;
    for (int c = 0; c < cols && empty_col < 0; ++c)
      if (t[rows][c] == 0) empty_col = c;
    if (n == 0 || empty_row >= 0 || empty_col >= 0) {
      // The four slots of the test are still taken, as not-a-number, so
      // that Fisher's probability is always the fifth result.
      for (int i = 0; i < 4; ++i) record_result(st, std::numeric_limits<double>::quiet_NaN());
    }
    if (n == 0) {
      out_print(st, "\n\nChi-squared not computed: the table is empty\n");
    } else if (empty_row >= 0) {
      out_print(st, "\n\nChi-squared not computed: row %c is empty\n", 'A' + empty_row);
    } else if (empty_col >= 0) {
      out_print(st, "\n\nChi-squared not computed: column %d is empty\n", empty_col + 1);
    } else {
      const double p = chi2_upper(x2, df);
      out_print(st, "\n\nChi-squared = %3.3f, %d df   p = %6.4f\n", double(x2), df, p);
      record_result(st, x2);
      record_result(st, p);
      const double p_yates = chi2_upper(yates, df);
      record_result(st, yates);
      record_result(st, p_yates);
      out_print(st, "\nUsing Yates' correction:   Chi-squared = %3.3f, %d df   p = %6.4f\n", double(yates), df,
                p_yates);
    }
  }
  if (rows == 2 && cols == 2 && fisher && n != 0) {
    const double p = fisher_exact(t[0][0], t[0][1], t[1][0], t[1][1]);
    if (p < 0) {
      out_print(st, "\nFisher's exact test not computed: the counts are too large\n");
    } else {
      out_print(st, "\nFisher's exact test, p = %6.4f\n", p);
      record_result(st, p);
    }
  }

  if (g.is_open() && !finish_graph(st, g, o.graph_name)) return 0;
  return 1;
}
