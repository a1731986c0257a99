// The kit's font: one 8 x 14 bitmap for each printable character (32 to
// 126), drawn for this program. Letters sit on row 10 (counted from the top),
// capitals and ascenders reach row 2, small letters row 4, descenders row 13;
// column 7 is left blank for the space between characters.
#pragma once

#include <cstdint>

constexpr int fg_font_width = 8;
constexpr int fg_font_height = 14;
constexpr int fg_font_first = 32;  // the printable characters
constexpr int fg_font_last = 126;

struct fg_glyph {
  uint8_t rows[fg_font_height];  // from the top; bit 7 is the leftmost column
};

/// The bitmap of a character; a hollow box for any byte that is not a
/// printable character.
const fg_glyph& fg_font_glyph(unsigned char c);
