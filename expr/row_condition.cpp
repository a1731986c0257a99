#include "row_condition.h"

#include <cctype>

#include "expr/quorbian_state.h"

bool parse_if_clause(quorbian_state& st, std::string_view args) {
  st.row_condition.clear();
  size_t start = 0;
  while (start < args.size() && std::isspace(static_cast<unsigned char>(args[start]))) ++start;
  size_t stop = start;
  while (stop < args.size() && !std::isspace(static_cast<unsigned char>(args[stop]))) ++stop;
  std::string_view word = args.substr(start, stop - start);
  if (word.size() != 2 || std::toupper(static_cast<unsigned char>(word[0])) != 'I' ||
      std::toupper(static_cast<unsigned char>(word[1])) != 'F')
    return false;
  st.row_condition = args.substr(start + 2);  // everything after the F of IF
  st.sheet.current_row = 0;
  if (!st.row_condition_expression.compile(st.row_condition)) {  // upper-cases it
    st.row_condition.clear();
    st.row_condition_expression.release();
    st.error_flag = 1;
    return false;
  }
  return true;
}

bool row_selected(quorbian_state& st) {
  if (!st.sheet.row_valid(st.sheet.current_row)) return false;
  if (st.row_condition.empty()) return true;
  return expr_true(st.row_condition_expression.evaluate());
}

void clear_row_condition(quorbian_state& st) {
  st.row_condition.clear();
  st.row_condition_expression.release();
}
