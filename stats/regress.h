// Regress: the least-squares line of one column on another, the correlation
// coefficient with its significance, confidence limits for r and for the
// gradient, predicted values into a third column, and a scatter graph file.
#pragma once

#include <string_view>

struct quorbian_state;

/// "Regress [G] [col col [col]]". Uses every row whose flag is set (no row
/// condition). Returns 1, or 0 after an error report: no data rows, a word
/// that is no column, a value missing or infinite (value_check.h), fewer
/// than three rows in use, a column that does not vary, or a graph file that
/// cannot be created.
int regress_command(quorbian_state& st, std::string_view rest);
