#include "stats/command_input.h"

#include "expr/quorbian_state.h"
#include "stats/command_args.h"

std::string read_column_word(quorbian_state& st) {
  std::string line;
  read_line(st, line);
  return strip_blanks(std::string_view(line).substr(0, command_word_limit));
}

bool column_to_test(quorbian_state& st, const std::vector<std::string>& words, int& column) {
  std::string word;
  if (words.empty()) {
    cmd_print(st, "Enter column to test:  ");
    word = read_column_word(st);
  } else {
    word = words[0];
  }
  return column_reference(st.sheet, word, column) || report_error(st, ERR_NOT_A_COLUMN, word);
}
