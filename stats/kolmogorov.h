// The Kolmogorov-Smirnov comparison of two groups of rows of one column: the
// largest difference D between their cumulative relative frequencies, the
// value where it first occurs, its asymptotic probability, and a graph file
// of both cumulative distributions.
#pragma once

#include <string_view>

struct quorbian_state;

/// "Kolmogorov [G] [col]": the groups are asked for as conditions on the
/// following lines; a row that meets both is in both. Uses the rows whose
/// flag is set and records nothing in VV. Returns 1, or 0 after an error
/// report: no data rows, a word that is no column, a condition that does not
/// compile, a value that is not a number, an empty group, memory short, or a
/// graph file that cannot be created or written (after the report).
int kolmogorov_command(quorbian_state& st, std::string_view rest);
