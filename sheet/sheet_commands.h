// The commands that shape and show the worksheet, and Data, which loads and
// saves it. Each handler takes the rest of its command line, asks for what
// the line does not give, reports failures with report_error and returns 1
// when the command completed, 0 when it failed.
#pragma once

#include <string_view>

#include "expr/quorbian_state.h"

int titles_command(quorbian_state& st, std::string_view rest);
int data_command(quorbian_state& st, std::string_view rest);
int list_command(quorbian_state& st, std::string_view rest);
int narrow_command(quorbian_state& st, std::string_view rest);
/// With an empty text: selects every row and prints the total (Data uses it).
int widen_command(quorbian_state& st, std::string_view rest);
/// With "c1": makes the first column (the data editor uses it).
int new_command(quorbian_state& st, std::string_view rest);
/// The detail of error 9 when New cannot insert a column.
constexpr const char* new_column_failure = " - cannot complete this operation.";
int label_command(quorbian_state& st, std::string_view rest);
int format_command(quorbian_state& st, std::string_view rest);
int delete_command(quorbian_state& st, std::string_view rest);
int sort_command(quorbian_state& st, std::string_view rest);
int limits_command(quorbian_state& st, std::string_view rest);
int copy_command(quorbian_state& st, std::string_view rest);

/// The longest line of a data file (without its line end) that Data reads
/// whole; the rest of a longer line is not read.
constexpr size_t data_line_limit = 4998;
/// The widest column a data file can hold.
constexpr int data_width_limit = 12;
