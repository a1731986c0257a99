// The kit's general routines, drawn on the RAM device.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/device.h"
#include "gfx/framebuffer.h"
#include "gfx/test_picture.h"

namespace {

// A clip box far larger than the 720 by 348 display, so only the display's own edges limit what is
// drawn.
const fg_box everywhere{-100000, -100000, 100000, 100000};

// Draws in colour 1; the defaults give a solid line in set mode with no clip but the display's.
void line(fg_display& d, int x1, int y1, int x2, int y2, int style = 0, const fg_box& clip = everywhere,
          int mode = FG_MODE_SET) {
  fg_draw_line(d, 1, mode, style, {x1, y1, x2, y2}, clip);
}

// Copies every bitmap row into one vector so two whole screens can be compared byte for byte; the
// display must be started, since the bitmap is used without a check.
std::vector<uint8_t> bytes_of(const fg_display& d) {
  const fg_bitmap* b = fg_display_bitmap(d);
  std::vector<uint8_t> v;
  for (int y = 0; y < b->height(); ++y) v.insert(v.end(), b->row(y), b->row(y) + b->row_bytes());
  return v;
}

}  // namespace

TEST(Line, ShallowAndSteepLinesAndAPoint) {
  ram_display d;
  line(d, 0, 0, 7, 3);
  // picture lists the top row first, so the first string is y = 3; the slope of 3/7 gives each row
  // two dots.
  EXPECT_EQ(rows({"......##",
                  "....##..",
                  "..##....",
                  "##......"}),
            picture(d, {0, 0, 7, 3}));
  ram_display e;
  // A steep line steps along y, one dot per row, so seven rows get seven dots.
  line(e, 2, 6, 0, 0);  // drawn from its top end
  EXPECT_EQ(rows({"..#",
                  "..#",
                  ".#.",
                  ".#.",
                  ".#.",
                  "#..",
                  "#.."}),
            picture(e, {0, 0, 2, 6}));
  ram_display f;
  line(f, 5, 5, 5, 5);
  // A line of zero length still draws its one point.
  EXPECT_EQ(1, count_dots(f, f.display_box));
  EXPECT_EQ(1, fg_read_dot(f, 5, 5));
}

TEST(Line, MirrorImagesAreMirroredInPixels) {
  ram_display d;
  // Both lines share the start (10, 10) and run 3 right or 3 left, so their dots must mirror about
  // x = 10, the shared dot drawn twice in set mode.
  line(d, 10, 10, 13, 16);
  line(d, 10, 10, 7, 16);
  EXPECT_EQ(rows({"#.....#",
                  "#.....#",
                  ".#...#.",
                  ".#...#.",
                  "..#.#..",
                  "..#.#..",
                  "...#..."}),
            picture(d, {7, 10, 13, 16}));
}

TEST(Line, DashStylesStepOncePerPixelAndKeepTheirPhaseWhenClipped) {
  ram_display d;
  line(d, 0, 0, 39, 0, 1);  // long dashes, 8 on and 8 off
  // In style 1 the dots at x = 0..7 are on and 8..15 are off, repeating, so x = 40 lies past the
  // line's end.
  EXPECT_EQ("########........########........########.\n", picture(d, {0, 0, 40, 0}));
  line(d, 0, 2, 39, 2, 3);  // dots, 1 on and 3 off
  EXPECT_EQ("#...#...#...#...#...\n", picture(d, {0, 2, 19, 2}));
  // Clipped at x = 4, the dashes stay where the whole line has them.
  line(d, 0, 4, 39, 4, 1, {4, 0, 100, 100});
  // The dash phase is counted from the line's start, not from the clip edge, so x = 4..7 finish
  // the first dash.
  EXPECT_EQ("....####........########........########.\n", picture(d, {0, 4, 40, 4}));
  // A steep line steps along y; leftwards lines start at their first end.
  line(d, 50, 0, 51, 19, 2);
  // The line has 20 dots, one per y step, and 12 of them are on; the dot at y = 4 is off in both
  // columns.
  EXPECT_EQ(12, count_dots(d, {50, 0, 51, 19}));
  EXPECT_EQ(1, fg_read_dot(d, 50, 0));
  EXPECT_EQ(0, fg_read_dot(d, 50, 4) | fg_read_dot(d, 51, 4));
  line(d, 99, 6, 60, 6, 1);
  // The leftward line starts its first dash at x = 99, so x = 99 down to 92 are on and x = 91
  // begins the gap.
  EXPECT_EQ(1, fg_read_dot(d, 99, 6));
  EXPECT_EQ(1, fg_read_dot(d, 92, 6));
  EXPECT_EQ(0, fg_read_dot(d, 91, 6));
  // A style out of range draws solid.
  line(d, 0, 8, 19, 8, 42);
  EXPECT_EQ(20, count_dots(d, {0, 8, 30, 8}));
}

TEST(Line, ClippedLinesKeepExactlyThePixelsOfTheWholeLine) {
  const fg_box clip{100, 50, 300, 200};
  // Each line is drawn once clipped to the box and once clipped only to the display. The list
  // includes ends at the int limits, which clipping arithmetic must handle without overflow.
  const fg_line lines[] = {
      {0, 0, 719, 347},        {719, 0, 0, 347},      {150, -40, 160, 400},    {-500, 120, 900, 121},
      {200, 120, 200, 1000},   {-1, 51, 1000, 51},    {99, 49, 301, 201},      {310, 10, 90, 240},
      {250, 100, 251, 100},    {100, 50, 100, 50},    {-7000, -3000, 6000, 9000},
      {-2000000000, -1000000000, 2000000000, 1000000001},
      {2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1},
      {0, 2147483647, 719, -2147483647 - 1},
  };
  for (const fg_line& l : lines) {
    ram_display clipped, whole;
    fg_draw_line(clipped, 1, FG_MODE_SET, 0, l, clip);
    fg_draw_line(whole, 1, FG_MODE_SET, 0, l, whole.display_box);
    // Inside the clip box the two pictures must match dot for dot, so clipping moves no pixel.
    EXPECT_EQ(picture(whole, clip), picture(clipped, clip)) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    // No dot of the clipped line falls outside the clip box.
    EXPECT_EQ(count_dots(clipped, clip), count_dots(clipped, clipped.display_box));
  }
}

TEST(Line, AHugeLineCrossesTheDisplayLikeAShortOne) {
  ram_display d;
  line(d, -2000000000, -2000000000, 2000000000, 2000000000, 0, d.display_box);
  // With slope 1 the line's dots are exactly (k, k) for k = 0..347, 348 dots. (348, 348) lies
  // above the top row.
  EXPECT_EQ(348, count_dots(d, d.display_box));
  for (int k : {0, 100, 347}) EXPECT_EQ(1, fg_read_dot(d, k, k)) << k;
  EXPECT_EQ(0, fg_read_dot(d, 348, 348));
}

TEST(Box, OutlineFillAndExclusiveOr) {
  ram_display d;
  // The corners are given in reverse and are put in order as left 1, bottom 1, right 5, top 4.
  fg_draw_box(d, 1, FG_MODE_SET, {5, 4, 1, 1}, everywhere);  // corners in any order
  EXPECT_EQ(rows({"......",
                  ".#####",
                  ".#...#",
                  ".#...#",
                  ".#####",
                  "......"}),
            picture(d, {0, 0, 5, 5}));
  ram_display c;
  fg_draw_box(c, 1, FG_MODE_SET, {1, 1, 5, 4}, {0, 0, 3, 9});  // clipped at x = 3
  EXPECT_EQ(rows({"###",
                  "#..",
                  "#..",
                  "###"}),
            picture(c, {1, 1, 3, 4}));
  // Clipping at x = 3 removes the right side. Four dots remain on the left side and two each on
  // the top and bottom, 8 in all.
  EXPECT_EQ(8, count_dots(c, c.display_box));

  // In exclusive-or mode every pixel of an outline changes once, so drawing
  // it twice restores the screen, whatever its shape.
  const fg_box boxes[] = {{10, 10, 20, 15}, {30, 10, 30, 15}, {40, 10, 45, 10}, {50, 10, 50, 10}, {60, 10, 61, 11}};
  for (const fg_box& b : boxes) {
    ram_display x;
    fg_draw_box(x, 1, FG_MODE_XOR, b, everywhere);
    long once = count_dots(x, x.display_box);
    long width = b.right - b.left + 1, height = b.top - b.bottom + 1;
    // The outline is the area less the interior. For example, 11 by 6 gives 66 - 9 * 4 = 30, and a
    // single column of 6 gives 6 - 0 = 6.
    long perimeter = width * height - std::max(0L, width - 2) * std::max(0L, height - 2);
    EXPECT_EQ(perimeter, once) << b.left;
    fg_draw_box(x, 1, FG_MODE_XOR, b, everywhere);
    EXPECT_EQ(0, count_dots(x, x.display_box)) << b.left;
  }
}

TEST(Box, FillIsClippedToTheDisplay) {
  ram_display d;
  // Only x = 0..3 and y = 0..2 lie on the display, giving 4 * 3 = 12 dots.
  fg_fill_box(d, 1, FG_MODE_SET, {-5, -5, 3, 2});
  EXPECT_EQ(4 * 3, count_dots(d, d.display_box));
  fg_fill_box(d, 1, FG_MODE_SET, {715, 340, 900, 900});
  // x = 715..719 and y = 340..347 add 5 * 8 = 40 dots to the 12 already set.
  EXPECT_EQ(12 + 5 * 8, count_dots(d, d.display_box));
  fg_fill_box(d, 1, FG_MODE_XOR, {0, 0, 719, 347});
  // An exclusive-or fill over the whole display inverts it, leaving every dot but the 52 set
  // before.
  EXPECT_EQ(720 * 348 - 52, count_dots(d, d.display_box));
  fg_fill_box(d, 0, FG_MODE_SET, d.display_box);
  EXPECT_EQ(0, count_dots(d, d.display_box));
}

TEST(Ellipse, WholeEllipseIsSymmetricAndDrawsEachPixelOnce) {
  ram_display d;
  // Angles are in tenths of a degree, so 0 to 3600 is the whole ellipse.
  fg_draw_ellipse(d, 1, FG_MODE_SET, 10, 10, 4, 3, 0, 3600, everywhere);
  EXPECT_EQ(rows({"..#####..",
                  ".#.....#.",
                  "#.......#",
                  "#.......#",
                  "#.......#",
                  ".#.....#.",
                  "..#####.."}),
            picture(d, {6, 7, 14, 13}));
  // No dot falls outside the ellipse's bounding box.
  EXPECT_EQ(count_dots(d, d.display_box), count_dots(d, {6, 7, 14, 13}));

  // Zero radii give a vertical line, a horizontal line or a single point.
  for (auto [xr, yr] : {std::pair{4, 3}, {30, 7}, {1, 9}, {0, 5}, {6, 0}, {0, 0}, {50, 50}}) {
    ram_display x;
    // In exclusive-or mode a dot drawn twice would cancel, so finding all four axis dots set shows
    // none of them was drawn twice.
    fg_draw_ellipse(x, 1, FG_MODE_XOR, 200, 150, xr, yr, 0, 3600, everywhere);
    EXPECT_EQ(1, fg_read_dot(x, 200 + xr, 150)) << xr << "," << yr;
    EXPECT_EQ(1, fg_read_dot(x, 200 - xr, 150)) << xr << "," << yr;
    EXPECT_EQ(1, fg_read_dot(x, 200, 150 + yr)) << xr << "," << yr;
    EXPECT_EQ(1, fg_read_dot(x, 200, 150 - yr)) << xr << "," << yr;
    // Every dot must match its mirror images about both axes through the centre.
    for (int dy = -yr; dy <= yr; ++dy)  // mirror images about both axes
      for (int dx = -xr; dx <= xr; ++dx) {
        fg_color c = fg_read_dot(x, 200 + dx, 150 + dy);
        EXPECT_EQ(c, fg_read_dot(x, 200 - dx, 150 + dy)) << xr << "," << yr << " at " << dx << "," << dy;
        EXPECT_EQ(c, fg_read_dot(x, 200 + dx, 150 - dy)) << xr << "," << yr << " at " << dx << "," << dy;
      }
    EXPECT_EQ(count_dots(x, x.display_box), count_dots(x, {200 - xr, 150 - yr, 200 + xr, 150 + yr}));
    fg_draw_ellipse(x, 1, FG_MODE_XOR, 200, 150, xr, yr, 0, 3600, everywhere);
    // A second exclusive-or draw must clear exactly what the first one set.
    EXPECT_EQ(0, count_dots(x, x.display_box)) << xr << "," << yr;
  }
}

TEST(Ellipse, ArcsByTenthsOfDegrees) {
  struct {
    int start, end;
    fg_box inside;  // relative to the centre: where the arc's dots must lie
    bool reaches_right, reaches_top, reaches_left, reaches_bottom;
  } cases[] = {
      {0, 900, {0, 0, 20, 20}, true, true, false, false},                // first quarter
      {900, 1800, {-20, 0, 0, 20}, false, true, true, false},            // second
      {2700, 900, {0, -20, 20, 20}, true, true, false, true},            // across 0: the right half
      {-900, 900, {0, -20, 20, 20}, true, true, false, true},            // the same, negative start
      {1800, 5400, {-20, -20, 20, 20}, true, true, true, true},          // a whole turn or more
  };
  for (auto& c : cases) {
    ram_display d;
    fg_draw_ellipse(d, 1, FG_MODE_SET, 100, 100, 20, 12, c.start, c.end, everywhere);
    // The case's box is relative to the centre and is moved to (100, 100) here.
    fg_box in{100 + c.inside.left, 100 + c.inside.bottom, 100 + c.inside.right, 100 + c.inside.top};
    EXPECT_EQ(count_dots(d, d.display_box), count_dots(d, in)) << c.start << ".." << c.end;
    // These are the four ends of the axes, 20 dots across and 12 dots up or down from the centre.
    EXPECT_EQ(c.reaches_right, fg_read_dot(d, 120, 100) == 1) << c.start << ".." << c.end;
    EXPECT_EQ(c.reaches_top, fg_read_dot(d, 100, 112) == 1) << c.start << ".." << c.end;
    EXPECT_EQ(c.reaches_left, fg_read_dot(d, 80, 100) == 1) << c.start << ".." << c.end;
    EXPECT_EQ(c.reaches_bottom, fg_read_dot(d, 100, 88) == 1) << c.start << ".." << c.end;
  }
  ram_display whole, halves;
  fg_draw_ellipse(whole, 1, FG_MODE_SET, 100, 100, 20, 12, 0, 3600, everywhere);
  fg_draw_ellipse(halves, 1, FG_MODE_SET, 100, 100, 20, 12, 0, 1800, everywhere);
  fg_draw_ellipse(halves, 1, FG_MODE_SET, 100, 100, 20, 12, 1800, 3600, everywhere);
  // The two half arcs together must give exactly the whole ellipse, with no dot missing or added
  // at 0 or 1800.
  EXPECT_EQ(picture(whole, whole.display_box), picture(halves, halves.display_box));
}

TEST(Ellipse, ClippedAndOutOfRange) {
  ram_display d;
  // Centred at the origin, only the quarter with x and y of 0 or more lands on the display.
  fg_draw_ellipse(d, 1, FG_MODE_SET, 0, 0, 10, 10, 0, 3600, everywhere);  // three quarters off the display
  long quarter = count_dots(d, d.display_box);
  EXPECT_GT(quarter, 10);
  fg_draw_ellipse(d, 1, FG_MODE_SET, 300, 300, 10, 10, 0, 3600, {0, 0, 300, 347});
  EXPECT_EQ(0, count_dots(d, {301, 0, 719, 347}));
  long before = count_dots(d, d.display_box);
  // A negative radius, a radius of 40000 and a centre near the int limit must each leave the
  // display unchanged.
  fg_draw_ellipse(d, 1, FG_MODE_SET, 300, 100, -1, 5, 0, 3600, everywhere);
  fg_draw_ellipse(d, 1, FG_MODE_SET, 300, 100, 40000, 5, 0, 3600, everywhere);
  fg_draw_ellipse(d, 1, FG_MODE_SET, 2000000000, 100, 30000, 30000, 0, 3600, everywhere);
  EXPECT_EQ(before, count_dots(d, d.display_box));
}

TEST(FloodFill, FillsTheRegionUpToTheBoundary) {
  ram_display d;
  fg_draw_box(d, 1, FG_MODE_SET, {10, 10, 30, 20}, everywhere);
  fg_draw_box(d, 1, FG_MODE_SET, {15, 13, 18, 17}, everywhere);  // an island inside
  fg_flood_fill(d, 12, 12, 1, 1);
  EXPECT_EQ(0, count_dots(d, {16, 14, 17, 16}));                 // the island's inside stays
  // The box is 21 by 11 dots. Only the island's 2 by 3 interior at x = 16..17 and y = 14..16 stays
  // clear.
  EXPECT_EQ(21 * 11 - 2 * 3, count_dots(d, {10, 10, 30, 20}));   // all the rest of the box
  EXPECT_EQ(21 * 11 - 2 * 3, count_dots(d, d.display_box));      // and nothing outside

  // A diagonal line holds a fill: dots meet only by their sides.
  ram_display e;
  fg_draw_box(e, 1, FG_MODE_SET, {0, 0, 20, 20}, everywhere);
  line(e, 0, 0, 20, 20);
  fg_flood_fill(e, 15, 3, 1, 1);
  EXPECT_EQ(1, fg_read_dot(e, 15, 3));
  EXPECT_EQ(0, fg_read_dot(e, 3, 15));
  // Below the diagonal, row y has 19 - y inner dots, which sums to 19 * 18 / 2 = 171. The diagonal
  // adds 19 more.
  EXPECT_EQ(19 * 18 / 2 + 19, count_dots(e, {1, 1, 19, 19}));  // below the diagonal, and the diagonal
}

TEST(FloodFill, StartsAndEndsSafely) {
  ram_display d;
  fg_draw_box(d, 1, FG_MODE_SET, {10, 10, 30, 20}, everywhere);
  fg_flood_fill(d, 10, 15, 1, 1);   // on the boundary
  fg_flood_fill(d, -1, 15, 1, 1);   // off the display
  fg_flood_fill(d, 15, 15, 5, 1);   // a colour the device cannot show: ends all the same
  // None of the three fills changed the outline: 2 * 21 dots on the long sides and 2 * 9 on the
  // short ones.
  EXPECT_EQ(2 * 21 + 2 * 9, count_dots(d, d.display_box));
  fg_flood_fill(d, 0, 0, 1, 1);     // everything outside the box, up to the display's edges
  // Filling from the corner sets every dot but the box's interior of 19 by 9.
  EXPECT_EQ(720 * 348 - 19 * 9, count_dots(d, d.display_box));
}

TEST(Text, ALetterSitsOnItsStartPixel) {
  ram_display d;
  // The start pixel is the bottom-left of the 8 by 14 cell. With the top row listed first, the
  // last three rows are the space below the letter.
  fg_draw_text(d, 1, FG_MODE_SET, 0, 100, 50, "H", everywhere);
  EXPECT_EQ(rows({"........",
                  "........",
                  ".#....#.",
                  ".#....#.",
                  ".#....#.",
                  ".#....#.",
                  ".######.",
                  ".#....#.",
                  ".#....#.",
                  ".#....#.",
                  ".#....#.",
                  "........",
                  "........",
                  "........"}),
            picture(d, {100, 50, 107, 63}));
  EXPECT_EQ(count_dots(d, d.display_box), count_dots(d, {100, 50, 107, 63}));
}

TEST(Text, QuarterTurnsRunRightUpLeftDown) {
  // "__" is a 16-pixel stroke along the text's bottom edge, from the start pixel.
  struct {
    int rotation;
    fg_box stroke;
  } cases[] = {
      {0, {200, 100, 215, 100}}, {1, {200, 100, 200, 115}}, {2, {185, 100, 200, 100}},
      {3, {200, 85, 200, 100}},  {4, {200, 100, 215, 100}}, {-1, {200, 85, 200, 100}},
  };
  for (auto& c : cases) {
    ram_display d;
    fg_draw_text(d, 1, FG_MODE_SET, c.rotation, 200, 100, "__", everywhere);
    EXPECT_EQ(16, count_dots(d, c.stroke)) << c.rotation;
    EXPECT_EQ(16, count_dots(d, d.display_box)) << c.rotation;
    // The box from fg_text_box must cover the whole stroke for each rotation.
    EXPECT_EQ(fg_normal_box(c.stroke), fg_intersect(fg_text_box(d, c.rotation, 200, 100, 2), c.stroke));
  }
  // Every dot of a turned text is the dot of the unturned one, turned.
  const std::string word = "Qy7%";
  ram_display flat;
  fg_draw_text(flat, 1, FG_MODE_SET, 0, 300, 170, word, everywhere);
  for (int q = 1; q < 4; ++q) {
    ram_display turned;
    fg_draw_text(turned, 1, FG_MODE_SET, q, 300, 170, word, everywhere);
    EXPECT_EQ(count_dots(flat, flat.display_box), count_dots(turned, turned.display_box));
    for (int dy = 0; dy < 14; ++dy)
      for (int dx = 0; dx < 32; ++dx) {
        if (fg_read_dot(flat, 300 + dx, 170 + dy) != 1) continue;
        // Turn q maps an offset (dx, dy) about the start pixel; q = 1 sends (5, 2) to (-2, 5), a
        // counterclockwise quarter turn.
        int tx = q == 1 ? -dy : q == 2 ? -dx : dy;
        int ty = q == 1 ? dx : q == 2 ? -dy : -dx;
        EXPECT_EQ(1, fg_read_dot(turned, 300 + tx, 170 + ty)) << q << " " << dx << "," << dy;
      }
  }
}

TEST(Text, ClippedAtTheDisplayEdgeAndTheClipBox) {
  // Twelve characters of 8 dots make the 96-dot width checked below.
  const std::string text = "HELLO, World";
  ram_display reference;
  fg_draw_text(reference, 1, FG_MODE_SET, 0, 300, 150, text, everywhere);
  struct {
    int x, y;
    fg_box clip;
  } cases[] = {
      {-20, 150, everywhere},       // starts left of the display
      {690, 150, everywhere},       // runs past the right edge
      {300, 340, everywhere},       // cut at the top
      {300, -6, everywhere},        // cut at the bottom
      {300, 150, {310, 0, 340, 155}},  // a clip box inside the display
  };
  for (auto& c : cases) {
    ram_display d;
    fg_draw_text(d, 1, FG_MODE_SET, 0, c.x, c.y, text, c.clip);
    // Only dots inside both the clip box and the display may be drawn.
    fg_box visible = fg_intersect(c.clip, d.display_box);
    long expected = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 96; ++x) {
        bool dot = fg_read_dot(reference, 300 + x, 150 + y) == 1;
        // Each dot of the reference text, moved to the case's start, is checked wherever it is
        // visible and counted toward the expected total.
        bool in = visible.contains(static_cast<long long>(c.x) + x, static_cast<long long>(c.y) + y);
        if (in) {
          EXPECT_EQ(dot, fg_read_dot(d, c.x + x, c.y + y) == 1) << c.x << "," << c.y << " +" << x << "," << y;
        }
        expected += dot && in;
      }
    EXPECT_GT(expected, 0);
    EXPECT_EQ(expected, count_dots(d, d.display_box)) << c.x << "," << c.y;
  }
  ram_display d;
  // From x = -96 the 96-dot text ends at x = -1, just off the display.
  fg_draw_text(d, 1, FG_MODE_SET, 0, -96, 150, text, everywhere);   // wholly left of it
  fg_draw_text(d, 1, FG_MODE_SET, 1, 100, 348, text, everywhere);   // wholly above
  // A start within 96 dots of the int limit must not wrap round onto the display, and neither must
  // a leftward text starting near the lowest int.
  fg_draw_text(d, 1, FG_MODE_SET, 0, 2147483600, 10, text, everywhere);
  fg_draw_text(d, 1, FG_MODE_SET, 2, -2147483647, 10, text, everywhere);
  EXPECT_EQ(0, count_dots(d, d.display_box));
}

TEST(Text, BytesOutsideTheFontShowAsABox) {
  ram_display a, b;
  fg_draw_text(a, 1, FG_MODE_SET, 0, 10, 10, "\x01\x7f", everywhere);
  fg_draw_text(b, 1, FG_MODE_SET, 0, 10, 10, "\xe9\xff", everywhere);
  // Each byte outside the font draws the same box, so both pairs give equal pictures.
  EXPECT_EQ(picture(a, {10, 10, 25, 23}), picture(b, {10, 10, 25, 23}));
  // Each box has 26 dots, two boxes in all.
  EXPECT_EQ(2 * 26, count_dots(a, a.display_box));
}

TEST(SaveArea, RestorePutsBackWhatWasThere) {
  ram_display d;
  fg_draw_text(d, 1, FG_MODE_SET, 0, 40, 40, "under the menu", everywhere);
  line(d, 0, 0, 719, 347, 4);
  const std::vector<uint8_t> before = bytes_of(d);

  fg_area_handle area = fg_save(d, {30, 30, 200, 80});
  ASSERT_NE(nullptr, area);
  fg_fill_box(d, 0, FG_MODE_SET, {30, 30, 200, 80});
  fg_draw_box(d, 1, FG_MODE_SET, {30, 30, 200, 80}, everywhere);
  fg_draw_text(d, 1, FG_MODE_SET, 0, 38, 60, "1. Save as MSP file", everywhere);
  EXPECT_NE(before, bytes_of(d));
  // The handle is moved into fg_restore, after which the bitmap must match the saved bytes
  // exactly.
  fg_restore(d, std::move(area));
  EXPECT_EQ(before, bytes_of(d));

  // An area reaching past the display is saved as far as it goes.
  fg_draw_dot(d, 1, FG_MODE_SET, 719, 347);
  fg_draw_dot(d, 0, FG_MODE_SET, 700, 347);
  // The area is cut to the display, so only x = 700..719 and y = 330..347 are kept.
  fg_area_handle edge = fg_save(d, {700, 330, 800, 400});
  ASSERT_NE(nullptr, edge);
  EXPECT_EQ((fg_box{700, 330, 719, 347}), edge->box);
  fg_fill_box(d, 1, FG_MODE_SET, d.display_box);
  fg_restore(d, std::move(edge));
  EXPECT_EQ(1, fg_read_dot(d, 719, 347));
  EXPECT_EQ(0, fg_read_dot(d, 700, 347));
  // x = 699 lies outside the saved area, so it keeps the fill.
  EXPECT_EQ(1, fg_read_dot(d, 699, 347));

  // An area wholly off the display saves nothing and gives a null handle, which fg_restore
  // accepts.
  EXPECT_EQ(nullptr, fg_save(d, {800, 0, 900, 10}));
  fg_restore(d, nullptr);
}
