#include "stats/group_conditions.h"

#include <cctype>
#include <new>

#include "expr/quorbian_state.h"
#include "ranking/rank_table.h"
#include "stats/command_args.h"
#include "stats/value_check.h"

namespace {

/// The number at the start of the line (after blanks, with an optional
/// sign), as " %d" reads it; `found` is false when there is none. A number
/// beyond most_groups comes back as some number beyond it, so that no
/// number of digits can overflow.
long leading_number(std::string_view line, bool& found) {
  size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  const bool negative = i < line.size() && line[i] == '-';
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
  long value = 0;
  found = false;
  for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
    found = true;
    if (value <= most_groups) value = value * 10 + (line[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

bool dependent_column(quorbian_state& st, std::string word, const char* prompt, int& column) {
  if (word.empty()) {
    cmd_print(st, "%s", prompt);
    std::string line;
    read_line(st, line);
    const std::vector<std::string> typed = command_words(line, 1);
    if (!typed.empty()) word = typed[0];
  }
  if (!column_reference(st.sheet, word, column)) return report_error(st, ERR_NOT_A_COLUMN, word);
  return true;
}

bool read_group_condition(quorbian_state& st, group_condition& group) {
  group.condition.reset(new (std::nothrow) sheet_expression(st));
  if (!group.condition) return report_error(st, ERR_HEAP, "");
  std::string line;
  read_line(st, line);
  st.sheet.current_row = 0;
  if (!group.condition->compile(line)) return false;  // the evaluator has reported it
  group.title = line.substr(0, command_word_limit);
  if (group.title.empty() || group.title.back() != '\n') group.title += '\n';
  return true;
}

bool read_group_conditions(quorbian_state& st, std::vector<group_condition>& groups) {
  cmd_print(st, "Input number of groups:   ");
  std::string line;
  read_line(st, line);
  bool found = false;
  const long k = leading_number(line, found);
  if (!found) return report_error(st, ERR_BLANK_LINE, without_line_end(line));
  if (k < fewest_groups || k > most_groups) {
    std::string typed = command_words(line, 1)[0];
    return report_error(st, ERR_BAD_VALUE,
                        format_text("%s - the number of groups must be from %d to %d", typed.c_str(), fewest_groups,
                                    most_groups));
  }
  try {
    groups.resize(static_cast<size_t>(k));
  } catch (const std::bad_alloc&) {
    return report_error(st, ERR_HEAP, "");
  }
  for (long g = 0; g < k; ++g) {
    cmd_print(st, "Enter condition for group %c:    ", static_cast<char>('A' + g));
    if (!read_group_condition(st, groups[static_cast<size_t>(g)])) return false;
  }
  return true;
}

uint32_t group_membership(std::vector<group_condition>& groups) {
  uint32_t in = 0;
  for (size_t g = 0; g < groups.size(); ++g)
    if (expr_true(groups[g].condition->evaluate())) in |= uint32_t{1} << g;
  return in;
}

bool rank_two_groups(quorbian_state& st, int column, rank_table& table, group_condition (&groups)[2],
                     int (&counts)[2]) {
  static const char* const names[2] = {"first", "second"};
  for (int g = 0; g < 2; ++g) {
    cmd_print(st, "Enter condition for %s group:   ", names[g]);
    if (!read_group_condition(st, groups[g])) return false;
  }
  data_sheet& sheet = st.sheet;
  counts[0] = counts[1] = 0;
  for (int row = 0; row < sheet.row_count; ++row) {
    st.check_interrupt_every(row);
    if (!sheet.row_valid(row)) continue;
    sheet.current_row = row;
    const bool in[2] = {expr_true(groups[0].condition->evaluate()), expr_true(groups[1].condition->evaluate())};
    if (!in[0] && !in[1]) continue;
    if (!usable_value(st, row, column)) return false;
    const float value = sheet.cell(row, column);
    for (int g = 0; g < 2; ++g) {
      if (!in[g]) continue;
      if (!table.add(value, row, g)) return report_error(st, ERR_HEAP, " - cannot complete this operation");
      ++counts[g];
    }
  }
  for (int g = 0; g < 2; ++g)
    if (counts[g] == 0) return report_error(st, ERR_NO_DATA_ROWS, format_text(" - the %s group has no rows", names[g]));
  table.sort_and_rank();
  return true;
}
