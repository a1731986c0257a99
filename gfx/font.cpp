// The font's bitmaps are read, at compile time, from the picture in
// font_art.inc; a malformed picture stops the build.

#include "gfx/font.h"

#include <array>
#include <string_view>

namespace {

constexpr std::string_view font_art =
#include "gfx/font_art.inc"
    ;

constexpr int glyph_count = fg_font_last - fg_font_first + 1;

struct parsed_font {
  std::array<fg_glyph, glyph_count> glyphs{};
  std::array<bool, glyph_count> defined{};
  bool ok = true;
};

constexpr std::string_view next_line(std::string_view& text) {
  size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  return line;
}

// Bands separated by blank lines: a line naming the characters, then the 14
// rows of their dots.
constexpr parsed_font parse_font(std::string_view text) {
  parsed_font f;
  while (!text.empty()) {
    std::string_view names = next_line(text);
    if (names.empty()) continue;
    std::string_view rows[fg_font_height];
    for (auto& r : rows) r = next_line(text);
    size_t count = (rows[0].size() + 1) / 9;
    for (size_t k = 0; k < count; ++k) {
      char c = 9 * k < names.size() ? names[9 * k] : ' ';
      int index = static_cast<unsigned char>(c) - fg_font_first;
      if (index < 0 || index >= glyph_count || f.defined[index]) return f.ok = false, f;
      f.defined[index] = true;
      for (int r = 0; r < fg_font_height; ++r) {
        if (rows[r].size() != count * 9 - 1) return f.ok = false, f;
        uint8_t bits = 0;
        for (int col = 0; col < fg_font_width; ++col) {
          char dot = rows[r][9 * k + col];
          if (dot != '#' && dot != '.') return f.ok = false, f;
          if (dot == '#') bits |= static_cast<uint8_t>(0x80 >> col);
        }
        f.glyphs[index].rows[r] = bits;
      }
    }
  }
  for (bool d : f.defined) f.ok = f.ok && d;
  return f;
}

constexpr parsed_font font = parse_font(font_art);
static_assert(font.ok, "font_art.inc must draw every printable character once, 8 x 14");

constexpr fg_glyph unknown_glyph = {{0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0, 0, 0}};

}  // namespace

const fg_glyph& fg_font_glyph(unsigned char c) {
  if (c < fg_font_first || c > fg_font_last) return unknown_glyph;
  return font.glyphs[c - fg_font_first];
}
