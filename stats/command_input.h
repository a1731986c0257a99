// The answers a statistics command reads on the lines after it: a column
// word on a line of its own, and the conditions that pick groups of rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/quorbian_state.h"

class rank_table;

/// Reads one line and keeps its first command_word_limit characters without
/// any blanks: a column word typed on a line of its own ("C 3" is C3).
std::string read_column_word(quorbian_state& st);

/// The column a one-column command tests: the first of `words`, or when
/// there is none the word read after the prompt "Enter column to test:  ".
/// False after error 6 "not a column" with the word.
bool column_to_test(quorbian_state& st, const std::vector<std::string>& words, int& column);

/// A group of rows given by a condition.
struct group_condition {
  std::unique_ptr<sheet_expression> expression;
  /// The condition as compiled (upper case), at most command_word_limit
  /// characters and then always a line end, so that printing it ends a line.
  std::string text;
};

/// Reads the line after a prompt the caller has printed, keeps its first
/// command_word_limit characters and compiles them. False after an error:
/// the evaluator's own report, or error 9 when memory is short.
bool read_condition(quorbian_state& st, group_condition& group);

/// Prompts "Enter condition for first group:   " and then for the second,
/// reads both conditions, and adds the column's value of every row whose
/// flag is set to each group whose condition holds (so a row that meets both
/// is in both), as items of `table` (made for two groups and twice the rows),
/// counting them in `counts`; then sorts and ranks the table. False after an
/// error report: a condition that does not compile, a value that is not a
/// number, an empty group, or memory short.
bool rank_two_groups(quorbian_state& st, int column, rank_table& table, group_condition (&groups)[2],
                     int (&counts)[2]);
