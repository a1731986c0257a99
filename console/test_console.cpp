#include "console/test_console.h"

int test_console::read_key() {
  if (keys.empty()) return key_end_of_input;
  int k = keys.front();
  keys.pop_front();
  return k;
}

void test_console::type(std::string_view text) {
  for (char c : text) keys.push_back(key_of_char(static_cast<uint8_t>(c)));
}

int test_line_console::read_key() {
  std::string line;
  bool cut = false;
  if (read_text_line(line, 1000, cut) != line_status::ok) return key_end_of_input;
  return line.empty() ? key_enter : key_of_char(static_cast<uint8_t>(line[0]));
}

line_status test_line_console::read_text_line(std::string& line, size_t limit, bool& cut) {
  if (lines.empty()) return line_status::end_of_input;
  line = lines.front();
  lines.pop_front();
  cut = line.size() > limit;
  if (cut) line.resize(limit);
  return line_status::ok;
}
