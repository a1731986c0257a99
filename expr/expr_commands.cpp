#include "expr/expr_commands.h"

#include <cctype>
#include <cmath>
#include <string>

#include "expr/sheet_expression.h"
#include "expr/quorbian_state.h"
#include "probability/probability.h"
#include "ranking/rank_table.h"

namespace {

constexpr size_t macro_label_limit = 24;
constexpr size_t text_limit = 240;  // of a formula or a macro's text

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string upper_case(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The next word of `text` at or after `pos` (white space first skipped);
// `pos` moves past it. Empty when there is none.
std::string_view next_word(std::string_view text, size_t& pos) {
  while (pos < text.size() && is_space(text[pos])) ++pos;
  size_t start = pos;
  while (pos < text.size() && !is_space(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// The text at or after `pos`, white space first skipped, up to the line end
// (not included) and at most `limit` characters.
std::string line_from(std::string_view text, size_t pos, size_t limit = text_limit) {
  while (pos < text.size() && is_space(text[pos])) ++pos;
  size_t stop = text.find('\n', pos);
  if (stop == std::string_view::npos) stop = text.size();
  return std::string(text.substr(pos, std::min(stop - pos, limit)));
}

// Arithmetic's and a variable's row: the first selected data row, else 0.
void first_selected_row(data_sheet& sheet) {
  sheet.current_row = 0;
  for (int r = 0; r < sheet.row_count; ++r)
    if (sheet.row_valid(r)) {
      sheet.current_row = r;
      return;
    }
}

// Standardised scores of column `source` into column `target` over the
// selected rows. False, with the target unchanged, after an error report.
bool standardise(quorbian_state& st, int source, int target) {
  data_sheet& sheet = st.sheet;
  long n = 0;
  double sum = 0, squares = 0;
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    double x = sheet.cell(r, source);
    ++n;
    sum += x;
    squares += x * x;
  }
  if (n == 0) return report_error(st, ERR_MISSING_VALUE, " - no lines found");
  double mean = sum / static_cast<double>(n);
  double variance = (squares - mean * mean * static_cast<double>(n)) / static_cast<double>(n);
  // Equal values (or rounding as good as equal) leave nothing to divide by.
  if (variance <= 0) return report_error(st, ERR_MATH, "ZED - standard deviation is zero");
  double sd = std::sqrt(variance);
  for (int r = 0; r < sheet.row_count; ++r)
    if (sheet.row_valid(r)) sheet.cell(r, target) = to_single((sheet.cell(r, source) - mean) / sd);
  return true;
}

// Average ranks of column `source` into column `target` over the selected
// rows. False, with the target unchanged, after an error report.
bool rank_column(quorbian_state& st, int source, int target) {
  data_sheet& sheet = st.sheet;
  rank_table table;
  bool ok = table.create(sheet.row_count, 2);
  for (int r = 0; ok && r < sheet.row_count; ++r)
    if (sheet.row_valid(r)) ok = table.add(sheet.cell(r, source), r, 0);
  if (!ok) return report_error(st, ERR_HEAP, " - cannot rank values");
  table.sort_and_rank();
  for (int r = 0; r < sheet.row_count; ++r)
    if (sheet.row_valid(r)) sheet.cell(r, target) = table.rank_of_row(r);
  return true;
}

}  // namespace

// {==== Arithmetic

int arithmetic_command(quorbian_state& st, std::string_view rest) {
  out_print(st, "\n");
  first_selected_row(st.sheet);
  sheet_expression calculation(st);
  size_t pos = 0;
  if (!next_word(rest, pos).empty()) {
    std::string text(rest);
    if (!calculation.compile(text)) return 0;  // upper-cases the text
    double value = calculation.evaluate();
    out_print(st, "%s", text.c_str());
    out_print(st, "\nAnswer: %g\n", value);
    return 1;
  }
  std::string line;
  for (;;) {
    cmd_print(st, "Enter calculation:   ");
    line.clear();
    if (!read_line(st, line) || line.empty() || line == "\n") break;
    if (calculation.compile(line)) {
      double value = calculation.evaluate();
      out_print(st, "%s", line.c_str());
      out_print(st, "Answer: %g\n", value);
    }
  }
  return 1;
}

// }====

// {==== Derive

int derive_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  size_t pos = 0;
  std::string target(next_word(rest, pos));
  std::string formula = line_from(rest, pos);
  bool formula_given = !formula.empty();
  if (target.empty()) {
    cmd_print(st, "Enter column or variable to derive:   ");
    std::string line;
    read_line(st, line);
    target = strip_blanks(line);
  }
  int index = 0;
  if (!sheet.resolve_reference(target, index)) return report_error(st, ERR_NOT_A_COLUMN, target);
  const bool into_column = index > 0;
  if (into_column && sheet.row_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");
  if (!formula_given) {
    cmd_print(st, "Enter formula for new value%s:   ", into_column ? "s" : "");
    std::string line;
    read_line(st, line);
    formula = line_from(line, 0);
  }
  formula = upper_case(formula);

  size_t word_pos = 0;
  std::string transform(next_word(formula, word_pos));
  if (transform == "ZED" || transform == "RANK") {
    std::string source_word(next_word(formula, word_pos));
    int source = 0;
    if (!sheet.resolve_reference(source_word, source) || source < 1)
      return report_error(st, ERR_NOT_A_COLUMN, source_word);
    if (!into_column) return report_error(st, ERR_NOT_A_COLUMN, " cannot assign to a variable");
    bool done = transform == "ZED" ? standardise(st, source, index) : rank_column(st, source, index);
    sheet.fit_column_width(st, index);
    out_print(st, "\nDerived C%d (%s) = ", index, sheet.header(index).label.c_str());
    out_print(st, "%s\n", formula.c_str());
    return done ? 1 : 0;
  }

  sheet_expression expression(st);
  std::string text = formula;  // compile may change its text
  if (!expression.compile(text)) return 0;
  if (into_column) {
    for (int r = 0; r < sheet.row_count; ++r) {
      st.check_interrupt_every(r);
      if (!sheet.row_valid(r)) continue;
      sheet.current_row = r;
      float value = to_single(expression.evaluate());
      if (st.error_flag) return 0;  // the rows before keep their new values
      sheet.cell(r, index) = value;
    }
    sheet.fit_column_width(st, index);
    out_print(st, "\nDerived C%d (%s) = ", index, sheet.header(index).label.c_str());
    out_print(st, "%s\n", formula.c_str());
    return 1;
  }
  first_selected_row(sheet);
  float value = to_single(expression.evaluate());
  if (st.error_flag) return 0;
  sheet.variable(index) = value;
  out_print(st, "\nDerived %s = ", sheet.header(index).label.c_str());
  out_print(st, "%s = %g\n", formula.c_str(), static_cast<double>(value));
  return 1;
}

// }====

// {==== Macro

int macro_command(quorbian_state& st, std::string_view rest) {
  size_t pos = 0;
  std::string label(next_word(rest, pos));
  if (upper_case(label) == "LIST") {
    if (st.macro_list.count() == 0) {
      out_print(st, "\nNo macros defined\n");
      return 1;
    }
    st.macro_list.first();
    do {
      const macro_node* definition = st.macro_list.get();
      out_print(st, "\n%s: ", definition->name.c_str());
      out_print(st, "%s", definition->text.c_str());
    } while (st.macro_list.next() == dlist_ok);
    out_print(st, "\n");
    return 1;
  }
  if (label.size() > macro_label_limit) return report_error(st, ERR_BAD_VALUE, label);
  std::string text = line_from(rest, pos);
  if (label.empty()) {
    cmd_print(st, "Enter macro label:  ");
    std::string line;
    read_line(st, line);
    size_t line_pos = 0;
    label = next_word(line, line_pos);
    if (label.empty() || label.size() > macro_label_limit || !next_word(line, line_pos).empty())
      return report_error(st, ERR_BLANK_LINE, "");
  }
  if (text.empty()) {
    cmd_print(st, "Enter expression:\n");
    std::string line;
    read_line(st, line);
    text = strip_blanks(line).substr(0, text_limit);
    if (text.empty()) return report_error(st, ERR_BLANK_LINE, "");
  }

  macro_node* definition = define_macro(st, label, text);  // reports a shortage itself
  if (!definition) return 0;
  // A reference made and given up at once compiles the text, so that its
  // errors show now; the stored text is then in upper case. The definition
  // stays whatever was reported.
  delete definition->clone();

  // Appended before the old one goes, so that a shortage loses neither.
  st.macro_list.last();
  if (st.macro_list.insert(definition) != dlist_ok) {
    destroy_macro(definition);
    return report_error(st, ERR_HEAP, "");
  }
  macro_node* old = find_macro(st.macro_list, definition->name);
  if (old && old != definition) destroy_macro(st.macro_list.linkout());
  return 1;
}

// }====
