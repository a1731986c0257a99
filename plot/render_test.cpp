#include "plot/render.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "gfx/marks.h"
#include "plot/chart.h"
#include "plot/plot_test_util.h"

namespace {

// Graph files without axes, titles or key, for looking at the data alone.
const char* bare = "KEY:OFF\nXAXIS:OFF\nYAXIS:OFF\nXTICKS:OFF\nYTICKS:OFF\nXTITLES:OFF\nMAINXTITLE:OFF\nYTITLE:OFF\n";

}  // namespace

TEST(Render, PlotAreaAndFrameOfTheRamDisplay) {
  plot_fixture f;
  EXPECT_EQ((fg_box{60, 44, 660, 304}), f.st.geometry.plot_area);
  EXPECT_EQ((fg_box{52, 30, 668, 318}), f.st.geometry.outer_frame);

  // The axes run from MINX to MAXX and MINY to MAXY: the left and bottom
  // edges of the plot area, one pixel past its right and top edges.
  f.draw("KEY:OFF\nXTICKS:OFF\nYTICKS:OFF\nXTITLES:OFF\nTITLEG:\nTITLEG:a\n5\nMAXY:10\n");
  for (int x = 60; x <= 661; ++x) ASSERT_TRUE(f.ink(x, 44)) << x;
  for (int y = 44; y <= 305; ++y) ASSERT_TRUE(f.ink(60, y)) << y;
  EXPECT_FALSE(f.ink(59, 44));
  EXPECT_FALSE(f.ink(662, 44));
  EXPECT_FALSE(f.ink(60, 306));

  // Lines are clipped to the outer frame.
  plot_fixture g;
  g.draw(std::string(bare) + "PARMS:L\nTITLEG:\nTITLEG:x\nTITLEG:y\n1,1\n2,100\nMAXY:10\nSHADE:1\n");
  EXPECT_GT(count_dots(g.st.display, {0, 318, 719, 318}), 0);
  EXPECT_EQ(0, count_dots(g.st.display, {0, 319, 719, 347}));
}

TEST(Render, XAxisAtMinYWhenZeroIsOutsideTheRange) {
  plot_fixture f;
  f.draw("KEY:OFF\nYAXIS:OFF\nXTITLES:OFF\nSHADE:1\nTITLEG:\nTITLEG:a\n20\n30\nMINY:10\nMAXY:50\n");
  const pixel_point at_min = f.at(0, 10);
  ASSERT_EQ(44, at_min.y);
  for (int x = 60; x <= 661; ++x) ASSERT_TRUE(f.ink(x, 44)) << x;
  // Ticks hang from it: (MAXY - MINY)/50 down, at every X step.
  for (int x : {f.at(0, 0).x, f.at(1, 0).x, f.at(2, 0).x}) {
    EXPECT_TRUE(f.ink(x, 39)) << x;
    EXPECT_FALSE(f.ink(x, 37)) << x;
  }
}

TEST(Render, ScaleNumbersDecimalsAndTicks) {
  struct {
    double step;
    int decimals;
  } cases[] = {{0.25, 2}, {0.1, 1}, {0.1f, 1}, {10, 0}, {1, 0}, {0.001, 3}, {0.125, 3}, {1.0 / 3, 5}};
  for (const auto& c : cases) EXPECT_EQ(c.decimals, scale_decimals(c.step)) << c.step;

  struct {
    double min, max, step;
    long count;
    double first, last;
  } tick_cases[] = {
      {0, 0.7f, 0.1f, 8, 0, 0.7},  {0.3f, 1, 0.1f, 8, 0.3, 1}, {-0.5, 0.5, 0.1f, 11, -0.5, 0.5},
      {1, 10, 0, 0, 0, 0},         {0, 1, -1, 0, 0, 0},       {0, 1, 1e-30, 0, 0, 0},
      {5, 50, 10, 5, 10, 50},
  };
  for (const auto& c : tick_cases) {
    tick_range t = ticks(c.min, c.max, c.step);
    EXPECT_EQ(c.count, t.count) << c.min << ".." << c.max << " by " << c.step;
    if (t.count == 0 || c.count == 0) continue;
    EXPECT_NEAR(c.first, t.at(0), 1e-6);
    EXPECT_NEAR(c.last, t.at(t.count - 1), 1e-6);
  }
  // Zero is written as 0, never as -0.
  tick_range t = ticks(-0.3, 0.3, 0.1f);
  EXPECT_EQ(0.0, t.at(3));
  EXPECT_FALSE(std::signbit(t.at(3)));
}

TEST(Render, TextIsClearedBehindAndClippedToTheDisplay) {
  plot_fixture f;
  fg_display& d = f.st.display;
  ram_display want;

  // The box behind the text is cleared; the text's own dots are drawn.
  fg_fill_box(d, d.drawing_color, FG_MODE_SET, d.display_box);
  text_at_pixel(f.st, 100, 100, 0, "Ab");
  fg_draw_text(want, want.ink(), FG_MODE_SET, 0, 100, 100, "Ab", want.display_box);
  EXPECT_EQ(picture(want, {100, 100, 115, 113}), f.look({100, 100, 115, 113}));
  EXPECT_TRUE(f.ink(99, 100));
  EXPECT_TRUE(f.ink(116, 100));

  // Starting outside and reaching in: clipped. Wholly outside: nothing, not
  // even the clearing.
  plot_fixture g;
  fg_fill_box(g.st.display, g.st.display.drawing_color, FG_MODE_SET, {0, 200, 719, 347});
  const long before = count_dots(g.st.display, g.st.display.display_box);
  text_at_pixel(g.st, 720, 300, 0, "Outside");
  text_at_pixel(g.st, -57, 300, 0, "Outside");
  text_at_pixel(g.st, 100, 348, 0, "Outside");
  EXPECT_EQ(before, count_dots(g.st.display, g.st.display.display_box));

  plot_fixture h;
  ram_display h_want;
  text_at_pixel(h.st, 700, 10, 0, "Edge");
  fg_draw_text(h_want, h_want.ink(), FG_MODE_SET, 0, 700, 10, "Edge", h_want.display_box);
  EXPECT_EQ(picture(h_want, {690, 0, 719, 40}), h.look({690, 0, 719, 40}));
  EXPECT_GT(count_dots(h.st.display, {700, 10, 719, 23}), 0);

  // Rotations in degrees: 180 writes leftwards from the point, -90 downwards.
  struct {
    int degrees, quarter;
  } turns[] = {{0, 0}, {45, 0}, {90, 1}, {180, 2}, {270, 3}, {450, 1}, {-90, 3}, {-180, 2}};
  for (const auto& c : turns) {
    plot_fixture r;
    ram_display r_want;
    text_at_pixel(r.st, 360, 170, c.degrees, "Turn");
    fg_draw_text(r_want, r_want.ink(), FG_MODE_SET, c.quarter, 360, 170, "Turn", r_want.display_box);
    EXPECT_EQ(picture(r_want, {320, 130, 400, 210}), r.look({320, 130, 400, 210})) << c.degrees;
  }
}

TEST(Render, KeyPlacesAndSizes) {
  // Three column titles in GRC: 7 lines high; W = longest title + 6.
  const char* graph = "TITLEG:Stations\nTITLEG:North\nTITLEG:Harbour\nTITLEG:Hill farm\n1,2,3\n";
  struct {
    int keypos, column, row;
  } cases[] = {
      {1, 11, 14},  // against the left of the plot area, four columns in
      {2, 63, 14},  // against the right: 660/8 - 15 - 4 = 63.5
      {3, 11, 2},
      {4, 63, 2},
      {5, 37, 9},   // (0.6·60 + 0.4·660)/8, (0.3·44 + 0.7·304)/14 - 7
      {0, 10, 15},  // other values leave it where it was
  };
  for (const auto& c : cases) {
    plot_fixture f;
    if (c.keypos == 0) {
      std::string message;
      ASSERT_TRUE(read_graph_text(graph, f.st.tables, message));
      f.st.tables.keypos = 9;
      rebuild(f.st);
    } else {
      f.load(std::string(graph) + "KEYPOS:" + std::to_string(c.keypos) + "\n");
    }
    const menu_window& w = f.st.key.window;
    EXPECT_EQ(c.column, w.column) << c.keypos;
    EXPECT_EQ(c.row, w.row) << c.keypos;
    EXPECT_EQ(15, w.width);
    EXPECT_EQ(7, w.height);
    EXPECT_EQ(3, f.st.key.entries);
  }
  plot_fixture f;
  f.load(graph);
  EXPECT_EQ("    Stations\n    North\n\n    Harbour\n\n    Hill farm\n\n    ", f.st.key.text);
  EXPECT_EQ((fg_box{504, 196, 624, 294}), f.st.key.window.box);

  struct {
    const char* graph;
    const char* text;
    int width;
  } texts[] = {
      {"TITLEG:x\nTITLEG: a\nTITLEG:\n1,2\n", "    x\n    a\n\n     \n\n    ", 8},
      {"TITLEC:  Rows\nTITLEG:\nTITLEG:a\n1:first\n2\nDATATYPE:GCR\n", "    Rows\n    first\n\n     \n\n    ", 11},
      {"TITLEG:\nTITLEG:a\n1\nDATATYPE:GR\n", "No key ", 8},
      {"PARMS:S\nTITLEG:\nTITLEG:x\nTITLEG:y\n1,2\n", "No key ", 8},
      {"PARMS:S\nTITLEG:\nTITLEG:x\nTITLEG:y\nTITLEG:\n1,2,3\nDATATYPE:XY1,2\nDATATYPE:XY1,3\n",
       " \n    y v. x\n\n      v. x\n\n    ", 13},
  };
  for (const auto& c : texts) {
    plot_fixture g;
    g.load(c.graph);
    EXPECT_EQ(c.text, g.st.key.text) << c.graph;
    EXPECT_EQ(c.width, g.st.key.window.width) << c.graph;
  }
}

TEST(Render, KeySamplesShowEachEntrysStyle) {
  // A bar chart's key: a shaded box two characters wide per entry.
  plot_fixture f;
  f.draw("KEYPOS:1\nTITLEG:\nTITLEG:a\nTITLEG:b\n1,2\n");
  const fg_box& box = f.st.key.window.box;
  for (int i = 0; i < 2; ++i) {
    const int x = box.left + 8, y = box.top - 28 * (i + 1);
    for (int py = y + 1; py < y + 14; ++py)
      for (int px = x + 1; px < x + 16; ++px)
        ASSERT_EQ((fg_shading_patterns[i][px % 8] & (0x80 >> (py % 8))) != 0, f.ink(px, py)) << i;
    EXPECT_TRUE(f.ink(x, y));
    EXPECT_TRUE(f.ink(x + 16, y + 14));
  }
  // A line graph's key: a slanting stroke in the entry's line style.
  plot_fixture g;
  g.draw("PARMS:L\nSHADE:1\nKEYPOS:1\nTITLEG:\nTITLEG:a\nTITLEG:b\n1,2\nDATATYPE:GRC\n");
  const fg_box& gb = g.st.key.window.box;
  const int x = gb.left + 8, y = gb.top - 28;
  for (int i = 0; i <= 24; ++i) ASSERT_TRUE(g.ink(x + i, y - 7 + i)) << i;
}
