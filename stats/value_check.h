// The check every statistics command makes on the worksheet values it is
// about to use: a missing value (not-a-number, which is how an empty field of
// a data file is held) or an infinite one stops the command with one error
// naming the column and the row, before anything is printed or recorded.
// Only the cells a command reads are checked: a gap in a row that the row
// flags, an IF clause or the group conditions leave out, or in a column the
// command does not use, does not stop it.
#pragma once

#include <cmath>
#include <span>

#include "expr/quorbian_state.h"

/// Reports error 8 for the cell of data row `row` (counted from 0) in
/// `column`, " - C2 (Y) row 4 is missing" or " - C2 (Y) row 4 is infinite"
/// (the row as the user counts it), and returns false.
bool refuse_value(quorbian_state& st, int row, int column);

/// True when the cell holds a finite number; otherwise refuse_value.
inline bool usable_value(quorbian_state& st, int row, int column) {
  return std::isfinite(st.sheet.cell(row, column)) || refuse_value(st, row, column);
}

/// usable_value for each of the columns, in the order given, in every row
/// whose flag is set, row by row: the gap reported is the first in reading
/// order.
bool usable_rows(quorbian_state& st, std::span<const int> columns);
