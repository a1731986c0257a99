// The groups of Anova and the Kruskal-Wallis test: each one a condition the
// user types, lettered A, B, C, ... in the order typed; a data row belongs
// to every group whose condition is true there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr/sheet_expression.h"

struct quorbian_state;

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
