#include "graphfile/graph_format.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "graphfile/graph_file.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// The C locale, so that "1.5" reads the same whatever LC_NUMERIC says.
locale_t c_locale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return loc;
}

/// Switches LC_NUMERIC of this thread to "C" while it lives.
class c_numeric_scope {
 public:
  c_numeric_scope() : old_(c_locale() ? uselocale(c_locale()) : locale_t(0)) {}
  ~c_numeric_scope() {
    if (old_) uselocale(old_);
  }

 private:
  locale_t old_;
};

}  // namespace

size_t scan_real(std::string_view s, float& value) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && is_digit(s[j])) {
      while (j < s.size() && is_digit(s[j])) ++j;
      i = j;
    }
  }
  std::string text(s.substr(0, i));
  locale_t loc = c_locale();
  value = loc ? strtof_l(text.c_str(), nullptr, loc) : std::strtof(text.c_str(), nullptr);
  return i;
}

size_t scan_integer(std::string_view s, long& value) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  size_t first = i;
  long v = 0;
  while (i < s.size() && is_digit(s[i])) {
    v = v * 10 + (s[i] - '0');
    if (v > 1000000000L) v = 1000000000L;
    ++i;
  }
  if (i == first) return 0;
  value = negative ? -v : v;
  return i;
}

bool to_single(double value, float& out) {
  if (!(std::fabs(value) <= double(FLT_MAX))) return false;
  out = float(value);
  return true;
}

void append_graph_value(std::string& out, float value) {
  if (value == value_missing) return;
  if (value == value_omitted) {
    out += "OMIT";
    return;
  }
  out += format_graph("%f", double(value));
}

void append_graph_text(std::string& out, std::string_view text) {
  for (char c : text) out += c == '\\' || c == '\n' || c == '\r' ? ' ' : c;
}

std::string format_graph(const char* format, ...) {
  c_numeric_scope numeric;
  char small[128];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return std::string();
  if (size_t(n) < sizeof small) return std::string(small, size_t(n));
  std::string out(size_t(n), '\0');
  va_start(args, format);
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}
