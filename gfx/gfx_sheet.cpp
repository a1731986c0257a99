// gfx_sheet OUT.png [SCALE [LEFT BOTTOM RIGHT TOP]]: draws the font and each
// of the kit's operations into a RAM display and saves it as a PNG, so that a
// person can look at them. SCALE (1 to 8, default 1) enlarges each pixel;
// the box, in pixels of the RAM display, saves only that part.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/bitmap_file.h"
#include "gfx/device.h"
#include "gfx/ram_device.h"
#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "gfx/marks.h"

namespace {

void text(fg_display& d, int x, int y, const std::string& s, int rotation = 0) {
  fg_draw_text(d, d.drawing_color, FG_MODE_SET, rotation, x, y, s, d.display_box);
}

void line(fg_display& d, int style, int x1, int y1, int x2, int y2, const fg_box& clip) {
  fg_draw_line(d, d.drawing_color, FG_MODE_SET, style, {x1, y1, x2, y2}, clip);
}

void draw_sheet(fg_display& d) {
  const fg_box all = d.display_box;
  const int ch = d.char_height, ink = d.drawing_color;
  fg_draw_box(d, ink, FG_MODE_SET, all, all);

  // The font: every printable character, then running text.
  std::string chars;
  for (int c = fg_font_first; c <= fg_font_last; ++c) chars += static_cast<char>(c);
  int y = all.top - 2 - ch;
  text(d, 8, y, chars.substr(0, 48));
  text(d, 8, y - ch, chars.substr(48));
  text(d, 8, y - 2 * ch, "Mean 12.345, s.d. 0.678 (n = 2000); p < 0.05 -- Frequency of C3");
  text(d, 8, y - 3 * ch, "unknown bytes: [\x01\x7f\xe9]");

  // Line styles 0 to 8, each with its number.
  y = all.top - 5 * ch - 6;
  for (int s = 0; s < fg_line_style_count; ++s) {
    int ly = y - s * 12;
    if (s % 2 == 0) text(d, 8, ly - 5, std::to_string(s));
    line(d, s, 24, ly, 200, ly, all);
    line(d, s, 210, ly - 5, 300, ly + 5, all);
  }

  // The eight shading patterns, outlined, with their numbers.
  int px = 320;
  for (int p = 0; p < fg_pattern_count; ++p) {
    fg_box b{px + p * 48, y - 60, px + p * 48 + 39, y};
    fg_fill_pattern(d, ink, FG_MODE_SET, p, {b.left + 1, b.bottom + 1, b.right - 1, b.top - 1}, all);
    fg_draw_box(d, ink, FG_MODE_SET, b, all);
    text(d, b.left + 16, b.bottom - ch - 2, std::to_string(p));
  }

  // The nine markers, drawn three times each.
  y = 150;
  for (int m = 0; m <= FG_MARKER_DOT; ++m) {
    int mx = 24 + m * 40;
    for (int k = 0; k < 3; ++k) fg_draw_marker(d, ink, static_cast<fg_marker>(m), mx + k * 10, y + (k % 2) * 8, all);
    text(d, mx, y - 24, std::to_string(m));
  }

  // Ellipses: whole, arcs (first quadrant, 45 to 315 degrees), a circle.
  y = 78;
  fg_draw_ellipse(d, ink, FG_MODE_SET, 60, y, 40, 24, 0, 3600, all);
  fg_draw_ellipse(d, ink, FG_MODE_SET, 150, y, 40, 24, 0, 900, all);
  fg_draw_ellipse(d, ink, FG_MODE_SET, 240, y, 40, 24, 450, 3150, all);
  fg_draw_ellipse(d, ink, FG_MODE_SET, 320, y, 25, 25, 0, 3600, all);

  // Text in the four quarter turns about one point, marked by a cross.
  int tx = 460, ty = 100;
  for (int q = 0; q < 4; ++q) text(d, tx, ty, "Turn " + std::to_string(q), q);
  fg_draw_marker(d, ink, FG_MARKER_CROSS, tx, ty, all);

  // Flood fill: a diamond in a box, the space between filled.
  fg_box fb{560, 60, 700, 170};
  fg_draw_box(d, ink, FG_MODE_SET, fb, all);
  line(d, 0, 630, 75, 685, 115, all);
  line(d, 0, 685, 115, 630, 155, all);
  line(d, 0, 630, 155, 575, 115, all);
  line(d, 0, 575, 115, 630, 75, all);
  fg_flood_fill(d, 565, 65, ink, ink);

  // Clipping: a fan of lines and a text clipped to a box.
  fg_box cb{360, 8, 540, 48};
  fg_draw_box(d, ink, FG_MODE_SET, cb, all);
  fg_box inner{cb.left + 1, cb.bottom + 1, cb.right - 1, cb.top - 1};
  for (int k = 0; k < 12; ++k) line(d, 0, 450, 28, 300 + k * 30, -40, inner);
  fg_draw_text(d, ink, FG_MODE_SET, 0, cb.left - 20, cb.top - 12, "clipped to the box and beyond it", inner);

  // Save and restore: a saved area drawn over, then restored.
  fg_box sb{10, 10, 120, 50};
  text(d, 14, 30, "saved area");
  fg_area_handle area = fg_save(d, sb);
  fg_fill_box(d, ink, FG_MODE_SET, sb);
  fg_restore(d, std::move(area));
  fg_draw_box(d, ink, FG_MODE_XOR, sb, all);
}

// A framebuffer device of the size of the part to save.
int part_width, part_height;
bool part_init(fg_display& d) { return fg_framebuffer_start(d, part_width, part_height); }
const fg_device part_device = {"PART", "a part of the sheet", part_init};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 7) {
    std::fprintf(stderr, "usage: gfx_sheet OUT.png [SCALE [LEFT BOTTOM RIGHT TOP]]\n");
    return 2;
  }
  int scale = argc >= 3 ? std::atoi(argv[2]) : 1;
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "gfx_sheet: SCALE must be 1 to 8\n");
    return 2;
  }
  fg_display d;
  if (!fg_init(d, fg_ram)) {
    std::fprintf(stderr, "gfx_sheet: RAM display failed\n");
    return 1;
  }
  draw_sheet(d);
  fg_display part;
  const fg_display* out = &d;
  if (argc == 7) {
    fg_box b = fg_intersect(fg_normal_box({std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                           std::atoi(argv[6])}),
                            d.display_box);
    part_width = b.right - b.left + 1;
    part_height = b.top - b.bottom + 1;
    if (b.empty() || !fg_init(part, part_device)) {
      std::fprintf(stderr, "gfx_sheet: the box must lie on the display\n");
      return 2;
    }
    for (int y = b.bottom; y <= b.top; ++y)
      for (int x = b.left; x <= b.right; ++x)
        fg_draw_dot(part, fg_read_dot(d, x, y), FG_MODE_SET, x - b.left, y - b.bottom);
    out = &part;
  }
  if (!save_png_file(*out, argv[1], scale)) {
    std::fprintf(stderr, "gfx_sheet: Error writing %s\n", argv[1]);
    return 1;
  }
  return 0;
}
