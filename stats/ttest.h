// Ttest: the paired t test on the row-by-row differences of two columns, and
// the unpaired comparison of one column between two groups of rows given by
// conditions (Student's t with pooled variance, and a normal deviate that
// does not assume equal variances).
#pragma once

#include <string_view>

struct quorbian_state;

/// "Ttest [paired]". Paired when the first word is a leading part of PAIRED
/// and names no column; otherwise unpaired on the column named by the first
/// word (asked for when there is none), with the two group conditions asked
/// on the following lines. Returns 1, or 0 after an error report: no data
/// rows, a word that is no column, a condition that does not compile, a
/// value missing or infinite (value_check.h), fewer than two rows (in either
/// group), or values that do not vary.
int ttest_command(quorbian_state& st, std::string_view rest);
