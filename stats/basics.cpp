#include "stats/basics.h"

#include <cctype>
#include <cmath>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "expr/row_condition.h"
#include "graphfile/graph_writer.h"
#include "expr/quorbian_state.h"
#include "stats/graph_option.h"
#include "stats/value_check.h"
#include "probability/accurate_sum.h"
#include "probability/probability.h"
#include "ranking/rank_table.h"

namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string upper_case(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A leading part of `keyword` ("R" to "RANKS" for RANKS), already upper case.
bool leads(const std::string& word, std::string_view keyword) {
  return !word.empty() && word.size() <= keyword.size() && keyword.substr(0, word.size()) == word;
}

// The text after the first IF that stands between white space (or ends the
// text), upper-cased, with its line end; npos when there is none.
size_t condition_start(const std::string& upper) {
  for (size_t i = 0; i + 3 <= upper.size(); ++i)
    if (is_space(upper[i]) && upper.compare(i + 1, 2, "IF") == 0 && (i + 3 == upper.size() || is_space(upper[i + 3])))
      return std::min(i + 4, upper.size());
  return std::string::npos;
}

/// What the command line asks for.
struct request {
  int column = 0;
  bool graph = false, ranks = false;
  std::string graph_file;
};

/// Reads the option words, the column and any IF clause (compiled into the
/// row condition). False after an error report.
bool read_arguments(quorbian_state& st, std::string_view rest, request& req) {
  data_sheet& sheet = st.sheet;
  std::vector<std::string_view> words;  // up to four
  for (size_t pos = 0; words.size() < 4;) {
    while (pos < rest.size() && is_space(rest[pos])) ++pos;
    size_t start = pos;
    while (pos < rest.size() && !is_space(rest[pos])) ++pos;
    if (pos == start) break;
    words.push_back(rest.substr(start, pos - start));
  }
  if (words.empty()) {
    std::string_view text = rest;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return report_error(st, ERR_NOT_A_COLUMN, text);
  }
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    std::string word = upper_case(words[i]);
    if (word == "I" || word == "IF") break;
    if (graph_option(sheet, words[i], req.graph_file))  // the file name as typed
      req.graph = true;
    else if (leads(word, "RANKS"))
      req.ranks = true;
  }
  std::string_view column_word = words.back();
  for (size_t i = 1; i < words.size(); ++i)
    if (upper_case(words[i]) == "IF") {
      column_word = words[i - 1];
      std::string upper = upper_case(rest);
      size_t start = condition_start(upper);
      st.row_condition = start == std::string::npos ? std::string() : upper.substr(start);
      sheet.current_row = 0;
      if (!st.row_condition_expression.compile(st.row_condition)) {
        clear_row_condition(st);
        return false;
      }
      break;
    }
  if (!sheet.resolve_reference(column_word, req.column) || req.column < 1)
    return report_error(st, ERR_NOT_A_COLUMN, column_word);
  return true;
}

/// The selected rows' values, in row order, and the same values in the rank
/// table (unless it cannot be made or grown: then `ranked` is false, after an
/// error report, and the rest of the report goes on without it). False after
/// an error report: a value missing or infinite, or memory too short even for
/// the values.
bool gather(quorbian_state& st, int column, std::vector<float>& values, rank_table& table, bool& ranked) {
  data_sheet& sheet = st.sheet;
  ranked = table.create(sheet.row_count, 2);
  if (!ranked) report_error(st, ERR_HEAP, " - cannot rank values");
  try {
    values.reserve(static_cast<size_t>(sheet.row_count));
  } catch (const std::bad_alloc&) {
    return report_error(st, ERR_HEAP, "");
  }
  // current_row is left on a data row (never one past the last).
  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    sheet.current_row = r;
    if (!row_selected(st)) continue;
    if (!usable_value(st, r, column)) return false;
    const float value = sheet.cell(r, column);
    values.push_back(value);
    if (ranked && !table.add(value, r, 0)) {
      report_error(st, ERR_HEAP, " - cannot rank values");
      ranked = false;
    }
  }
  if (ranked) table.sort_and_rank();
  return true;
}

}  // namespace

basics_figures describe_values(std::span<const float> values, float percent) {
  basics_figures f;
  f.n = static_cast<long>(values.size());
  compensated_sum total;
  for (float x : values) total += decimal_value(x);
  f.total = total.value();
  if (f.n == 0) return f;
  const double n = static_cast<double>(f.n);
  f.mean = f.total / n;
  if (f.n < 2) return f;

  // The second pass: powers of the deviations from that mean. Σd, zero but
  // for the mean's rounding, corrects the sum of squares for it.
  compensated_sum s1, s2, s3, s4;
  for (float x : values) {
    const double d = decimal_value(x) - f.mean;
    const double d2 = d * d;
    s1 += d;
    s2 += d2;
    s3 += d2 * d;
    s4 += d2 * d2;
  }
  const double squares = s2.value() - s1.value() * s1.value() / n;
  f.variance = squares / (n - 1);
  f.population_variance = squares / n;
  f.sd = std::sqrt(f.variance);
  f.population_sd = std::sqrt(f.population_variance);
  f.se = std::sqrt(f.variance / n);
  if (percent != 0) {
    const float t = t_quantile((100.0f - percent) / 100.0f, static_cast<float>(n - 1));
    f.upper = f.mean + t * f.se;
    f.lower = 2 * f.mean - f.upper;
  }
  // With no spread at all both would divide zero by zero.
  f.shape = squares != 0;
  if (f.shape) {
    const double s = f.sd;
    f.kurtosis = s4.value() / (n * s * s * s * s) - 3;
    f.skewness = s3.value() / (n * s * s * s);
  }
  return f;
}

namespace {

// The selected rows' values as a frequency distribution, for the graph
// program. False after an error report.
bool write_distribution(quorbian_state& st, const std::string& file, const std::string& label, const rank_table& table) {
  graph_file_writer g;
  if (!g.open(file)) return report_error(st, ERR_OPEN_FILE, file);
  g.parms(CHART_BAR);
  g.keyed("TITLE", "Distribution of " + label);
  if (!st.row_condition.empty()) g.keyed("TITLE", "if " + st.row_condition);
  g.keyed("TITLEV", "Number");
  g.keyed("TITLEC", "");
  g.keyed("TITLEG", label);
  g.keyed("TITLEG", label);
  g.keyed("TITLEG", "Number");
  g.keyed("TITLEG", "Cumulative total");
  double running = 0;
  for (int i = 0; i < table.rows; ++i) {
    running += table.number(i);
    g.item("%f", table.value(i));
    g.item("%f", table.number(i));
    g.item("%f", running);
    g.end_row();
  }
  g.datatype_xy(1, 2);
  return finish_graph(st, g, file);
}

/// The table of distinct values with their ranks and cumulative percentages.
void print_ranks(quorbian_state& st, const rank_table& table, long n, int w, int d) {
  out_print(st, "\nNo.      Rank    %%     Cum%%   Value\n");
  long cumulative = 0;
  for (int i = 0; i < table.rows; ++i) {
    cumulative += table.number(i);
    out_print(st, "%4d   %6.1f   %4.1f  %5.1f   %*.*f\n", table.number(i), static_cast<double>(table.rank(i)),
              100.0 * table.number(i) / n, 100.0 * cumulative / n, w + 1, d + 1,
              static_cast<double>(table.value(i)));
  }
}

}  // namespace

int basics_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");
  request req;
  if (!read_arguments(st, rest, req)) return 0;
  std::vector<float> values;
  rank_table table;
  bool ranked = false;
  if (!gather(st, req.column, values, table, ranked)) return 0;
  const basics_figures f = describe_values(values, st.confidence_percent);

  const column_header& header = sheet.header(req.column);
  const int d = header.decimals();
  sheet.xtotal = f.total;
  sheet.xnumber = static_cast<double>(f.n);
  sheet.xmean = f.mean;  // 0 with no rows: no mean of nothing, not the last analysis's
  out_print(st, "\n%s  -  C%d", header.label.c_str(), req.column);
  out_print(st, "%s", st.row_condition.empty() ? "\n" : " if ");
  out_print(st, "%s", st.row_condition.c_str());
  if (f.n == 0) {
    out_print(st, "No cases found\n");
    return 1;
  }
  out_print(st, "Column total = %.*f Number of items = %ld\nMean = ", d + 1, f.total, f.n);
  out_print(st, "%.*f", d + 3, f.mean);
  if (f.n < 2) {
    out_print(st, "\n\n");
    return 1;
  }

  st.result_counter = 0;
  if (ranked) {
    const float minimum = table.value(0), maximum = table.value(table.rows - 1);
    record_result(st, minimum);
    record_result(st, maximum);
    record_result(st, table.mode);
    record_result(st, table.median);
    out_print(st, "\nMinimum = %.*f   Maximum = ", d + 1, static_cast<double>(minimum));
    out_print(st, "%.*f", d + 1, static_cast<double>(maximum));
    out_print(st, "\nMode = %.*f   Median = %.*f", d + 1, static_cast<double>(table.mode), d + 1,
              static_cast<double>(table.median));
  } else {
    for (int i = 0; i < 4; ++i) record_result(st, 0);
  }

  out_print(st, "\nVariance = %.*f  Population variance = %.*f\n", d + 3, f.variance, d + 3, f.population_variance);
  out_print(st, "Standard deviation = %.*f  Population standard deviation = %.*f\n", d + 3, f.sd, d + 3,
            f.population_sd);
  out_print(st, "Standard error of mean = %.*f\n", d + 3, f.se);
  record_result(st, f.population_variance);
  record_result(st, f.population_sd);
  record_result(st, f.variance);
  record_result(st, f.sd);
  record_result(st, f.se);

  const float limits = st.confidence_percent;
  if (limits != 0) {
    out_print(st, "%.1f%% confidence limits for mean: %.*f and %.*f\n", static_cast<double>(limits), d + 3, f.lower,
              d + 3, f.upper);
    record_result(st, f.lower);
    record_result(st, f.upper);
  } else {
    record_result(st, 0);
    record_result(st, 0);
  }

  if (f.shape) {
    record_result(st, f.kurtosis);
    record_result(st, f.skewness);
    out_print(st, "Skewness = %6.4f   Kurtosis = %6.4f\n", f.skewness, f.kurtosis);
  } else {
    record_result(st, 0);
    record_result(st, 0);
    out_print(st, "Skewness and kurtosis not defined: all values are equal\n");
  }

  if (req.ranks && ranked) print_ranks(st, table, f.n, header.width(), d);
  if (req.graph && ranked && !write_distribution(st, req.graph_file, header.label, table)) return 0;
  return 1;
}
