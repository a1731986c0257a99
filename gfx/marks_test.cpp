/*
 * Checks the shading patterns and marker shapes of marks.h by drawing them on a fresh RAM display
 * and comparing the result with expected row pictures. Dot counts over the whole display box then
 * show that nothing landed outside the drawn box or the clip box. Each case starts from its own
 * ram_display, so no dots carry over from one case to the next.
 */
#include "gfx/marks.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/test_picture.h"

namespace {
// A clip box far larger than the display, so that in these cases only the box and the display's
// edges limit the drawing.
const fg_box everywhere{-100000, -100000, 100000, 100000};
}

TEST(Patterns, TheEightShadingsOnTheScreen) {
  // Pixel (x, y) of the 8 x 8 box at the origin; the picture's top row is y = 7.
  const std::string expected[fg_pattern_count] = {
      rows({"#..##..#", "##..##..", ".##..##.", "..##..##", "#..##..#", "##..##..", ".##..##.", "..##..##"}),
      rows({"#...#...", "##..##..", ".#...#..", "........", "#...#...", "##..##..", ".#...#..", "........"}),
      rows({"#..##..#", "..##..##", ".##..##.", "##..##..", "#..##..#", "..##..##", ".##..##.", "##..##.."}),
      rows({"########", "########", "........", "........", "########", "########", "........", "........"}),
      rows({"........", "........", "........", "........", "########", "########", "########", "########"}),
      rows({"########", "########", "..##..##", "..##..##", "########", "########", "..##..##", "..##..##"}),
      rows({".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."}),
      rows({"##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##.."}),
  };
  for (int p = 0; p < fg_pattern_count; ++p) {
    ram_display d;
    fg_fill_pattern(d, d.ink(), FG_MODE_SET, p, {0, 0, 7, 7}, everywhere);
    EXPECT_EQ(expected[p], picture(d, {0, 0, 7, 7})) << "pattern " << p;

    // Anywhere on the screen a pattern lines up with the pixel grid, and it
    // stays inside its box and the clip box.
    ram_display e;
    // The box (3, 5) to (40, 30) is clipped at x = 20, so dots may lie only in x 3 to 20 and y 5
    // to 30. The scan reaches x 50 and y 40 so that the cut edges are checked too.
    fg_fill_pattern(e, e.ink(), FG_MODE_SET, p, {3, 5, 40, 30}, {0, 0, 20, 347});
    for (int y = 0; y <= 40; ++y)
      for (int x = 0; x <= 50; ++x) {
        bool inside = x >= 3 && x <= 20 && y >= 5 && y <= 30;
        // Each picture row takes nine characters, and the top row stands for y mod 8 = 7. So pixel
        // (10, 13) is read at (7 - 5) * 9 + 2 = 20.
        bool want = inside && expected[p][(7 - y % 8) * 9 + x % 8] == '#';
        ASSERT_EQ(want, fg_read_dot(e, x, y) == 1) << "pattern " << p << " at " << x << "," << y;
      }
  }
  // Pattern numbers outside 0 to 7 must leave the display blank.
  ram_display d;
  fg_fill_pattern(d, d.ink(), FG_MODE_SET, 8, {0, 0, 7, 7}, everywhere);
  fg_fill_pattern(d, d.ink(), FG_MODE_SET, -1, {0, 0, 7, 7}, everywhere);
  EXPECT_EQ(0, count_dots(d, d.display_box));
}

// With cw = 8 and ch = 14, the plus runs from x 18 to 22 on row 20, and from y 17 to 24 on column
// 20, as its picture shows.
TEST(Markers, EachShapeOnItsPoint) {
  // Drawn on (20, 20) with the 8 x 14 character cell; pictures of the box
  // (16, 16) to (24, 24), top row first, the point in the middle.
  struct {
    fg_marker marker;
    std::string picture;
  } cases[] = {
      {FG_MARKER_DOT, rows({".........", ".........", ".........", "....##...", "....##...", ".........",
                            ".........", ".........", "........."})},
      {FG_MARKER_PLUS, rows({"....#....", "....#....", "....#....", "....#....", "..#####..", "....#....",
                             "....#....", "....#....", "........."})},
      {FG_MARKER_CROSS, rows({"..#...#..", "...#.#...", "...#.#...", "....#....", "....#....", "...#.#...",
                              "...#.#...", "..#...#..", "........."})},
      {FG_MARKER_SQUARE, rows({".........", "..#####..", "..#...#..", "..#...#..", "..#...#..", "..#...#..",
                               "..#...#..", "..#####..", "........."})},
      {FG_MARKER_DIAMOND, rows({".........", "....#....", "...#.#...", "..#...#..", ".#.....#.", "..#...#..",
                                "...#.#...", "....#....", "........."})},
      {FG_MARKER_TRIANGLE_DOWN, rows({".........", ".#######.", ".#.....#.", "..#...#..", "..#...#..",
                                      "...#.#...", "...#.#...", "....#....", "........."})},
      {FG_MARKER_TRIANGLE_UP, rows({".........", "....#....", "...#.#...", "...#.#...", "..#...#..",
                                    "..#...#..", ".#.....#.", ".#######.", "........."})},
      {FG_MARKER_BOTH_TRIANGLES, rows({".........", ".#######.", ".#.#.#.#.", "..##.##..", "..#...#..",
                                       "..##.##..", ".#.#.#.#.", ".#######.", "........."})},
      {FG_MARKER_ELLIPSE, rows({".........", "..#####..", ".#.....#.", "#.......#", "#.......#", "#.......#",
                                ".#.....#.", "..#####..", "........."})},
  };
  for (auto& c : cases) {
    ram_display d;
    fg_draw_marker(d, d.ink(), c.marker, 20, 20, everywhere);
    EXPECT_EQ(c.picture, picture(d, {16, 16, 24, 24})) << "marker " << c.marker;
    // Equal counts mean that no dot of the marker lies outside the 9 x 9 box.
    EXPECT_EQ(count_dots(d, {16, 16, 24, 24}), count_dots(d, d.display_box)) << "marker " << c.marker;
  }
}

TEST(Markers, NothingOutsideTheClipBox) {
  const fg_box frame{20, 0, 719, 19};
  // FG_MARKER_DOT is the last shape, so the loop covers all nine.
  for (int m = 0; m <= FG_MARKER_DOT; ++m) {
    ram_display d;
    // On the frame's corner (20, 19), part of each marker falls outside the frame and must be cut
    // off, while some of its dots stay inside.
    fg_draw_marker(d, d.ink(), static_cast<fg_marker>(m), 20, 19, frame);   // on the frame's corner
    fg_draw_marker(d, d.ink(), static_cast<fg_marker>(m), -3, 400, frame);  // far outside
    // Coordinates at the limits of int must still put no dot anywhere on the display.
    fg_draw_marker(d, d.ink(), static_cast<fg_marker>(m), 2147483647, -2147483647 - 1, frame);
    EXPECT_GT(count_dots(d, frame), 0) << "marker " << m;
    // Every dot drawn lies within the frame.
    EXPECT_EQ(count_dots(d, frame), count_dots(d, d.display_box)) << "marker " << m;
  }
}
