#include "stats/command_input.h"

#include <cmath>
#include <new>

#include "ranking/rank_table.h"
#include "stats/command_args.h"

std::string read_column_word(quorbian_state& st) {
  std::string line;
  read_line(st, line);
  return strip_blanks(std::string_view(line).substr(0, command_word_limit));
}

bool column_to_test(quorbian_state& st, const std::vector<std::string>& words, int& column) {
  std::string word;
  if (words.empty()) {
    cmd_print(st, "Enter column to test:  ");
    word = read_column_word(st);
  } else {
    word = words[0];
  }
  return column_reference(st.sheet, word, column) || report_error(st, ERR_NOT_A_COLUMN, word);
}

bool read_condition(quorbian_state& st, group_condition& group) {
  group.expression.reset(new (std::nothrow) sheet_expression(st));
  if (!group.expression) return report_error(st, ERR_HEAP, "");
  std::string line;
  read_line(st, line);
  group.text = line.substr(0, command_word_limit);
  if (!group.expression->compile(group.text)) return false;  // the evaluator has reported it
  // A condition cut short has lost its line end; the report needs one.
  if (group.text.empty() || group.text.back() != '\n') group.text += '\n';
  return true;
}

bool rank_two_groups(quorbian_state& st, int column, rank_table& table, group_condition (&groups)[2],
                     int (&counts)[2]) {
  static const char* const names[2] = {"first", "second"};
  for (int g = 0; g < 2; ++g) {
    cmd_print(st, "Enter condition for %s group:   ", names[g]);
    if (!read_condition(st, groups[g])) return false;
  }
  data_sheet& sheet = st.sheet;
  counts[0] = counts[1] = 0;
  for (int row = 0; row < sheet.row_count; ++row) {
    if (!sheet.row_valid(row)) continue;
    sheet.current_row = row;
    const float value = sheet.cell(row, column);
    for (int g = 0; g < 2; ++g) {
      if (!expr_true(groups[g].expression->evaluate())) continue;
      if (std::isnan(value))
        return report_error(st, ERR_BAD_VALUE,
                            format_text(" - a value of C%d in the %s group is not a number", column, names[g]));
      if (!table.add(value, row, g)) return report_error(st, ERR_HEAP, " - cannot complete this operation");
      ++counts[g];
    }
  }
  for (int g = 0; g < 2; ++g)
    if (counts[g] == 0) return report_error(st, ERR_NO_DATA_ROWS, format_text(" - the %s group has no rows", names[g]));
  table.sort_and_rank();
  return true;
}
