#include "session.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <vector>

// ORDER ERR
const char* const error_table[ERROR_CODE_COUNT] = {
    "syntax error",
    "missing )",
    "blank line",
    "unknown command",
    "bad data format",
    "could not open file",
    "not a column",
    "ran out of stack memory",
    "bad value",
    "out of heap memory",
    "missing value",
    "mathematical error in",
    "command files nested too deep",
    "no data rows",
    "bad command line switch",
    "disk error",
    "NR error",
};

static std::string vformat(const char* format, va_list args) {
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, n);
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), format, args);
  return std::string(big.data(), n);
}

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  return text;
}

// The text cut at print_limit characters, formatted on the stack.
namespace {
struct printed {
  char text[print_limit + 1];
  size_t size;
  printed(const char* format, va_list args) {
    int n = std::vsnprintf(text, sizeof text, format, args);
    size = n < 0 ? 0 : std::min(static_cast<size_t>(n), print_limit);
  }
  std::string_view view() const { return std::string_view(text, size); }
};
}  // namespace

void out_print(session& s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  printed p(format, args);
  va_end(args);
  s.io->out_text(p.view());
}

void cmd_print(session& s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  printed p(format, args);
  va_end(args);
  s.io->cmd_text(p.view());
}

int report_error(session& s, int code, std::string_view detail) {
  if (code < 0 || code >= ERROR_CODE_COUNT) code = ERR_SYNTAX;
  cmd_print(s, "Error: %s %.*s", error_table[code], static_cast<int>(detail.size()), detail.data());
  s.io->beep();
  s.error_flag = code + 1;
  s.errors_reported++;
  return 0;
}

bool read_line(session& s, std::string& line) {
  line.clear();
  return s.io->read_line(line);
}

int wait_key(session& s) { return s.io->wait_key(); }

bool input_is_keyboard(session& s) { return s.io->input_is_keyboard(); }

void draw_screen(session& s) { s.io->draw_screen(); }

void show_graph(session& s, const std::string& file) {
  if (!s.io->input_is_keyboard()) return;
  cmd_print(s, "\nPress any key to view graph");
  s.io->wait_key();
  s.io->run_graph_program(file);
}

bool check_graph_write(session& s, std::FILE* file) {
  if (file && !std::ferror(file)) return true;
  report_error(s, ERR_DISK, "writing GRAPH file");
  return false;
}

std::string strip_blanks(std::string_view source) {
  std::string out;
  out.reserve(source.size());
  for (char c : source)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}
