// Wilcoxon's rank tests on one column: the comparison of two groups of rows
// by the rank sum of the first (normal approximation, variance corrected for
// ties, no continuity correction), and the signed rank test of paired
// differences (continuity correction 0.5).
#pragma once

#include <string_view>

struct quorbian_state;

/// "Wilcoxon [S] [col]". A first word that is a leading part of SIGNED and
/// names no column selects the signed test; otherwise the two groups are
/// asked for as conditions on the following lines. Uses the rows whose flag
/// is set. Returns 1, or 0 after an error report: no data rows, a word that
/// is no column, a condition that does not compile, a value that is not a
/// number, an empty group, values that are all equal (two groups) or all 0
/// (signed), or memory short.
int wilcoxon_command(quorbian_state& st, std::string_view rest);
