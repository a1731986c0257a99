#include "plot/chart.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/marks.h"
#include "plot/plot_test_util.h"

namespace {

const char* bare = "KEY:OFF\nXAXIS:OFF\nYAXIS:OFF\nXTICKS:OFF\nYTICKS:OFF\nXTITLES:OFF\nMAINXTITLE:OFF\nYTITLE:OFF\n";

bool pattern_bit(int pattern, int x, int y) { return fg_shading_patterns[pattern][x % 8] & (0x80 >> (y % 8)); }

}  // namespace

TEST(Chart, StyleNumbersPickShadingMarkerAndLine) {
  struct {
    int n, line;
  } cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {10, 8}, {11, 1}, {18, 8}, {19, 1}};
  for (const auto& c : cases) EXPECT_EQ(c.line, line_style(c.n)) << c.n;
  plot_fixture f;
  EXPECT_EQ(7, style_number(f.st, 7));
  f.st.tables.shade = 2;
  EXPECT_EQ(2, style_number(f.st, 7));
}

TEST(Chart, BarsShowTheEightPatternsThenRepeat) {
  // Nine columns of one row: style numbers 3 to 11, the ninth like the first.
  std::string graph = std::string(bare) + "TITLEG:\n";
  for (int c = 0; c < 9; ++c) graph += "TITLEG:c\n";
  graph += "10,10,10,10,10,10,10,10,10\nMAXY:20\n";
  for (int shade : {0, 1, 2}) {
    plot_fixture f;
    f.draw(graph + "SHADE:" + std::to_string(shade) + "\n");
    for (int c = 0; c < 9; ++c) {
      const pixel_point lo = f.at(c + 0.5f, 0), hi = f.at(c + 1.5f, 10);
      // Outline: every shading draws it.
      EXPECT_TRUE(f.ink(lo.x, lo.y) && f.ink(hi.x, hi.y) && f.ink(lo.x, hi.y) && f.ink(hi.x, lo.y)) << c;
      for (int y = lo.y + 1; y < hi.y; ++y)
        for (int x = lo.x + 1; x < hi.x; ++x) {
          const bool want = shade == 1 ? false : shade == 2 ? true : pattern_bit(c % 8, x, y);
          ASSERT_EQ(want, f.ink(x, y)) << "shade " << shade << " column " << c << " at " << x << "," << y;
        }
    }
  }
}

TEST(Chart, NegativeBarsHangFromTheZeroLineAndAreClipped) {
  plot_fixture f;
  f.draw(std::string(bare) + "SHADE:2\nTITLEG:\nTITLEG:a\nTITLEG:b\n-20,30\nMINY:-10\n");
  const pixel_point zero = f.at(1, 0), low = f.at(1, -10), high = f.at(2, 30);
  EXPECT_TRUE(f.ink(zero.x, zero.y - 1));
  EXPECT_TRUE(f.ink(low.x, low.y));
  EXPECT_EQ(44, low.y);
  EXPECT_FALSE(f.ink(low.x, low.y - 1));  // clipped to the plot area, not reaching -20
  EXPECT_TRUE(f.ink(high.x, high.y - 1));
  EXPECT_FALSE(f.ink(high.x, zero.y - 2));  // the positive bar starts at zero
}

TEST(Chart, EachStyleNumberHasItsMarker) {
  struct {
    int n;
    fg_marker marker;
  } cases[] = {
      {1, FG_MARKER_DOT},          {2, FG_MARKER_PLUS},           {3, FG_MARKER_PLUS},
      {4, FG_MARKER_CROSS},        {5, FG_MARKER_SQUARE},         {6, FG_MARKER_DIAMOND},
      {7, FG_MARKER_TRIANGLE_DOWN}, {8, FG_MARKER_TRIANGLE_UP},    {9, FG_MARKER_ELLIPSE},
      {10, FG_MARKER_BOTH_TRIANGLES},
  };
  for (const auto& c : cases) {
    plot_fixture f;
    f.draw(std::string(bare) + "PARMS:S\nTITLEG:\nTITLEG:x\nTITLEG:y\n5,5\nMAXX:10\nMAXY:10\nSHADE:" +
           std::to_string(c.n) + "\n");
    const pixel_point p = f.at(5, 5);
    ram_display want;
    fg_draw_marker(want, want.ink(), c.marker, p.x, p.y, want.display_box);
    const fg_box around{p.x - 10, p.y - 10, p.x + 10, p.y + 10};
    EXPECT_EQ(picture(want, around), f.look(around)) << "style " << c.n;
    EXPECT_EQ(count_dots(want, want.display_box), count_dots(f.st.display, f.st.display.display_box)) << c.n;
  }
}

TEST(Chart, LinesInTheirDashStyle) {
  for (int shade : {1, 3, 4, 10}) {
    plot_fixture f;
    f.draw(std::string(bare) + "PARMS:L\nTITLEG:\nTITLEG:x\nTITLEG:y\n2,5\n8,5\nMAXX:10\nMAXY:10\nSHADE:" +
           std::to_string(shade) + "\n");
    const pixel_point a = f.at(2, 5), b = f.at(8, 5);
    const uint16_t mask = fg_line_styles[line_style(shade)];
    int gaps = 0;
    for (int x = a.x; x <= b.x; ++x) {
      const bool want = mask & (0x8000u >> ((x - a.x) % 16));
      gaps += !want;
      ASSERT_EQ(want, f.ink(x, a.y)) << "shade " << shade << " at " << x;
    }
    EXPECT_EQ(shade >= 3, gaps > 0) << shade;
  }
}

TEST(Chart, LineGraphBrokenByOmitBridgedOverMissing) {
  struct {
    const char* ys;
    bool drawn[3];  // near the midpoints of 1-2, 2-3 and 3-4
  } cases[] = {
      {"1,OMIT,3,4", {false, false, true}},
      {"1,,3,4", {true, true, true}},  // the missing value makes no point: 1 joins 3
      {"1,2,3,OMIT", {true, true, false}},
  };
  for (const auto& c : cases) {
    std::string rows, ys = c.ys;
    for (int x = 1; x <= 4; ++x) {
      size_t comma = ys.find(',');
      rows += std::to_string(x) + "," + ys.substr(0, comma) + "\n";
      ys = comma == std::string::npos ? "" : ys.substr(comma + 1);
    }
    plot_fixture f;
    f.draw(std::string(bare) + "PARMS:L\nSHADE:1\nTITLEG:\nTITLEG:x\nTITLEG:y\n" + rows + "MAXX:5\nMAXY:5\n");
    for (int i = 0; i < 3; ++i) {
      const float mid = 1.5f + static_cast<float>(i);
      const pixel_point p = f.at(mid, mid);
      EXPECT_EQ(c.drawn[i], count_dots(f.st.display, {p.x, p.y - 2, p.x, p.y + 2}) > 0) << c.ys << " at " << mid;
    }
  }
}

TEST(Chart, ThreeDimensionalBarFaces) {
  plot_fixture f;
  f.draw(std::string(bare) + "THREED:ON\nSHADE:1\nTITLEG:\nTITLEG:a\n5\nMAXX:40\nMAXY:100\n");
  // The bar runs from x 0.5 to 1.5 and y 0 to 5 (pixels 67 to 82, 44 to
  // 57); its top face is one character (8) deep to the right and half a
  // character (7) upwards, its side face filled.
  EXPECT_EQ(rows({
                ".............................",
                ".............................",
                "...........################..",
                "..........#..............##..",
                ".........#..............###..",
                ".......##.............#####..",
                "......#..............######..",
                ".....#..............#######..",
                "....#..............########..",
                "...########################..",
                "...#..............#########..",
                "...#..............#########..",
                "...#..............#########..",
                "...#..............#########..",
                "...#..............#########..",
                "...#..............#########..",
                "...#..............########...",
                "...#..............#######....",
                "...#..............######.....",
                "...#..............####.......",
                "...#..............###........",
                "...#..............##.........",
                "...################..........",
                ".............................",
                ".............................",
            }),
            f.look({64, 42, 92, 66}));

  // A bar too low to close its side face gets no fill: nothing runs loose.
  plot_fixture g;
  g.draw(std::string(bare) + "THREED:ON\nSHADE:1\nTITLEG:\nTITLEG:a\nTITLEG:b\n0,0.3\nMAXX:40\nMAXY:100\n");
  EXPECT_LT(count_dots(g.st.display, g.st.display.display_box), 200);
}
