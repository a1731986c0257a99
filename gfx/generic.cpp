// The kit's general routines, written once on the device's read dot and draw
// dot. They receive checked arguments (see fg_ops) and call the primitives
// only for dots inside the display box.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include "gfx/device.h"
#include "gfx/font.h"

namespace {

using wide = __int128;  // room for products of two 64-bit differences

/*
** Lines. Pixel i of a line (i = 0 .. n along its longer direction, n = the
** longer extent) lies at offset i there and at i * d / n across, rounded
** half away from the first end (so that mirror images of a line are mirror
** images in pixels too): the same pixels whether or not the line is clipped.
** The clip box limits the range of i first, so a line far longer than the
** display costs no more than one across it.
*/
void generic_line(fg_display& d, fg_color color, int mode, int style, const fg_line& l,
                  const fg_box& clip) {
  const uint16_t mask = fg_line_styles[style];
  const long long dx = static_cast<long long>(l.x2) - l.x1;
  const long long dy = static_cast<long long>(l.y2) - l.y1;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  // u is the longer direction, v the other.
  const long long u1 = x_major ? l.x1 : l.y1, v1 = x_major ? l.y1 : l.x1;
  const long long du = x_major ? dx : dy, dv = x_major ? dy : dx;
  const long long ulo = x_major ? clip.left : clip.bottom, uhi = x_major ? clip.right : clip.top;
  const long long vlo = x_major ? clip.bottom : clip.left, vhi = x_major ? clip.top : clip.right;
  const long long n = std::llabs(du);
  const long long su = du >= 0 ? 1 : -1;

  auto plot = [&](long long i, long long u, long long v) {
    if (v < vlo || v > vhi || u < ulo || u > uhi) return;
    if (!(mask & (0x8000u >> (i % 16)))) return;
    if (x_major)
      d.ops.draw_dot(d, color, mode, static_cast<int>(u), static_cast<int>(v));
    else
      d.ops.draw_dot(d, color, mode, static_cast<int>(v), static_cast<int>(u));
  };
  if (n == 0) {
    plot(0, u1, v1);
    return;
  }

  // Steps whose u lies in the clip box.
  long long first = su > 0 ? ulo - u1 : u1 - uhi;
  long long last = su > 0 ? uhi - u1 : u1 - ulo;
  first = std::max(first, 0LL);
  last = std::min(last, n);
  // Steps whose v lies near the clip box, found in floating point and
  // widened by two steps; the exact test is made per pixel.
  if (dv == 0) {
    if (v1 < vlo || v1 > vhi) return;
  } else {
    double a = static_cast<double>(vlo - 1 - v1) * static_cast<double>(n) / static_cast<double>(dv);
    double b = static_cast<double>(vhi + 1 - v1) * static_cast<double>(n) / static_cast<double>(dv);
    if (a > b) std::swap(a, b);
    if (b < static_cast<double>(first) - 2 || a > static_cast<double>(last) + 2) return;
    first = std::max(first, static_cast<long long>(std::floor(a)) - 2);
    last = std::min(last, static_cast<long long>(std::ceil(b)) + 2);
  }
  const long long sv = dv >= 0 ? 1 : -1, adv = std::llabs(dv);
  for (long long i = first; i <= last; ++i) {
    wide across = (2 * static_cast<wide>(i) * adv + n) / (2 * static_cast<wide>(n));
    plot(i, u1 + su * i, v1 + sv * static_cast<long long>(across));
  }
}

// The outline: bottom and top rows whole, the sides between them, so that in
// exclusive-or mode every pixel changes once.
void generic_box(fg_display& d, fg_color color, int mode, const fg_box& b, const fg_box& clip) {
  d.ops.draw_line(d, color, mode, 0, {b.left, b.bottom, b.right, b.bottom}, clip);
  if (b.top != b.bottom) d.ops.draw_line(d, color, mode, 0, {b.left, b.top, b.right, b.top}, clip);
  if (b.top - b.bottom < 2) return;
  d.ops.draw_line(d, color, mode, 0, {b.left, b.bottom + 1, b.left, b.top - 1}, clip);
  if (b.right != b.left)
    d.ops.draw_line(d, color, mode, 0, {b.right, b.bottom + 1, b.right, b.top - 1}, clip);
}

void generic_fill(fg_display& d, fg_color color, int mode, const fg_box& b) {
  for (int y = b.bottom; y <= b.top; ++y)
    for (int x = b.left; x <= b.right; ++x) d.ops.draw_dot(d, color, mode, x, y);
}

/*
** Ellipses: the midpoint method walks the quarter outline from (0, yr) to
** (xr, 0); its mirror images give the rest, the dots on the axes once. A dot
** belongs to the arc when its angle from the centre lies in it.
*/
void generic_ellipse(fg_display& d, fg_color color, int mode, int xc, int yc, int xr, int yr,
                     int start, int end, const fg_box& clip) {
  std::vector<std::pair<long long, long long>> quarter;
  try {
    if (xr == 0 || yr == 0) {
      // A flat ellipse is a line through the centre.
      for (long long x = 0; x <= xr; ++x) quarter.push_back({x, 0});
      for (long long y = 1; y <= yr; ++y) quarter.push_back({0, y});
    } else {
      const wide rx2 = static_cast<wide>(xr) * xr, ry2 = static_cast<wide>(yr) * yr;
      long long x = 0, y = yr;
      wide dx = 0, dy = 2 * rx2 * y;
      wide d1 = 4 * ry2 - 4 * rx2 * yr + rx2;  // decision values times 4
      while (dx < dy) {
        quarter.push_back({x, y});
        ++x;
        dx += 2 * ry2;
        if (d1 < 0) {
          d1 += 4 * (dx + ry2);
        } else {
          --y;
          dy -= 2 * rx2;
          d1 += 4 * (dx - dy + ry2);
        }
      }
      wide d2 = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
      while (y >= 0) {
        quarter.push_back({x, y});
        --y;
        dy -= 2 * rx2;
        if (d2 > 0) {
          d2 += 4 * (rx2 - dy);
        } else {
          ++x;
          dx += 2 * ry2;
          d2 += 4 * (dx - dy + rx2);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return;
  }

  const bool whole = static_cast<long long>(end) - start >= 3600;
  const int from = ((start % 3600) + 3600) % 3600;
  const int span = static_cast<int>(((static_cast<long long>(end) - start) % 3600 + 3600) % 3600);
  auto on_arc = [&](long long px, long long py) {
    if (whole) return true;
    double a = (px == 0 && py == 0) ? 0.0 : std::atan2(static_cast<double>(py), static_cast<double>(px));
    double tenths = a * 1800.0 / std::numbers::pi;  // -1800 .. 1800
    double rel = std::fmod(tenths - from + 7200.0, 3600.0);
    return rel <= span + 1e-9;
  };
  auto dot = [&](long long px, long long py) {
    long long x = xc + px, y = yc + py;
    if (!clip.contains(x, y) || !on_arc(px, py)) return;
    d.ops.draw_dot(d, color, mode, static_cast<int>(x), static_cast<int>(y));
  };
  std::pair<long long, long long> previous{-1, -1};
  for (auto [px, py] : quarter) {
    if (std::pair{px, py} == previous) continue;
    previous = {px, py};
    dot(px, py);
    if (px != 0) dot(-px, py);
    if (py != 0) dot(px, -py);
    if (px != 0 && py != 0) dot(-px, -py);
  }
}

/*
** Flood fill: runs of fillable dots along rows, seeds kept on a stack. A dot
** once filled has the fill colour and stops the fill; so that a device that
** cannot show the fill colour does not fill for ever, no more dots are drawn
** than the display holds. The cost follows the size of the region.
*/
void generic_flood(fg_display& d, int x0, int y0, fg_color fill, fg_color boundary) {
  const fg_box& box = d.display_box;
  long long budget = (static_cast<long long>(box.right) - box.left + 1) * (static_cast<long long>(box.top) - box.bottom + 1);
  auto fillable = [&](int x, int y) {
    fg_color c = d.ops.read_dot(d, x, y);
    return c != boundary && c != fill;
  };
  try {
    std::vector<std::pair<int, int>> seeds{{x0, y0}};
    while (!seeds.empty() && budget > 0) {
      auto [x, y] = seeds.back();
      seeds.pop_back();
      if (!fillable(x, y)) continue;
      int left = x, right = x;
      while (left > box.left && fillable(left - 1, y)) --left;
      while (right < box.right && fillable(right + 1, y)) ++right;
      for (int i = left; i <= right; ++i) d.ops.draw_dot(d, fill, FG_MODE_SET, i, y);
      budget -= right - left + 1;
      for (int ny : {y - 1, y + 1}) {
        if (ny < box.bottom || ny > box.top) continue;
        bool in_run = false;
        for (int i = left; i <= right; ++i) {
          bool f = fillable(i, ny);
          if (f && !in_run) seeds.push_back({i, ny});
          in_run = f;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: the fill stops where it is.
  }
}

/*
** Text: each character's dots, turned about the start pixel. Dot (c, r) of
** a character cell (column c from the left, row r from the top) lies at
** (along, across) = (i * cw + c, ch - 1 - r) before turning.
*/
void generic_text(fg_display& d, fg_color color, int mode, int q, int x, int y, std::string_view text,
                  const fg_box& clip) {
  const int cw = d.char_width, ch = d.char_height;
  for (size_t i = 0; i < text.size(); ++i) {
    const long long base = static_cast<long long>(i) * cw;
    const fg_glyph& g = fg_font_glyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < fg_font_height && r < ch; ++r) {
      for (int c = 0; c < fg_font_width && c < cw; ++c) {
        if (!(g.rows[r] & (0x80 >> c))) continue;
        long long along = base + c, across = ch - 1 - r, px, py;
        switch (q) {
          case 0: px = x + along; py = y + across; break;
          case 1: px = x - across; py = y + along; break;
          case 2: px = x - along; py = y - across; break;
          default: px = x + across; py = y - along; break;
        }
        if (clip.contains(px, py)) d.ops.draw_dot(d, color, mode, static_cast<int>(px), static_cast<int>(py));
      }
    }
  }
}

fg_area_handle generic_save(fg_display& d, const fg_box& b) {
  try {
    auto area = std::make_unique<fg_area>();
    area->box = b;
    area->pixels.reserve(static_cast<size_t>(b.right - b.left + 1) * static_cast<size_t>(b.top - b.bottom + 1));
    for (int y = b.bottom; y <= b.top; ++y)
      for (int x = b.left; x <= b.right; ++x) area->pixels.push_back(d.ops.read_dot(d, x, y));
    return area;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void generic_restore(fg_display& d, const fg_area& a) {
  const fg_box& b = a.box;
  if (b.empty() ||
      a.pixels.size() != static_cast<size_t>(b.right - b.left + 1) * static_cast<size_t>(b.top - b.bottom + 1))
    return;
  size_t k = 0;
  for (int y = b.bottom; y <= b.top; ++y)
    for (int x = b.left; x <= b.right; ++x, ++k)
      if (d.display_box.contains(x, y)) d.ops.draw_dot(d, a.pixels[k], FG_MODE_SET, x, y);
}

}  // namespace

const fg_ops fg_generic_ops = {
    nullptr,          nullptr,              nullptr,  // the device's own
    generic_line,     generic_box,          generic_fill,
    generic_ellipse,  generic_flood,        generic_text,
    generic_save,     generic_restore,
    nullptr,  // keys are the device's own
};
