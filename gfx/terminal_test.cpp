// The terminal display without a terminal: its keys, the answers it reads,
// and its pictures (symbols with windows as text; sixel and kitty bytes
// decoded back to pixels).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/ram_device.h"
#include "gfx/terminal_device.h"
#include "gfx/terminal_keys.h"
#include "gfx/terminal_picture.h"
#include "gfx/test_terminal_images.h"

namespace {

// The keys a byte string gives; '~' in the input stands for a pause (no
// byte within the wait), and Ctrl-C shows as "^C".
std::string keys_of(std::string_view bytes) {
  fg_terminal_keys k;
  std::string out;
  auto add = [&out](int key) {
    if (key == fg_key_interrupt) out += "^C";
    else if (key == 13) out += "<CR>";
    else if (key == 27) out += "<ESC>";
    else if (key == 8) out += "<BS>";
    else if (key != fg_key_none) out += static_cast<char>(key);
  };
  for (char c : bytes) add(c == '~' ? k.pause() : k.feed(static_cast<unsigned char>(c)));
  return out;
}

// The rows of a symbol-form picture, escape sequences taken out.
std::vector<std::string> screen_rows(const std::string& out) {
  std::vector<std::string> rows(1);
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\033' && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      continue;
    }
    if (out[i] == '\r') continue;
    if (out[i] == '\n') rows.emplace_back();
    else rows.back() += out[i];
  }
  return rows;
}

// A window as the menus draw one: cleared, outlined, its lines written and
// their characters told to the display.
void window(fg_display& d, const fg_box& box, const std::vector<std::string>& lines) {
  fg_fill_box(d, d.background, FG_MODE_SET, box);
  fg_draw_box(d, d.drawing_color, FG_MODE_SET, box, d.display_box);
  int y = box.top - d.char_height;
  for (const std::string& line : lines) {
    fg_draw_text(d, d.drawing_color, FG_MODE_SET, 0, box.left + d.char_width, y, line, box);
    fg_mark_text(d, box, box.left + d.char_width, y, line);
    y -= d.char_height;
  }
}

}  // namespace

TEST(TerminalKeys, BytesBecomeTheMenusKeys) {
  struct {
    const char* bytes;
    const char* keys;
  } cases[] = {
      {"Vs3", "Vs3"},
      {"\r\n", "<CR><CR>"},
      {"\x7f\b", "<BS><BS>"},
      {"\x03", "^C"},
      {"\x1b~", "<ESC>"},                        // Escape alone, after the wait
      {"\x1b[AR", "R"},                          // an arrow key is swallowed whole
      {"\x1b[1;5DQ", "Q"},                       // Ctrl-Left
      {"\x1bOPx", "x"},                          // F1 (SS3)
      {"\x1b[15~1", "1"},                        // F5
      {"\x1b[?64;1;2;4c\x1b[6;20;10tM", "M"},   // answers to queries that came late
      {"\x1b_Gi=31;OK\x1b\\T", "T"},
      {"\x1bxA", "A"},                           // Alt-x
      {"\x1b\x1b[BD", "<ESC>D"},                 // Escape, then a Down arrow
      {"\x1b[1~", ""},                           // cut off by the wait: dropped, not typed
      {"\x1b[12~Z", "Z"},
      {"\xc3\xa9" "e", "e"},                     // a character beyond ASCII
  };
  for (const auto& c : cases) EXPECT_EQ(c.keys, keys_of(c.bytes)) << c.bytes;
  EXPECT_EQ("", keys_of("\x1b[1")) << "an unfinished sequence gives nothing";
  EXPECT_EQ("a", keys_of("\x1b[1~a")) << "a pause ends it; what follows is typed";
}

TEST(TerminalAnswers, ReadWhatTheTerminalHas) {
  struct {
    const char* bytes;
    bool complete, sixel, kitty;
    int cell_w, cell_h;
  } cases[] = {
      {"\x1b", false, false, false, 0, 0},
      {"\x1b[?1;2c", true, false, false, 0, 0},                            // tmux, VTE: no graphics
      {"\x1b[?63;1;2;4;6;9;15;22c", true, true, false, 0, 0},              // a sixel terminal
      {"\x1b[6;20;10t\x1b[?62;4c", true, true, false, 10, 20},             // and its cell size
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, false, true, 0, 0},          // kitty graphics
      {"\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62c", true, false, false, 0, 0},
      {"\x1b[?62;44c", true, false, false, 0, 0},                          // 44 is not 4
      {"\x1b[6;20;10t", false, false, false, 10, 20},                      // not yet complete
  };
  for (const auto& c : cases) {
    const fg_terminal_answers a = fg_read_terminal_answers(c.bytes);
    EXPECT_EQ(c.complete, a.complete) << c.bytes;
    EXPECT_EQ(c.sixel, a.sixel) << c.bytes;
    EXPECT_EQ(c.kitty, a.kitty) << c.bytes;
    EXPECT_EQ(c.cell_w, a.cell_width) << c.bytes;
    EXPECT_EQ(c.cell_h, a.cell_height) << c.bytes;
  }
}

TEST(TerminalPicture, SymbolsWithWindowsAsText) {
  fg_display d;
  ASSERT_TRUE(fg_init(d, fg_ram));  // 720 x 348
  d.keeps_text = true;
  fg_draw_line(d, d.drawing_color, FG_MODE_SET, 0, {0, 347, 719, 100}, d.display_box);
  // A 30 x 4 window at column 10, row 1 (cells of 8 x 14), and a cursor cell.
  const fg_box box{80, 14, 320, 70};
  window(d, box, {"First line", "  second, indented"});
  fg_fill_box(d, d.drawing_color, FG_MODE_XOR, {80 + 8, 14 + 14, 80 + 15, 14 + 27});

  for (const fg_colour_depth colours : {fg_colour_depth::none, fg_colour_depth::sixteen, fg_colour_depth::direct}) {
    fg_terminal_painter p(fg_picture_form::symbols, colours, true);
    const fg_terminal_shape shape{80, 24, 0, 0};
    const std::string out = p.paint(d, shape);
    const std::vector<std::string> rows = screen_rows(out);
    ASSERT_EQ(24u, rows.size());
    const fg_frame_place at = p.place_frame(d, box, shape);
    EXPECT_EQ(31, at.cols);  // the window's 30 cells and its frame
    EXPECT_EQ(5, at.rows);
    // Centred where the window stands in the picture: low and left of the middle.
    EXPECT_GE(at.row, 14);
    EXPECT_LE(at.row + at.rows, 24);
    EXPECT_NEAR(80 * (80 + 320) / 2 / 720 - 15, at.col, 1);
    // In a terminal too low for it there, moved up to lie inside it.
    EXPECT_EQ(8 - 5, p.place_frame(d, box, {80, 8, 0, 0}).row);
    const std::string frame_top = "┌" + [] { std::string s; for (int i = 0; i < 29; ++i) s += "─"; return s; }() + "┐";
    EXPECT_NE(std::string::npos, rows[at.row].find(frame_top)) << rows[at.row];
    EXPECT_NE(std::string::npos, rows[at.row + 1].find("│First line                   │")) << rows[at.row + 1];
    EXPECT_NE(std::string::npos, rows[at.row + 2].find("│  second, indented           │")) << rows[at.row + 2];
    // The cursor's cell (column 1, row 2 from the top) shows as a full cell
    // (in colours, a blank on ink).
    if (colours == fg_colour_depth::none) {
      EXPECT_NE(std::string::npos, rows[at.row + 3].find("│⣿")) << rows[at.row + 3];
    }
    // The diagonal line: braille in the rows above the window.
    int braille_rows = 0;
    for (int r = 0; r < at.row; ++r) braille_rows += rows[r].find("\xe2\xa0") != std::string::npos ||
                                                     rows[r].find("\xe2\xa1") != std::string::npos ||
                                                     rows[r].find("\xe2\xa2") != std::string::npos ||
                                                     rows[r].find("\xe2\xa3") != std::string::npos;
    EXPECT_GE(braille_rows, 12);
    EXPECT_EQ(colours != fg_colour_depth::none, out.find("\033[38;") != std::string::npos ||
                                                    out.find("\033[30") != std::string::npos);
  }

  // A window of one row has its text on it.
  {
    fg_display one;
    ASSERT_TRUE(fg_init(one, fg_ram));
    one.keeps_text = true;
    window(one, {400, 280, 464, 294}, {"No key"});
    fg_terminal_painter p(fg_picture_form::symbols, fg_colour_depth::none, true);
    const std::vector<std::string> rows = screen_rows(p.paint(one, {80, 24, 0, 0}));
    const fg_frame_place at = p.place_frame(one, {400, 280, 464, 294}, {80, 24, 0, 0});
    EXPECT_EQ(3, at.rows);
    EXPECT_NE(std::string::npos, rows[at.row + 1].find("│No key │")) << rows[at.row + 1];
  }

  // Hidden again: the window's characters go with it, and no frame is drawn.
  fg_area_handle under = fg_save(d, box);
  fg_restore(d, std::move(under));
  fg_fill_box(d, d.background, FG_MODE_SET, box);
  fg_terminal_painter p(fg_picture_form::symbols, fg_colour_depth::none, false);
  const std::string ascii = p.paint(d, {80, 24, 0, 0});
  EXPECT_EQ(std::string::npos, ascii.find("First")) << ascii;
  EXPECT_EQ(std::string::npos, ascii.find("\xe2")) << "no UTF-8 where the locale has none";
}

// The characters of a row of a symbol-form picture (UTF-8 decoded).
std::u32string cells_of(const std::string& row) {
  std::u32string out;
  for (size_t i = 0; i < row.size();) {
    const unsigned char c = static_cast<unsigned char>(row[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t v = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < row.size(); ++k) v = v << 6 | (static_cast<unsigned char>(row[i + k]) & 0x3F);
    out += v;
    i += static_cast<size_t>(n);
  }
  return out;
}

// A window shows only as its box of text, whatever the picture's scale: no
// piece of its outline or lettering, nor of a window over it, shows as
// symbols beside a box. Two windows, the second over the lower part of the
// first, and nothing else drawn: every cell outside the two boxes is blank.
TEST(TerminalPicture, WindowsShowOnlyAsTheirText) {
  fg_display d;
  ASSERT_TRUE(fg_init(d, fg_ram));  // 720 x 348, cells of 8 x 14
  d.keeps_text = true;
  const fg_box under{80, 14, 400, 126}, over{160, 0, 560, 83};
  window(d, under, {"Lower window, first line", "second line", "third line", "partly covered by the other"});
  window(d, over, {"Upper window", "on top"});
  for (const bool utf8 : {true, false})
    for (const fg_terminal_shape shape : {fg_terminal_shape{80, 24, 0, 0}, fg_terminal_shape{200, 60, 0, 0}}) {
      fg_terminal_painter p(fg_picture_form::symbols, fg_colour_depth::none, utf8);
      const std::vector<std::string> rows = screen_rows(p.paint(d, shape));
      ASSERT_EQ(size_t(shape.rows), rows.size());
      const fg_frame_place boxes[] = {p.place_frame(d, under, shape), p.place_frame(d, over, shape)};
      std::string stray;
      for (int y = 0; y < shape.rows; ++y) {
        const std::u32string cells = cells_of(rows[size_t(y)]);
        for (int x = 0; x < int(cells.size()); ++x) {
          if (cells[size_t(x)] == U' ') continue;
          bool boxed = false;
          for (const fg_frame_place& at : boxes)
            boxed |= x >= at.col && x < at.col + at.cols && y >= at.row && y < at.row + at.rows;
          if (!boxed) stray += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
        }
      }
      EXPECT_EQ("", stray) << shape.cols << " x " << shape.rows << (utf8 ? " braille" : " ASCII");
      EXPECT_NE(std::string::npos, rows[size_t(boxes[0].row + 1)].find("Lower window, first line"));
      EXPECT_NE(std::string::npos, rows[size_t(boxes[1].row + 1)].find("Upper window"));
    }
}

TEST(TerminalPicture, SixelAndKittyBytesDecodeToTheFramebuffer) {
  // A framebuffer of 64 x 40 with a pattern that no scaling keeps by chance.
  const fg_device small = {"SMALL", "64 x 40", nullptr, 64, 40, false};
  fg_display d;
  ASSERT_TRUE(fg_init_unseen(d, small));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x * 7 + y * 3) % 5 == 0 || x == y) fg_draw_dot(d, d.drawing_color, FG_MODE_SET, x, y);
  const fg_bitmap& b = *fg_display_bitmap(d);

  struct {
    fg_picture_form form;
    fg_terminal_shape shape;
    int factor;
  } cases[] = {
      {fg_picture_form::sixel, {20, 12, 10, 20}, 3},  // 200 x 220 pixels for the picture: 3 times
      {fg_picture_form::sixel, {7, 3, 10, 20}, 1},    // just room
      {fg_picture_form::kitty, {20, 12, 10, 20}, 3},
      {fg_picture_form::kitty, {16, 6, 8, 16}, 2},
  };
  for (const auto& c : cases) {
    fg_terminal_painter p(c.form, fg_colour_depth::direct, true);
    const std::string out = p.paint(d, c.shape);
    const decoded_image im = c.form == fg_picture_form::sixel ? decode_sixel(out) : decode_kitty(out);
    ASSERT_FALSE(im.ink.empty()) << out.substr(0, 80);
    ASSERT_GE(im.width, 64 * c.factor);
    ASSERT_GE(im.height, 40 * c.factor);
    int wrong = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) {
        const bool want = x < 64 * c.factor && y < 40 * c.factor && b.get(x / c.factor, 39 - y / c.factor);
        wrong += im.at(x, y) != want;
      }
    EXPECT_EQ(0, wrong) << (c.form == fg_picture_form::sixel ? "sixel " : "kitty ") << c.factor;
  }
}
