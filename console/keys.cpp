#include "console/keys.h"

#include <cctype>
#include <cstring>

// Scan codes of the US layout, one keyboard row at a time; shifted characters
// share the code of their key.
namespace {
struct scan_row {
  int first_code;
  const char* plain;
  const char* shifted;
};
constexpr scan_row scan_rows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};
}  // namespace

int key_of_char(uint8_t ch) {
  switch (ch) {
    case '\r': case '\n': return key_enter;
    case 8: case 127: return key_backspace;
    case 9: return key_tab;
    case 27: return key_escape;
    case ' ': return 0x3920;
  }
  if (ch != 0) {
    for (const scan_row& row : scan_rows) {
      if (const char* p = std::strchr(row.plain, ch)) return (row.first_code + int(p - row.plain)) << 8 | ch;
      if (const char* p = std::strchr(row.shifted, ch)) return (row.first_code + int(p - row.shifted)) << 8 | ch;
    }
    if (ch < 32) {  // Ctrl+letter has the letter's scan code
      int letter = key_of_char(static_cast<uint8_t>('a' + ch - 1));
      return (letter & 0xFF00) | ch;
    }
  }
  return ch;
}
