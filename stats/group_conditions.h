// Groups of rows, each given by a condition the user types on a line of its
// own; a data row belongs to every group whose condition is true there. Anova
// and the Kruskal-Wallis test ask for a number of groups, lettered A, B, C,
// ... in the order typed; Ttest, Wilcoxon and Kolmogorov for a first and a
// second group.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr/sheet_expression.h"

struct quorbian_state;
class rank_table;

/// The number of groups a command accepts: each needs a letter, and one
/// group leaves nothing to compare.
constexpr int fewest_groups = 2, most_groups = 26;

struct group_condition {
  std::unique_ptr<sheet_expression> condition;  // compiled from the whole line typed
  std::string title;  // the first 120 characters of it, upper case, always ending in a line end
};

/// The column the groups are compared on, named by `word`, or when that is
/// empty by the first word of a line read after `prompt`. False after error
/// 6 (not a column) with the word.
bool dependent_column(quorbian_state& st, std::string word, const char* prompt, int& column);

/// Reads the line after a prompt the caller has printed and compiles it
/// whole into the group's condition (with current_row 0). False after an
/// error report: memory short (error 9) or a condition that does not
/// compile (the evaluator's report).
bool read_group_condition(quorbian_state& st, group_condition& group);

/// Asks "Input number of groups:   " and then "Enter condition for group
/// %c:    " for each group, compiling each whole line. False after an
/// error report: no number on the line (error 2 with the line), a number
/// outside 2..26 (error 8, before anything is allocated or asked), memory
/// short (error 9), or a condition that does not compile (the evaluator's
/// report).
bool read_group_conditions(quorbian_state& st, std::vector<group_condition>& groups);

/// The groups whose condition is true for the data row current_row, one
/// bit each (group A is bit 0).
uint32_t group_membership(std::vector<group_condition>& groups);

/// Prompts "Enter condition for first group:   " and then for the second,
/// reads both conditions, and adds the column's value of every row whose
/// flag is set to each group whose condition holds (so a row that meets both
/// is in both), as items of `table` (made for two groups and twice the rows),
/// counting them in `counts`; then sorts and ranks the table. False after an
/// error report: a condition that does not compile, a value that is not a
/// number, an empty group, or memory short.
bool rank_two_groups(quorbian_state& st, int column, rank_table& table, group_condition (&groups)[2],
                     int (&counts)[2]);
