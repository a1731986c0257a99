// The row condition: the "if" clause of a command (or the condition of the
// last Narrow or Widen), compiled once and asked of every data row.
#pragma once

#include <string_view>

struct quorbian_state;

/// When the first word of `args` is IF (any case): the upper-cased text after
/// the F of IF becomes the row condition, current_row is set to 0 and the
/// condition is compiled. True when that succeeded. False when there is no IF
/// clause (the condition is left empty) or it does not compile (the condition
/// is emptied, the evaluator has reported the error, error_flag is 1).
bool parse_if_clause(quorbian_state& st, std::string_view args);

/// For data row current_row: false when its flag is zero; else true when
/// there is no row condition; else whether the condition is non-zero there.
bool row_selected(quorbian_state& st);

/// Empties the row condition and releases its compiled form (with any macro
/// references it holds). The prompt loop calls it before every command.
void clear_row_condition(quorbian_state& st);
