// Column words a statistics command reads on the lines after it.
#pragma once

#include <string>
#include <vector>

struct quorbian_state;

/// Reads one line and keeps its first command_word_limit characters without
/// any blanks: a column word typed on a line of its own ("C 3" is C3).
std::string read_column_word(quorbian_state& st);

/// The column a one-column test is run on: the first of `words`, or when
/// there is none the word read after the prompt "Enter column to test:  ".
/// False after error 6 "not a column" with the word.
bool column_to_test(quorbian_state& st, const std::vector<std::string>& words, int& column);
