#include "stats/basics.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "expr/row_condition.h"
#include "graphfile/graph_writer.h"
#include "expr/quorbian_state.h"
#include "stats/graph_option.h"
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
  float running = 0;
  for (int i = 0; i < table.rows; ++i) {
    running += static_cast<float>(table.number(i));
    g.item("%f", table.value(i));
    g.item("%f", table.number(i));
    g.item("%f", running);
    g.end_row();
  }
  g.datatype_xy(1, 2);
  return finish_graph(st, g, file);
}

}  // namespace

int basics_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");

  // ---- arguments: up to four words
  std::vector<std::string_view> words;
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
  bool graph_wanted = false, ranks_wanted = false;
  std::string graph_file;
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    std::string word = upper_case(words[i]);
    if (word == "I" || word == "IF") break;
    if (graph_option(sheet, words[i], graph_file))  // the file name as typed
      graph_wanted = true;
    else if (leads(word, "RANKS"))
      ranks_wanted = true;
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
        return 0;
      }
      break;
    }
  int column = 0;
  if (!sheet.resolve_reference(column_word, column) || column < 1)
    return report_error(st, ERR_NOT_A_COLUMN, column_word);
  const column_header& header = sheet.header(column);
  const int d = header.decimals();
  const int w = header.width();

  // ---- totals
  sheet.xtotal = 0;
  sheet.xnumber = 0;
  // current_row is left on a data row (never one past the last).
  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    sheet.current_row = r;
    if (!row_selected(st)) continue;
    sheet.xnumber += 1;
    sheet.xtotal += sheet.cell(sheet.current_row, column);
  }

  // ---- report
  out_print(st, "\n%s  -  C%d", header.label.c_str(), column);
  out_print(st, "%s", st.row_condition.empty() ? "\n" : " if ");
  out_print(st, "%s", st.row_condition.c_str());
  if (sheet.xnumber == 0) {
    sheet.xmean = 0;  // no mean of nothing: not the last analysis's
    out_print(st, "No cases found\n");
    return 1;
  }
  sheet.xmean = sheet.xtotal / sheet.xnumber;
  out_print(st, "Column total = %.*f Number of items = %d\nMean = ", d + 1, sheet.xtotal,
            static_cast<int>(sheet.xnumber));
  out_print(st, "%.*f", d + 3, sheet.xmean);
  if (sheet.xnumber < 2) {
    out_print(st, "\n\n");
    return 1;
  }

  rank_table table;
  bool ranking_failed = !table.create(sheet.row_count, 2);
  if (ranking_failed) report_error(st, ERR_HEAP, " - cannot rank values");
  float s2 = 0, s3 = 0, s4 = 0;
  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    sheet.current_row = r;
    if (!row_selected(st)) continue;
    const float value = sheet.cell(sheet.current_row, column);
    if (!ranking_failed && !table.add(value, sheet.current_row, 0)) {
      report_error(st, ERR_HEAP, " - cannot rank values");
      ranking_failed = true;
    }
    const float dev = to_single(value - sheet.xmean);
    const float dev2 = dev * dev;
    const float dev3 = dev2 * dev;
    s2 += dev2;
    s3 += dev3;
    s4 += dev3 * dev;
  }
  if (!ranking_failed) table.sort_and_rank();

  st.result_counter = 0;
  if (!ranking_failed) {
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

  const double n = sheet.xnumber;
  const float variance = to_single(s2 / (n - 1));
  const float population_variance = to_single(s2 / n);
  const float sd = to_single(std::sqrt(static_cast<double>(variance)));
  const float population_sd = to_single(std::sqrt(static_cast<double>(population_variance)));
  const float se = to_single(std::sqrt(s2 / (n - 1) / n));
  out_print(st, "\nVariance = %.*f  Population variance = %.*f\n", d + 3, static_cast<double>(variance), d + 3,
            static_cast<double>(population_variance));
  out_print(st, "Standard deviation = %.*f  Population standard deviation = %.*f\n", d + 3,
            static_cast<double>(sd), d + 3, static_cast<double>(population_sd));
  out_print(st, "Standard error of mean = %.*f\n", d + 3, static_cast<double>(se));
  record_result(st, population_variance);
  record_result(st, population_sd);
  record_result(st, variance);
  record_result(st, sd);
  record_result(st, se);

  const float limits = st.confidence_percent;
  if (limits != 0) {
    const float t = t_quantile((100.0f - limits) / 100.0f, static_cast<float>(n - 1));
    const float upper = to_single(sheet.xmean + static_cast<double>(t * se));
    const float lower = to_single(2 * sheet.xmean - static_cast<double>(upper));
    out_print(st, "%.1f%% confidence limits for mean: %.*f and %.*f\n", static_cast<double>(limits), d + 3,
              static_cast<double>(lower), d + 3, static_cast<double>(upper));
    record_result(st, lower);
    record_result(st, upper);
  } else {
    record_result(st, 0);
    record_result(st, 0);
  }

  // With no spread at all both divide zero by zero: say so rather than
  // print the quotient. (A value that is not a number makes s2 one too, and
  // the figures then show it like those above.)
  const double s = std::sqrt(s2 / (n - 1));
  if (s2 != 0) {
    const float kurtosis = to_single(s4 / (n * s * s * s * s) - 3);
    const float skewness = to_single(s3 / (n * s * s * s));
    record_result(st, kurtosis);
    record_result(st, skewness);
    out_print(st, "Skewness = %6.4f   Kurtosis = %6.4f\n", static_cast<double>(skewness),
              static_cast<double>(kurtosis));
  } else {
    record_result(st, 0);
    record_result(st, 0);
    out_print(st, "Skewness and kurtosis not defined: all values are equal\n");
  }

  if (ranks_wanted && !ranking_failed) {
    out_print(st, "\nNo.      Rank    %%     Cum%%   Value\n");
    float cumulative = 0;
    for (int i = 0; i < table.rows; ++i) {
      const float fraction = to_single(table.number(i) / n);
      cumulative += fraction;
      out_print(st, "%4d   %6.1f   %4.1f  %5.1f   %*.*f\n", table.number(i), static_cast<double>(table.rank(i)),
                100.0 * fraction, 100.0 * cumulative, w + 1, d + 1, static_cast<double>(table.value(i)));
    }
  }
  if (graph_wanted && !ranking_failed && !write_distribution(st, graph_file, header.label, table)) return 0;
  return 1;
}
