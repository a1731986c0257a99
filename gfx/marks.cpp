// Shading patterns and markers, drawn through the display's operations.

#include "gfx/marks.h"

// ORDER of the patterns: style numbers 3 to 10.
const uint8_t fg_shading_patterns[fg_pattern_count][8] = {
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99},
    {0x33, 0x66, 0x00, 0x00, 0x33, 0x66, 0x00, 0x00},
    {0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33},
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33},
    {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0},
    {0x33, 0x33, 0xFF, 0xFF, 0x33, 0x33, 0xFF, 0xFF},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
};

void fg_fill_pattern(fg_display& d, fg_color color, int mode, int pattern, const fg_box& box,
                     const fg_box& clip) {
  if (pattern < 0 || pattern >= fg_pattern_count) return;
  fg_box b = fg_intersect(fg_intersect(fg_normal_box(box), fg_normal_box(clip)), d.display_box);
  const uint8_t* bytes = fg_shading_patterns[pattern];
  for (int y = b.bottom; y <= b.top; ++y)
    for (int x = b.left; x <= b.right; ++x)
      if (bytes[((x % 8) + 8) % 8] & (0x80 >> (((y % 8) + 8) % 8))) d.ops.draw_dot(d, color, mode, x, y);
}

namespace {

// A marker's corners are computed wide; near the ends of int they are far
// outside any display, and holding them there keeps them so.
int hold(long long v) {
  constexpr long long far = 1LL << 30;
  return static_cast<int>(v < -far ? -far : v > far ? far : v);
}

void line(fg_display& d, fg_color color, long long x1, long long y1, long long x2, long long y2,
          const fg_box& clip) {
  fg_draw_line(d, color, FG_MODE_SET, 0, {hold(x1), hold(y1), hold(x2), hold(y2)}, clip);
}

void triangle(fg_display& d, fg_color color, long long a, long long b, long long r, const fg_box& clip) {
  // r > 0 points down (apex below), r < 0 up.
  line(d, color, a, b - r, a - r, b + r, clip);
  line(d, color, a, b - r, a + r, b + r, clip);
  line(d, color, a - r, b + r, a + r, b + r, clip);
}

}  // namespace

void fg_draw_marker(fg_display& d, fg_color color, fg_marker marker, int a, int b, const fg_box& clip) {
  const long long cw = d.char_width, ch = d.char_height, r = ch / 4;
  const long long x = a, y = b;
  switch (marker) {
    case FG_MARKER_DOT: {
      fg_box c = fg_intersect(fg_normal_box(clip), d.display_box);
      for (long long dy = 0; dy <= 1; ++dy)
        for (long long dx = 0; dx <= 1; ++dx)
          if (c.contains(x + dx, y + dy))
            d.ops.draw_dot(d, color, FG_MODE_SET, static_cast<int>(x + dx), static_cast<int>(y + dy));
      break;
    }
    case FG_MARKER_PLUS:
      line(d, color, x - cw / 4, y, x + cw / 2 - cw / 4, y, clip);
      line(d, color, x, y - ch / 4, x, y + ch / 2 - ch / 4, clip);
      break;
    case FG_MARKER_CROSS:
      line(d, color, x - cw / 4, y - ch / 4, x + cw / 2 - cw / 4, y + ch / 2 - ch / 4, clip);
      line(d, color, x - cw / 4, y + ch / 2 - ch / 4, x + cw / 2 - cw / 4, y - ch / 4, clip);
      break;
    case FG_MARKER_SQUARE:
      line(d, color, x - cw / 4, y - ch / 4, x + cw / 4, y - ch / 4, clip);
      line(d, color, x + cw / 4, y - ch / 4, x + cw / 4, y + ch / 4, clip);
      line(d, color, x + cw / 4, y + ch / 4, x - cw / 4, y + ch / 4, clip);
      line(d, color, x - cw / 4, y + ch / 4, x - cw / 4, y - ch / 4, clip);
      break;
    case FG_MARKER_DIAMOND:
      line(d, color, x, y - r, x - r, y, clip);
      line(d, color, x - r, y, x, y + r, clip);
      line(d, color, x, y + r, x + r, y, clip);
      line(d, color, x + r, y, x, y - r, clip);
      break;
    case FG_MARKER_TRIANGLE_DOWN:
      triangle(d, color, x, y, r, clip);
      break;
    case FG_MARKER_TRIANGLE_UP:
      triangle(d, color, x, y, -r, clip);
      break;
    case FG_MARKER_ELLIPSE:
      fg_draw_ellipse(d, color, FG_MODE_SET, hold(x), hold(y), static_cast<int>(cw / 2),
                      static_cast<int>(ch / 4), 0, 3600, clip);
      break;
    case FG_MARKER_BOTH_TRIANGLES:
      triangle(d, color, x, y, r, clip);
      triangle(d, color, x, y, -r, clip);
      break;
  }
}
