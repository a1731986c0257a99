#include "stats/column_list.h"

#include <cmath>
#include <string>

#include "expr/quorbian_state.h"
#include "stats/command_args.h"

bool fit_done(quorbian_state& st, fit_outcome outcome) {
  switch (outcome) {
    case fit_outcome::no_memory:
      return report_error(st, ERR_HEAP, " - cannot complete this command");
    case fit_outcome::no_convergence:
      return report_error(st, ERR_MATH, "matrix decomposition - cannot complete this command");
    case fit_outcome::done:
      break;
  }
  return true;
}

bool column_count_from(quorbian_state& st, std::string_view line, int lowest, int& k) {
  long long count = 0;
  if (!leading_integer(line, count)) return report_error(st, ERR_BLANK_LINE, without_line_end(line));
  const int most = st.sheet.column_count;
  if (count < lowest)
    return report_error(st, ERR_BAD_VALUE, format_text(" - %lld columns: at least %d are needed", count, lowest));
  if (count > most)
    return report_error(st, ERR_BAD_VALUE,
                        format_text(" - %lld columns: the worksheet has %d", count, most));
  k = int(count);
  return true;
}

bool read_column_lines(quorbian_state& st, int k, std::vector<int>& columns) {
  columns.assign(size_t(k), 0);
  cmd_print(st, "Input %d columns (one on each line):\n", k);
  for (int& c : columns) {
    std::string line;
    read_line(st, line);
    const std::vector<std::string> words = command_words(line, 1);
    const std::string word = words.empty() ? std::string() : words[0];
    if (!column_reference(st.sheet, word, c)) return report_error(st, ERR_NOT_A_COLUMN, word);
  }
  return true;
}

bool finite_values(quorbian_state& st, const std::vector<int>& columns) {
  const data_sheet& sheet = st.sheet;
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    for (int c : columns)
      if (!std::isfinite(sheet.cell(r, c)))
        return report_error(st, ERR_BAD_VALUE,
                            format_text(" - C%d (%s) holds a value that is not a finite number", c,
                                        sheet.headers[size_t(c)].label.c_str()));
  }
  return true;
}

int selected_rows(const data_sheet& sheet) {
  int n = 0;
  for (int r = 0; r < sheet.row_count; ++r) n += sheet.row_valid(r);
  return n;
}

bool column_varies(const data_sheet& sheet, int column) {
  bool first = true;
  float x0 = 0;
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    if (first) {
      x0 = sheet.cell(r, column);
      first = false;
    } else if (sheet.cell(r, column) != x0) {
      return true;
    }
  }
  return false;
}
