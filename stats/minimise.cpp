#include "stats/minimise.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "expr/quorbian_state.h"
#include "probability/accurate_sum.h"
#include "sheet_model/containers.h"
#include "stats/command_args.h"
#include "stats/powell.h"
#include "stats/value_check.h"

namespace {

constexpr size_t answer_word_limit = 20;  // characters kept of a column or variable word
constexpr float powell_tolerance = 1.0e-4f;

/// Every word of the line, each cut to answer_word_limit characters.
std::vector<std::string> answer_words(std::string_view line) {
  std::vector<std::string> words = command_words(line, line.size());
  for (std::string& w : words)
    if (w.size() > answer_word_limit) w.resize(answer_word_limit);
  return words;
}

/// True when the word, in upper case, is a leading part of NONE.
bool none_word(std::string_view word) {
  static constexpr std::string_view none = "NONE";
  if (word.size() > none.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != none[i]) return false;
  return true;
}

/// What was asked for.
struct minimise_request {
  std::string function;            // as typed, upper case, without its line end
  int fit_column = 0;              // the column fitted to; 0: plain minimisation
  int predict_column = 0;          // where the predicted values go; 0: nowhere
  std::vector<std::string> names;  // the variables' words as typed
};

/// The answer to the column prompt. False after the error reports.
bool read_columns(quorbian_state& st, minimise_request& request) {
  const data_sheet& sheet = st.sheet;
  cmd_print(st,
            "Enter column to fit to or NONE to minimise function, and optional\n"
            "second column for best predicted fit:  ");
  std::string line;
  read_line(st, line);
  std::vector<std::string> words = answer_words(line);
  if (words.empty()) return report_error(st, ERR_BLANK_LINE, "");
  int index = 0;
  if (sheet.resolve_reference(words[0], index)) {
    if (index > 0)
      request.fit_column = index;
    else
      report_error(st, ERR_SYNTAX, "- must be column, not variable");
  } else if (!none_word(words[0])) {
    report_error(st, ERR_NOT_A_COLUMN, words[0]);
  }
  if (words.size() > 1 && !column_reference(sheet, words[1], request.predict_column))
    report_error(st, ERR_NOT_A_COLUMN, words[1]);
  return st.error_flag == 0;
}

/// The answer to the variables prompt: the variables' words, and pointers to
/// their values in `parameters`. False after the error reports.
bool read_variables(quorbian_state& st, minimise_request& request, std::unique_ptr<float*[]>& parameters) {
  cmd_print(st, "Enter list of variables to iterate (all on one line):\n");
  std::string line;
  read_line(st, line);
  request.names = answer_words(line);
  if (request.names.empty()) return report_error(st, ERR_BLANK_LINE, "");
  parameters.reset(container_new_array<float*>(request.names.size()));
  if (!parameters) return report_error(st, ERR_HEAP, "");
  for (size_t i = 0; i < request.names.size(); ++i) {
    int index = 0;
    if (st.sheet.resolve_reference(request.names[i], index) && index < 0)
      parameters[i] = &st.sheet.variable(index);
    else
      report_error(st, ERR_SYNTAX, request.names[i]);
  }
  return st.error_flag == 0;
}

/// Shows a text of any length in the results window and the output file
/// (one out_print shows at most print_limit characters).
void out_print_long(quorbian_state& st, const std::string& text) {
  for (size_t at = 0; at < text.size(); at += print_limit)
    out_print(st, "%.*s", int(std::min(print_limit, text.size() - at)), text.c_str() + at);
}

/// The objective's value at the variables' present values: the expression
/// summed over the selected rows (compensated, in double), or evaluated once
/// with current_row 0 on a sheet without rows. The walk stops at the first
/// row whose evaluation reports an error, and none starts while an error is
/// pending (the search stops on it anyway), so that a failing function is
/// reported once rather than once a row and once a step.
float sum_over_rows(quorbian_state& st, const sheet_expression& objective) {
  data_sheet& sheet = st.sheet;
  if (st.error_flag) return 0;
  if (sheet.row_count == 0) {
    sheet.current_row = 0;
    return float(objective.evaluate());
  }
  compensated_sum sum;
  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    if (!sheet.row_valid(r)) continue;
    sheet.current_row = r;
    sum += objective.evaluate();
    if (st.error_flag) break;
  }
  return float(sum.value());
}

}  // namespace

int minimise_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  minimise_request request;
  request.function = strip_blanks(rest);
  if (request.function.empty()) {
    cmd_print(st, "Enter function to minimise or fit:\n");
    read_line(st, request.function);
  }
  sheet_expression function(st);
  if (!function.compile(request.function)) return 0;  // upper-cases the text
  if (!read_columns(st, request)) return 0;
  request.function.resize(std::min(request.function.find_first_of("\r\n"), request.function.size()));

  // Fitting minimises the sum of squared residuals; the function itself stays
  // compiled for the predicted values.
  std::string objective_text = request.function;
  sheet_expression residual(st);
  if (request.fit_column != 0) {
    objective_text = format_text("((%s) - C%d)pow2", request.function.c_str(), request.fit_column);
    if (!residual.compile(objective_text)) return 0;
  }
  const sheet_expression& objective = request.fit_column != 0 ? residual : function;

  std::unique_ptr<float*[]> parameters;
  if (!read_variables(st, request, parameters)) return 0;
  const int n = int(request.names.size());

  bool any_row = false;
  for (int r = 0; r < sheet.row_count && !any_row; ++r) any_row = sheet.row_valid(r);
  if (sheet.row_count > 0 && !any_row) return report_error(st, ERR_NO_DATA_ROWS, " - every row is narrowed out");
  // The objective reads every column the function reads, and the column
  // fitted to.
  if (!usable_rows(st, columns_read(objective))) return 0;

  // The search moves the variables; memory running out during it puts them
  // back, as a command that runs out of memory leaves the worksheet as it was.
  std::vector<float> starting(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) starting[size_t(i)] = *parameters[i];
  cmd_print(st, "Performing iteration - please wait...\n");
  float minimum = 0;
  const int iterations =
      POWELL(st, [&] { return sum_over_rows(st, objective); }, parameters.get(), n, powell_tolerance, minimum);
  if (st.error_flag == ERR_HEAP + 1)
    for (int i = 0; i < n; ++i) *parameters[i] = starting[size_t(i)];
  if (iterations == 0 || st.error_flag) return 0;

  // Made before a cell is written: nothing below may run out of memory then.
  const std::string report = format_text("\n%s%s\n - function minimised after %d iterations.\nFinal value: %g\n\n",
                                         sheet.row_count > 0 ? "Sigma: " : "", objective_text.c_str(), iterations,
                                         double(minimum));
  if (request.predict_column != 0) {
    for (int r = 0; r < sheet.row_count; ++r) {
      if (!sheet.row_valid(r)) continue;
      sheet.current_row = r;
      sheet.cell(r, request.predict_column) = float(function.evaluate());
    }
    if (st.error_flag) return 0;
    sheet.fit_column_width(st, request.predict_column);
  }

  out_print_long(st, report);
  for (int i = 0; i < n; ++i) out_print(st, "%-13s = %g\n", request.names[size_t(i)].c_str(), double(*parameters[i]));
  if (request.predict_column != 0)
    out_print(st, "\nPredicted values entered into C%d (%s)\n", request.predict_column,
              sheet.header(request.predict_column).label.c_str());
  record_result(st, iterations);
  record_result(st, minimum);
  return 1;
}
