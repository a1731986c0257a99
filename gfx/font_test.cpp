#include "gfx/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int top_row(const fg_glyph& g) {
  for (int r = 0; r < fg_font_height; ++r)
    if (g.rows[r]) return r;
  return -1;
}

int bottom_row(const fg_glyph& g) {
  for (int r = fg_font_height - 1; r >= 0; --r)
    if (g.rows[r]) return r;
  return -1;
}

bool same(const fg_glyph& a, const fg_glyph& b) { return std::memcmp(a.rows, b.rows, sizeof a.rows) == 0; }

}  // namespace

TEST(Font, EveryPrintableCharacterHasItsOwnBitmap) {
  EXPECT_EQ(-1, top_row(fg_font_glyph(' ')));
  for (int c = fg_font_first + 1; c <= fg_font_last; ++c) {
    const fg_glyph& g = fg_font_glyph(static_cast<unsigned char>(c));
    EXPECT_NE(-1, top_row(g)) << static_cast<char>(c);
    EXPECT_EQ(0, g.rows[0]) << static_cast<char>(c);  // the gap above each text line
    int last_column = 0;
    for (auto r : g.rows) last_column |= r & 1;
    if (c != '_') {
      EXPECT_EQ(0, last_column) << static_cast<char>(c) << " reaches the column between characters";
    }
    for (int o = fg_font_first; o < c; ++o)
      EXPECT_FALSE(same(g, fg_font_glyph(static_cast<unsigned char>(o))))
          << static_cast<char>(c) << " looks like " << static_cast<char>(o);
  }
}

TEST(Font, LettersShareTheirLines) {
  struct {
    const char* chars;
    int top, bottom;
  } groups[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 2, 10},  // capitals and figures
      {"bdhkl", 2, 10},                                 // ascenders
      {"acemnorsuvwxz", 4, 10},                         // small letters
      {"gpqy", 4, 13},                                  // descenders
  };
  for (auto& g : groups)
    for (const char* p = g.chars; *p; ++p) {
      const fg_glyph& glyph = fg_font_glyph(static_cast<unsigned char>(*p));
      EXPECT_EQ(g.top, top_row(glyph)) << *p;
      EXPECT_EQ(g.bottom, bottom_row(glyph)) << *p;
    }
}

TEST(Font, OtherBytesShowOneBox) {
  const fg_glyph& box = fg_font_glyph(0);
  for (int c : {1, 9, 31, 127, 128, 200, 255}) EXPECT_TRUE(same(box, fg_font_glyph(static_cast<unsigned char>(c)))) << c;
  for (int c = fg_font_first; c <= fg_font_last; ++c) EXPECT_FALSE(same(box, fg_font_glyph(static_cast<unsigned char>(c)))) << c;
  EXPECT_EQ(2, top_row(box));
  EXPECT_EQ(10, bottom_row(box));
}
