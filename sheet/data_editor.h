// Edit: the worksheet as a spreadsheet on the results window. A row of
// column labels and up to 17 data rows (every row, selected or not), a cell
// cursor moved with the cursor keys, typing into cells and labels, appending
// rows and inserting columns, widening columns and adding decimals. The sheet
// is changed in place as each field is left; there is no undo, and Escape
// keeps what was typed.
//
// Each cell and label is edited as a form field: a fixed place on the screen
// and a field type of four operations (format, key filter, convert, store),
// with a check routine that may refuse the converted text.
#pragma once

#include <string_view>

#include "expr/quorbian_state.h"

/// The Edit command (its arguments are ignored). Draws on and reads keys from
/// st.con; without a screen (line mode, or no console) reports an error.
/// Returns 1 when the editor ran, 0 when it could not start.
int edit_command(quorbian_state& st, std::string_view rest);

