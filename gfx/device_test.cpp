#include "gfx/device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/framebuffer.h"
#include "gfx/ram_device.h"
#include "gfx/test_picture.h"
#include "gfx/window_device.h"

TEST(Display, BeforeAndAfterADeviceEverythingDoesNothing) {
  fg_display d;
  EXPECT_FALSE(fg_started(d));
  fg_term(d);  // the fatal path calls it before any device starts
  fg_draw_dot(d, 1, FG_MODE_SET, 0, 0);
  fg_fill_box(d, 1, FG_MODE_SET, {0, 0, 10, 10});
  fg_draw_text(d, 1, FG_MODE_SET, 0, 0, 0, "text", {0, 0, 100, 100});
  EXPECT_EQ(0, fg_read_dot(d, 0, 0));
  EXPECT_EQ(nullptr, fg_save(d, {0, 0, 10, 10}));

  ASSERT_TRUE(fg_init(d, fg_ram));
  fg_fill_box(d, 1, FG_MODE_SET, d.display_box);
  fg_term(d);
  fg_term(d);
  EXPECT_FALSE(fg_started(d));
  EXPECT_EQ(nullptr, fg_display_bitmap(d));  // the bitmap is released
  EXPECT_TRUE(d.display_box.empty());
  fg_draw_dot(d, 1, FG_MODE_SET, 5, 5);
  EXPECT_EQ(0, fg_read_dot(d, 5, 5));

  ASSERT_TRUE(fg_init(d, fg_ram));  // a fresh, cleared bitmap
  EXPECT_EQ(0, count_dots(d, d.display_box));
}

TEST(Display, DeviceNamesAnyCase) {
  for (const char* name : {"RAM", "ram", "FG_RAM", "Fg_Ram"}) {
    const fg_device* dev = fg_find_device(name);
    ASSERT_NE(nullptr, dev) << name;
    EXPECT_EQ(fg_ram_init, dev->init);
  }
  EXPECT_EQ(&fg_ram, fg_find_device("ram"));
  for (const char* name : {"", "RA", "RAMX", "VGA"}) EXPECT_EQ(nullptr, fg_find_device(name)) << name;
}

TEST(Display, EveryClassicModeIsAWindowOfItsSize) {
  struct {
    const char* name;
    int width, height;
  } modes[] = {{"CGAHIRES", 640, 200}, {"CGAMEDRES", 320, 200}, {"EGAECD", 640, 350},
               {"EGACOLOR", 640, 350}, {"EGALOWRES", 320, 200}, {"EVGAHIRES", 800, 600},
               {"herc", 720, 348}, {"ORCHIDPROHIRES", 800, 600}, {"PARADISEHIRES", 800, 600},
               {"TRIDENTHIRES", 800, 600}, {"VGA11", 640, 480}, {"VGA12", 640, 480},
               {"VGA13", 320, 200}, {"VEGAVGAHIRES", 800, 600}, {"VESA0", 640, 400},
               {"VESA1", 640, 480}, {"VESA2", 800, 600}, {"VESA3", 800, 600},
               {"VESA5", 1024, 768}, {"VESA7", 1280, 1024}, {"VESA6A", 800, 600},
               {"TOSHIBA", 640, 400}, {"DFIHIRES", 800, 600}, {"Window", 640, 480}};
  for (const auto& m : modes) {
    const fg_device* dev = fg_find_device(m.name);
    ASSERT_NE(nullptr, dev) << m.name;
    EXPECT_EQ(fg_window_init, dev->init) << m.name;
    EXPECT_TRUE(dev->shown) << m.name;
    EXPECT_EQ(m.width, dev->width) << m.name;
    EXPECT_EQ(m.height, dev->height) << m.name;
  }
  EXPECT_FALSE(fg_ram.shown);
}

TEST(Display, AnUnseenStartIsAFramebufferOfTheDevicesSize) {
  fg_display d;
  ASSERT_TRUE(fg_init_unseen(d, *fg_find_device("VGA13")));
  EXPECT_EQ((fg_box{0, 0, 319, 199}), d.display_box);
  ASSERT_NE(nullptr, fg_display_bitmap(d));
  EXPECT_EQ(fg_key_none, fg_read_key(d));  // no window, no keys
  fg_draw_line(d, 1, FG_MODE_SET, 0, {0, 0, 319, 0}, d.display_box);
  EXPECT_EQ(320, count_dots(d, d.display_box));
}

TEST(RamDevice, StartsWithItsBoxColoursAndFont) {
  ram_display d;
  EXPECT_TRUE(fg_started(d));
  EXPECT_EQ((fg_box{0, 0, MY_XMAX, MY_YMAX}), d.display_box);
  EXPECT_EQ(719, MY_XMAX);
  EXPECT_EQ(347, MY_YMAX);
  EXPECT_EQ(2, d.color_count);
  EXPECT_EQ(0, d.background);
  EXPECT_EQ(1, d.drawing_color);
  EXPECT_EQ(730, d.aspect_x);
  EXPECT_EQ(875, d.aspect_y);
  EXPECT_EQ(8, d.char_width);
  EXPECT_EQ(14, d.char_height);
  // Read dot, draw dot and terminate are the device's; the rest the kit's.
  EXPECT_EQ(fg_generic_ops.draw_line, d.ops.draw_line);
  EXPECT_EQ(fg_generic_ops.flood_fill, d.ops.flood_fill);
  EXPECT_EQ(fg_generic_ops.save, d.ops.save);
  EXPECT_NE(fg_null_ops.draw_dot, d.ops.draw_dot);
}

TEST(RamDevice, DrawDotByColourAndMode) {
  struct {
    bool before;
    fg_color color;
    int mode;
    bool after;
  } cases[] = {
      {false, 1, FG_MODE_SET, true},  {true, 1, FG_MODE_SET, true},   // drawing colour sets
      {true, 0, FG_MODE_SET, false},  {false, 0, FG_MODE_SET, false}, // background clears
      {false, 1, FG_MODE_XOR, true},  {true, 1, FG_MODE_XOR, false},  // exclusive-or inverts
      {true, 0, FG_MODE_XOR, true},   {false, 0, FG_MODE_XOR, false}, // background: no change
      {true, 2, FG_MODE_SET, true},   {false, 7, FG_MODE_SET, false}, // other colours leave it
      {true, 1, 1, true},             {false, 1, 2, false},           // so do other modes
  };
  ram_display d;
  for (auto& c : cases) {
    fg_draw_dot(d, c.before ? 1 : 0, FG_MODE_SET, 30, 40);
    fg_draw_dot(d, c.color, c.mode, 30, 40);
    EXPECT_EQ(c.after ? 1 : 0, fg_read_dot(d, 30, 40))
        << "before " << c.before << " colour " << c.color << " mode " << c.mode;
  }
}

TEST(RamDevice, BitOfAPixel) {
  ram_display d;
  fg_draw_dot(d, 1, FG_MODE_SET, 9, 2);      // bit 1 of byte 1 of row 2, rows from the bottom
  fg_draw_dot(d, 1, FG_MODE_SET, 719, 347);  // bit 7 of the last byte of the top row
  const fg_bitmap* b = fg_display_bitmap(d);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(90, b->row_bytes());
  EXPECT_EQ(0x02, b->row(2)[1]);
  EXPECT_EQ(0x80, b->row(347)[89]);
  EXPECT_EQ(0, b->row(2)[0]);
  EXPECT_EQ(2, count_dots(d, d.display_box));
}

TEST(RamDevice, DotsOutsideTheBitmapAreNeverWritten) {
  ram_display d;
  const int outside[][2] = {{-1, 0}, {720, 0}, {0, -1}, {0, 348}, {720, 348}, {-100000, 5}, {5, 1 << 30}};
  for (auto& p : outside) {
    fg_draw_dot(d, 1, FG_MODE_SET, p[0], p[1]);
    d.ops.draw_dot(d, 1, FG_MODE_SET, p[0], p[1]);  // the device's own check, without the kit's
    d.ops.draw_dot(d, 1, FG_MODE_XOR, p[0], p[1]);
    EXPECT_EQ(0, d.ops.read_dot(d, p[0], p[1]));
    EXPECT_EQ(0, fg_read_dot(d, p[0], p[1]));
  }
  EXPECT_EQ(0, count_dots(d, d.display_box));
}

// A device of its own size that does its own filled boxes.
namespace {
int fast_fills = 0;
void counting_fill(fg_display& d, fg_color c, int mode, const fg_box& b) {
  ++fast_fills;
  fg_generic_ops.fill_box(d, c, mode, b);
}
bool vga_init(fg_display& d) {
  if (!fg_framebuffer_start(d, d.device->width, d.device->height)) return false;
  d.ops.fill_box = counting_fill;
  return true;
}
bool huge_init(fg_display& d) { return fg_framebuffer_start(d, 40000, 40000); }
}  // namespace

TEST(FramebufferDevice, AnotherSizeKeepsItsOwnOperationsAndClipsToItsBox) {
  const fg_device vga = {"TESTVGA", "640 x 480 for the test", vga_init, 640, 480, false};
  fg_display d;
  ASSERT_TRUE(fg_init(d, vga));
  EXPECT_EQ((fg_box{0, 0, 639, 479}), d.display_box);
  EXPECT_EQ(counting_fill, d.ops.fill_box);
  EXPECT_EQ(fg_generic_ops.draw_box, d.ops.draw_box);

  fast_fills = 0;
  fg_fill_box(d, 1, FG_MODE_SET, {600, 470, 700, 500});  // reaches past the right and top
  EXPECT_EQ(1, fast_fills);
  EXPECT_EQ(40 * 10, count_dots(d, d.display_box));

  fg_draw_line(d, 1, FG_MODE_SET, 0, {-50, 100, 2000, 100}, {-9999, -9999, 9999, 9999});
  EXPECT_EQ(640, count_dots(d, {0, 100, 639, 100}));
  fg_draw_text(d, 1, FG_MODE_SET, 0, 636, 200, "WW", d.display_box);
  EXPECT_GT(count_dots(d, {636, 200, 639, 213}), 0);
}

TEST(FramebufferDevice, AFailedStartLeavesTheDoNothingDisplay) {
  const fg_device huge = {"HUGE", "too large", huge_init, 0, 0, false};
  fg_display d;
  EXPECT_FALSE(fg_init(d, huge));
  EXPECT_FALSE(fg_started(d));
  EXPECT_EQ(nullptr, d.state);
  EXPECT_EQ(fg_null_ops.draw_line, d.ops.draw_line);
  fg_draw_line(d, 1, FG_MODE_SET, 0, {0, 0, 10, 10}, {0, 0, 10, 10});
  fg_term(d);
}

// The characters of windows, kept beside the pixels for a display that
// shows them as text.
TEST(TextLayer, KeepsWindowCharactersAsFillsSavesAndRestoresCarryPixels) {
  fg_display d;
  ASSERT_TRUE(fg_init(d, fg_ram));
  const fg_box frame{0, 0, 80, 42};
  fg_mark_text(d, frame, 8, 14, "AB");
  EXPECT_TRUE(d.text.empty()) << "kept only when the display asks for it";

  d.keeps_text = true;
  fg_mark_text(d, frame, 8, 14, "AB D");     // the blank keeps its cell as it was
  fg_mark_text(d, frame, 72, 28, "EF");      // F's cell would cross the window's edge
  fg_mark_text(d, frame, -8, 0, "GH");       // G lies outside the display
  auto kept = [&d] {
    std::string s;
    for (const fg_text_cell& t : d.text) s += std::to_string(t.x) + "," + std::to_string(t.y) + t.c + " ";
    return s;
  };
  EXPECT_EQ("8,14A 16,14B 32,14D 72,28E 0,0H ", kept());
  EXPECT_EQ(frame, d.text.front().frame);
  fg_mark_text(d, frame, 16, 14, "X");       // written over: the newer character
  EXPECT_EQ("8,14A 32,14D 72,28E 0,0H 16,14X ", kept());

  // A window over A and X: saved, cleared and written; hidden again.
  fg_area_handle under = fg_save(d, {8, 14, 24, 27});
  fg_fill_box(d, 0, FG_MODE_SET, {8, 14, 24, 27});
  EXPECT_EQ("32,14D 72,28E 0,0H ", kept());
  fg_mark_text(d, {8, 14, 24, 27}, 8, 14, "M");
  fg_fill_box(d, 1, FG_MODE_XOR, {8, 14, 15, 27});   // a cursor's cell: the text stays
  EXPECT_EQ("32,14D 72,28E 0,0H 8,14M ", kept());
  fg_restore(d, std::move(under));
  EXPECT_EQ("32,14D 72,28E 0,0H 8,14A 16,14X ", kept());

  fg_fill_box(d, 1, FG_MODE_SET, {33, 20, 33, 20});  // one dot of D's cell, in ink
  EXPECT_EQ("72,28E 0,0H 8,14A 16,14X ", kept());
  fg_term(d);
  EXPECT_FALSE(d.keeps_text);
  EXPECT_TRUE(d.text.empty());
}
