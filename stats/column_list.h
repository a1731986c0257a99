// What Multiple regression and Component analysis share in reading their
// arguments and checking their data: a count of columns, then that many
// column words, one on each line, and values that are numbers.
#pragma once

#include <string_view>
#include <vector>

class data_sheet;
struct quorbian_state;

/// How a computation on the decomposition ended.
enum class fit_outcome { done, no_memory, no_convergence };

/// True for done; otherwise reports no_memory as error 9 and no_convergence
/// as error 11 ("matrix decomposition - cannot complete this command") and
/// returns false.
bool fit_done(quorbian_state& st, fit_outcome outcome);

/// Reads the count from the line as " %d" reads it. Reports error 2 ("blank
/// line") with the line when it holds no number, and error 8 when the count is
/// below `lowest` or above the worksheet's column count. False after an error.
bool column_count_from(quorbian_state& st, std::string_view line, int lowest, int& k);

/// Prompts "Input %d columns (one on each line):\n" and reads k lines; the
/// first word of each must name a column (error 6 with the word, and no
/// further line is read). False after the error.
bool read_column_lines(quorbian_state& st, int k, std::vector<int>& columns);

/// Error 8 naming the first of the columns with a selected value that is not
/// a finite number (not a number, or infinite). False after the error.
bool finite_values(quorbian_state& st, const std::vector<int>& columns);

/// The number of selected rows.
int selected_rows(const data_sheet& sheet);

/// True when the column holds two different values in selected rows.
bool column_varies(const data_sheet& sheet, int column);
