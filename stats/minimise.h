// Minimise: the values of chosen variables that minimise an expression
// summed over the worksheet's rows, or that fit an expression to a column
// by least squares.
#pragma once

#include <string_view>

struct quorbian_state;

/// "Minimise [expression]". Asks for the column to fit to (or NONE) with an
/// optional column for the predicted values, then for the variables to
/// iterate, and searches from their present values (stats/powell.h). The
/// report gives the iteration count, the minimum (for a fit: the residual
/// sum of squares) and the variables' final values, which follow the
/// results recorded before in VV (the counter is not reset). Returns 1, or 0
/// after an error report or a Ctrl-C; the variables keep the values the
/// search reached, and nothing is printed or recorded after the search
/// started.
int minimise_command(quorbian_state& st, std::string_view rest);
