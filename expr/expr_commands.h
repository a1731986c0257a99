// The commands that put expressions to work: Arithmetic (a calculator),
// Derive (a column or variable from a formula, or the standardised scores or
// ranks of a column) and Macro (define and list macros). Each handler gets
// the rest of the command line, asks for what is missing with cmd_print and
// read_line, and returns 1 when it completed, 0 after reporting a failure.
#pragma once

#include <string_view>

struct quorbian_state;

/// "Arithmetic [expression]": prints the expression and "Answer: %g"; with
/// no expression, asks for calculations until an empty line.
int arithmetic_command(quorbian_state& st, std::string_view rest);

/// "Derive [col [expression]]": evaluates the formula for every selected row
/// into the column, or once into a variable. "ZED col" stores the column's
/// standardised scores (population standard deviation), "RANK col" its
/// average ranks; both only into a column. A maths error stops a column at
/// the row where it happened, the rows before it keeping their new values.
int derive_command(quorbian_state& st, std::string_view rest);

/// "Macro [list or label expression]": LIST shows the macros; otherwise the
/// label and expression define a macro, replacing the first one whose name
/// is a leading part of the label.
int macro_command(quorbian_state& st, std::string_view rest);
