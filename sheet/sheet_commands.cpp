#include "sheet/sheet_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "expr/row_condition.h"
#include "sheet/words.h"

namespace {

const char* const cannot_complete = " - cannot complete this operation";

// Prints the prompt (as it is: no format) in the command window and reads
// the answer ("" at the end of a command file).
std::string ask(quorbian_state& st, const char* prompt) {
  cmd_print(st, "%s", prompt);
  std::string line;
  read_line(st, line);
  return line;
}

// A word that names a column (not a variable).
bool column_word(const quorbian_state& st, std::string_view word, int& index, int extra = 0) {
  return st.sheet.resolve_reference(word, index, extra) && index > 0;
}

// A keyword typed as an argument: any leading part, unless the word names a
// column.
bool keyword_word(const quorbian_state& st, std::string_view word, std::string_view keyword) {
  int index;
  return keyword_prefix(word, keyword) && !column_word(st, word, index);
}

std::string column_name(int column) { return format_text("C%d", column); }

// "Total of %d valid row%c" after Narrow and Widen.
void print_total(quorbian_state& st, int total) {
  out_print(st, "Total of %d valid row%c\n", total, total == 1 ? ' ' : 's');
}

// Sets the flag of each row the condition is asked of, as Narrow (only
// selected rows, which may drop out) or Widen (only unselected rows, which
// may come in) does. Returns the number of rows selected afterwards, or -1
// when an evaluation reported an error (the rows done keep their flags).
int apply_condition(quorbian_state& st, bool narrowing) {
  data_sheet& sheet = st.sheet;
  int total = 0;
  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    if (sheet.row_valid(r) != narrowing) {
      if (sheet.row_valid(r)) ++total;
      continue;
    }
    sheet.current_row = r;
    double value = st.row_condition_expression.evaluate();
    if (st.error_flag) return -1;
    sheet.cell(r, 0) = expr_true(value) ? 1.0f : 0.0f;
    if (sheet.row_valid(r)) ++total;
  }
  return total;
}

// Compiles the text as the row condition. False (after the evaluator's
// report) when it does not compile.
bool set_row_condition(quorbian_state& st, std::string text) {
  st.row_condition = std::move(text);
  st.sheet.current_row = 0;
  if (!st.row_condition_expression.compile(st.row_condition)) {
    clear_row_condition(st);
    if (!st.error_flag) st.error_flag = 1;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- New, Delete

int new_row(quorbian_state& st, const std::string* given) {
  std::string text = given ? *given : ask(st, "Enter row to insert (NEXT for next available):   ");
  text = strip_blanks(text);
  data_sheet& sheet = st.sheet;
  long long row = 0;
  if (keyword_is(text, "NEXT"))
    row = sheet.row_count + 1LL;
  else if (!whole_number(text, row))
    return report_error(st, ERR_BAD_VALUE, text);
  if (row < 1 || row > sheet.row_count + 1LL) return report_error(st, ERR_BAD_VALUE, text);
  if (!sheet.insert_row(static_cast<int>(row) - 1)) {
    draw_screen(st);
    return report_error(st, ERR_HEAP, cannot_complete);
  }
  return 1;
}

int delete_row(quorbian_state& st, const std::string* given) {
  std::string text = given ? *given : ask(st, "Enter row to delete:   ");
  text = strip_blanks(text);
  data_sheet& sheet = st.sheet;
  long long row = 0;
  if (!whole_number(text, row) || row < 1 || row > sheet.row_count) return report_error(st, ERR_BAD_VALUE, text);
  if (!sheet.delete_row(static_cast<int>(row) - 1)) {
    draw_screen(st);
    return report_error(st, ERR_HEAP, cannot_complete);
  }
  return 1;
}

// ---------------------------------------------------------------- Format

// The number at the start of an answer (after blanks), or false when the
// answer holds none.
bool leading_number(std::string_view text, long long& value) {
  std::string s(text);
  const char* begin = s.c_str();
  char* end = nullptr;
  long long n = std::strtoll(begin, &end, 10);
  if (end == begin) return false;
  value = n;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- Titles

int titles_command(quorbian_state& st, std::string_view) {
  data_sheet& sheet = st.sheet;
  out_print(st, "\n");
  for (int c = 1; c <= sheet.column_count; ++c) {
    char separator = (c % 3 == 0 || c == sheet.column_count) ? '\n' : ' ';
    out_print(st, "%-10s - c%-2d        %c", sheet.headers[static_cast<size_t>(c)].label.c_str(), c, separator);
  }
  return 1;
}

// ---------------------------------------------------------------- List

int list_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  std::string word = first_word(rest);
  if (keyword_prefix(word, "VARIABLES") || keyword_is(word, "VV")) {
    int base = keyword_is(word, "VV") ? 20 : 0;
    out_print(st, "\n");
    for (int group = 0; group < 4; ++group) {
      for (int i = 0; i < 5; ++i) {
        const column_header& h = sheet.variable_headers[static_cast<size_t>(base + group * 5 + i)];
        out_print(st, "%-14s%s", h.label.c_str(), i == 4 ? "\n" : " ");
      }
      for (int i = 0; i < 5; ++i) {
        size_t v = static_cast<size_t>(base + group * 5 + i);
        std::string text = format_value(sheet.variable_headers[v], sheet.variable_values[v]);
        out_print(st, "%-14s%s", text.c_str(), i == 4 ? "\n" : " ");
      }
      out_print(st, "\n");
    }
    return 1;
  }

  if (parse_if_clause(st, rest))
    out_print(st, "\nListing data rows for which %s", st.row_condition.c_str());
  else if (st.error_flag)
    return 0;
  else
    out_print(st, "\nListing all data rows:\n");
  for (int c = 1; c <= sheet.column_count; ++c)
    out_print(st, "%s", format_label(sheet.headers[static_cast<size_t>(c)]).c_str());
  out_print(st, "\n");
  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    sheet.current_row = r;
    bool selected = row_selected(st);
    if (st.error_flag) return 0;  // the condition failed on this row: stop here
    if (!selected) continue;
    for (int c = 1; c <= sheet.column_count; ++c)
      out_print(st, "%s", sheet.format_value(c, sheet.cell(r, c)).c_str());
    out_print(st, "\n");
  }
  return 1;
}

// ---------------------------------------------------------------- Narrow, Widen

int narrow_command(quorbian_state& st, std::string_view rest) {
  std::string text = strip_blanks(rest);
  if (text.empty()) text = ask(st, "Enter condition for narrowed data set:\n");
  if (!set_row_condition(st, std::move(text))) return 0;
  out_print(st, "\nNarrowing data set to include only rows for which %s\n", st.row_condition.c_str());
  int total = apply_condition(st, true);
  if (total < 0) return 0;
  print_total(st, total);
  return 1;
}

int widen_command(quorbian_state& st, std::string_view rest) {
  std::string text = strip_blanks(rest);
  if (text.empty()) {
    out_print(st, "\nWidening data set to include all rows\n");
    st.sheet.select_all_rows();
    print_total(st, st.sheet.row_count);
    return 1;
  }
  if (!set_row_condition(st, std::move(text))) return 0;
  out_print(st, "\nWidening data set to include rows for which %s\n", st.row_condition.c_str());
  int total = apply_condition(st, false);
  if (total < 0) return 0;
  print_total(st, total);
  return 1;
}

// ---------------------------------------------------------------- New

int new_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  std::vector<std::string> words = split_args(rest);
  int index = 0;
  if (!words.empty() && keyword_prefix(words[0], "ROW") && !column_word(st, words[0], index))
    return new_row(st, words.size() > 1 ? &words[1] : nullptr);

  if (!sheet.reserve_headers(sheet.column_count + 1)) return report_error(st, ERR_HEAP, cannot_complete);
  std::string word = words.empty() ? first_word(ask(st, "Enter column to insert (NEXT for next available):   "))
                                   : words[0];
  if (keyword_is(word, "NEXT")) word = column_name(sheet.column_count + 1);
  if (!column_word(st, word, index, 1)) return report_error(st, ERR_NOT_A_COLUMN, word);
  if (!sheet.insert_column(index)) {
    draw_screen(st);
    return report_error(st, ERR_HEAP, new_column_failure);
  }
  // Format first, so that a label up to the new width is accepted. Memory
  // running out in either takes the new column away again (which needs no
  // memory), so the sheet is as it was before the command.
  int done = 1;
  try {
    std::string column = column_name(index);
    if (words.size() == 4) done = format_command(st, " " + column + " " + words[2] + " " + words[3]);
    if (words.size() >= 2 && !st.error_flag) done = label_command(st, " " + column + " " + words[1]);
  } catch (const std::bad_alloc&) {
    sheet.take_back_column(index);
    throw;
  }
  return done && !st.error_flag;
}

// ---------------------------------------------------------------- Delete

int delete_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  std::vector<std::string> words = split_args(rest, 2);
  int index = 0;
  if (!words.empty() && keyword_prefix(words[0], "ROW") && !column_word(st, words[0], index))
    return delete_row(st, words.size() > 1 ? &words[1] : nullptr);
  if (!words.empty() && keyword_is(words[0], "ALL")) {
    if (!sheet.clear()) return report_error(st, ERR_HEAP, cannot_complete);
    return 1;
  }
  std::string text = strip_blanks(words.empty() ? ask(st, "Enter column to delete:   ") : words[0]);
  if (!column_word(st, text, index)) return report_error(st, ERR_NOT_A_COLUMN, text);
  if (!sheet.delete_column(index)) {
    draw_screen(st);
    return report_error(st, ERR_HEAP, cannot_complete);
  }
  return 1;
}

// ---------------------------------------------------------------- Copy

namespace {

// Six whole numbers separated by commas, blanks allowed around them.
bool six_numbers(std::string_view text, long long (&n)[6]) {
  for (int i = 0; i < 6; ++i) {
    size_t comma = i < 5 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    if (!whole_number(trim_blanks(text.substr(0, comma)), n[i])) return false;
    text.remove_prefix(i < 5 ? comma + 1 : comma);
  }
  return true;
}

}  // namespace

int copy_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  long long n[6];
  if (!six_numbers(rest, n)) {
    std::string answer = ask(st,
                             "Enter six numbers separated by commas to indicate block to copy\n"
                             "and destination:\n"
                             "(left col, top row, right col, bottom row, new left col, new top row)\n");
    if (!six_numbers(answer, n)) return report_error(st, ERR_SYNTAX, "");
  }
  const long long lc = n[0], tr = n[1], rc = n[2], br = n[3], nlc = n[4], ntr = n[5];
  if (lc < 1 || lc > rc || rc > sheet.column_count || nlc < 1 || nlc + (rc - lc) > sheet.column_count)
    return report_error(st, ERR_BAD_VALUE, "for column");
  if (tr < 1 || tr > br || br > sheet.row_count || ntr < 1 || ntr + (br - tr) > sheet.row_count)
    return report_error(st, ERR_BAD_VALUE, "for row");
  if (lc <= nlc && nlc <= rc && tr <= ntr && ntr <= br)
    return report_error(st, ERR_BAD_VALUE, "- copy destination overlaps source");

  // The block is read whole before anything is written, so a destination
  // that overlaps the source from above or from the left gets the source's
  // values, not values already copied.
  const int cols = static_cast<int>(rc - lc + 1), rows = static_cast<int>(br - tr + 1);
  std::vector<float> block;
  try {
    block.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  } catch (const std::bad_alloc&) {
    return report_error(st, ERR_HEAP, cannot_complete);
  }
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r)
      block[static_cast<size_t>(c) * rows + r] = sheet.cell(static_cast<int>(tr) - 1 + r, static_cast<int>(lc) + c);
  for (int c = 0; c < cols; ++c) {
    const int to_col = static_cast<int>(nlc) + c;
    column_header& h = sheet.headers[static_cast<size_t>(to_col)];
    for (int r = 0; r < rows; ++r) {
      float value = block[static_cast<size_t>(c) * rows + r];
      sheet.cell(static_cast<int>(ntr) - 1 + r, to_col) = value;
      // As format_value prints it, measured without allocating: nothing may
      // fail once the first cell has been written.
      int length = std::snprintf(nullptr, 0, "%*.*f ", h.width(), h.decimals(), static_cast<double>(value));
      if (length > h.width() + 1) {
        set_column_format(h, length, h.decimals());
        out_print(st, "\nC%d width widened to %d\n", to_col, length);
      }
    }
  }
  return 1;
}

// ---------------------------------------------------------------- Sort

int sort_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  std::vector<std::string> words = split_args(rest, 2);
  bool descending = false;
  std::string word;
  if (words.size() == 2) {
    if (!keyword_word(st, words[0], "DOWN")) return report_error(st, ERR_SYNTAX, trim_blanks(rest));
    descending = true;
    word = words[1];
  } else if (words.size() == 1 && !keyword_word(st, words[0], "DOWN")) {
    word = words[0];
  } else {
    descending = words.size() == 1;
    word = first_word(ask(st, "Enter column to sort on:  "));
  }
  int column = 0;
  if (!column_word(st, word, column)) return report_error(st, ERR_NOT_A_COLUMN, word);
  auto look_for_interrupt = [](void* c) { static_cast<quorbian_state*>(c)->check_interrupt(); };
  if (!sheet.sort_rows(column, descending, look_for_interrupt, &st)) return report_error(st, ERR_HEAP, "");
  out_print(st, "\nSorted into %sscending order using C%d (%s)\n", descending ? "de" : "a", column,
            sheet.headers[static_cast<size_t>(column)].label.c_str());
  return 1;
}

// ---------------------------------------------------------------- Label

int label_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  std::vector<std::string> words = split_args(rest, 2);
  std::string target = strip_blanks(words.empty() ? ask(st, "Enter column or variable to label:   ") : words[0]);
  int index = 0;
  if (!sheet.resolve_reference(target, index)) return report_error(st, ERR_NOT_A_COLUMN, target);
  column_header& h = sheet.header(index);
  std::string label;
  if (words.size() > 1) {
    label = words[1];
  } else {
    cmd_print(st, "Current label is  %s, enter new label:   ", h.label.c_str());
    std::string answer;
    read_line(st, answer);
    label = first_word(answer);
  }
  if (label.empty()) return report_error(st, ERR_BLANK_LINE, "");
  int limit = index > 0 ? h.width() : 12;
  if (static_cast<int>(label.size()) > std::min(limit, label_limit))
    return report_error(st, ERR_BAD_VALUE,
                        format_text(" - %s is too wide%s", label.c_str(), index > 0 ? " for column width" : ""));
  h.label = label;
  return 1;
}

// ---------------------------------------------------------------- Format

int format_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  std::vector<std::string> words = split_args(rest, 3);
  std::string target = strip_blanks(words.empty() ? ask(st, "Enter column to alter (or DEFAULT):  ") : words[0]);
  int index = 0;
  bool is_default = false;
  if (!sheet.resolve_reference(target, index)) {
    if (!keyword_prefix(target, "DEFAULT")) return report_error(st, ERR_NOT_A_COLUMN, target);
    is_default = true;
  }
  long long width = is_default ? sheet.default_width : sheet.header(index).width();
  long long decimals = is_default ? sheet.default_decimals : sheet.header(index).decimals();
  if (words.size() == 3) {
    if (!whole_number(words[1], width)) return report_error(st, ERR_BAD_VALUE, words[1]);
    if (!whole_number(words[2], decimals)) return report_error(st, ERR_BAD_VALUE, words[2]);
  } else {
    std::string answer;
    cmd_print(st, "Width is %lld, enter new width or blank line for unchanged: ", width);
    read_line(st, answer);
    leading_number(answer, width);
    cmd_print(st, "Decimal places currently %lld, enter new value or blank line for unchanged: ", decimals);
    read_line(st, answer);
    leading_number(answer, decimals);
  }
  const int lowest = is_default ? 3 : 2;
  if (width < lowest || width > 12)
    return report_error(st, ERR_BAD_VALUE, format_text("width must lie between %d and %d", lowest, 12));
  if (index > 0 && width < static_cast<long long>(sheet.header(index).label.size()))
    return report_error(st, ERR_BAD_VALUE,
                        format_text("- width is too small for length of label %s", sheet.header(index).label.c_str()));
  if (decimals < 0 || decimals > width - 2)
    return report_error(st, ERR_BAD_VALUE, "- value for decimal places must lie between 0 and width-2");
  const int w = static_cast<int>(width), d = static_cast<int>(decimals);
  if (is_default) {
    sheet.default_width = w;
    sheet.default_decimals = d;
    return 1;
  }
  if (index > 0) {
    const double fits = surely_fits_below(w, d);
    for (int r = 0; r < sheet.row_count; ++r) {
      if (std::fabs(static_cast<double>(sheet.cell(r, index))) < fits) continue;
      std::string text = format_text("%-*.*f", w, d, static_cast<double>(sheet.cell(r, index)));
      if (static_cast<int>(text.size()) > w)
        return report_error(st, ERR_BAD_VALUE,
                            format_text("- %s in row %d is too wide to fit in this format", text.c_str(), r + 1));
    }
  }
  set_column_format(sheet.header(index), w, d);
  return 1;
}

// ---------------------------------------------------------------- Limits

int limits_command(quorbian_state& st, std::string_view rest) {
  std::string text = first_word(rest);
  if (text.empty()) text = ask(st, "Enter % value for confidence limits (5 - 99.9, or 0 for none):  ");
  std::string_view shown = trim_blanks(text);
  const char* begin = text.c_str();
  char* end = nullptr;
  double value = std::strtod(begin, &end);
  if (end == begin) value = -1;
  if (value == 0) {
    st.confidence_percent = 0;
    return 1;
  }
  if (!(value >= 5 && value <= 99.9)) return report_error(st, ERR_BAD_VALUE, shown);
  st.confidence_percent = static_cast<float>(value);
  return 1;
}
