// The display, its table of operations, and the checked entry points.

#include "gfx/device.h"

#include <algorithm>
#include <cctype>

#include "gfx/framebuffer.h"
#include "gfx/ram_device.h"
#include "gfx/terminal_device.h"
#include "gfx/window_device.h"

// ORDER of the styles: 0 solid, then the eight dash patterns.
const uint16_t fg_line_styles[fg_line_style_count] = {
    0xFFFF,  // 0 solid
    0xFF00,  // 1 long dash
    0xF0F0,  // 2 dash
    0x8888,  // 3 dots
    0xFF88,  // 4 dash dot
    0xFE48,  // 5 dash dot dot
    0xCCCC,  // 6 short dash
    0xFC70,  // 7 long and short dash
    0xAAAA,  // 8 fine dots
};

fg_box fg_normal_box(const fg_box& b) {
  return {std::min(b.left, b.right), std::min(b.bottom, b.top), std::max(b.left, b.right),
          std::max(b.bottom, b.top)};
}

fg_box fg_intersect(const fg_box& a, const fg_box& b) {
  return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
          std::min(a.top, b.top)};
}

/*
** The do-nothing entries.
*/
namespace {
void null_term(fg_display&) {}
fg_color null_read_dot(const fg_display&, int, int) { return 0; }
void null_draw_dot(fg_display&, fg_color, int, int, int) {}
void null_draw_line(fg_display&, fg_color, int, int, const fg_line&, const fg_box&) {}
void null_draw_box(fg_display&, fg_color, int, const fg_box&, const fg_box&) {}
void null_fill_box(fg_display&, fg_color, int, const fg_box&) {}
void null_draw_ellipse(fg_display&, fg_color, int, int, int, int, int, int, int, const fg_box&) {}
void null_flood_fill(fg_display&, int, int, fg_color, fg_color) {}
void null_draw_text(fg_display&, fg_color, int, int, int, int, std::string_view, const fg_box&) {}
fg_area_handle null_save(fg_display&, const fg_box&) { return nullptr; }
void null_restore(fg_display&, const fg_area&) {}
int null_read_key(fg_display&) { return fg_key_none; }
}  // namespace

const fg_ops fg_null_ops = {
    null_term,      null_read_dot,     null_draw_dot,   null_draw_line,
    null_draw_box,  null_fill_box,     null_draw_ellipse, null_flood_fill,
    null_draw_text, null_save,         null_restore,      null_read_key,
};

/*
** Device and mode tables.
*/
// A window in the size of a classic display mode.
#define WINDOW_ROW(name, w, h) {name, #w " x " #h, fg_window_init, w, h, true}
const fg_device fg_device_table[] = {
    {"RAM", "720 x 348 bitmap in memory, one bit a pixel", fg_ram_init, MY_XMAX + 1, MY_YMAX + 1, false},
    {"FG_RAM", "the same as RAM", fg_ram_init, MY_XMAX + 1, MY_YMAX + 1, false},
    {"WINDOW", "640 x 480", fg_window_init, 640, 480, true},
    {"KITTY", "kitty graphics", fg_terminal_init, 640, 480, true},
    {"SIXEL", "sixel graphics", fg_terminal_init, 640, 480, true},
    {"TEXT", "Unicode symbols", fg_terminal_init, 640, 480, true},
    WINDOW_ROW("CGAHIRES", 640, 200),     WINDOW_ROW("CGAMEDRES", 320, 200),
    WINDOW_ROW("EGAECD", 640, 350),       WINDOW_ROW("EGACOLOR", 640, 350),
    WINDOW_ROW("EGALOWRES", 320, 200),    WINDOW_ROW("EVGAHIRES", 800, 600),
    WINDOW_ROW("HERC", 720, 348),         WINDOW_ROW("ORCHIDPROHIRES", 800, 600),
    WINDOW_ROW("PARADISEHIRES", 800, 600), WINDOW_ROW("TRIDENTHIRES", 800, 600),
    WINDOW_ROW("VGA11", 640, 480),        WINDOW_ROW("VGA12", 640, 480),
    WINDOW_ROW("VGA13", 320, 200),        WINDOW_ROW("VEGAVGAHIRES", 800, 600),
    WINDOW_ROW("VESA0", 640, 400),        WINDOW_ROW("VESA1", 640, 480),
    WINDOW_ROW("VESA2", 800, 600),        WINDOW_ROW("VESA3", 800, 600),
    WINDOW_ROW("VESA5", 1024, 768),       WINDOW_ROW("VESA7", 1280, 1024),
    WINDOW_ROW("VESA6A", 800, 600),       WINDOW_ROW("TOSHIBA", 640, 400),
    WINDOW_ROW("DFIHIRES", 800, 600),
    {nullptr, nullptr, nullptr, 0, 0, false},
};
#undef WINDOW_ROW

const fg_device& fg_ram = fg_device_table[0];
const fg_device& fg_window = fg_device_table[2];
const fg_device& fg_terminal_kitty = fg_device_table[3];
const fg_device& fg_terminal_sixel = fg_device_table[4];
const fg_device& fg_terminal_text = fg_device_table[5];

namespace {
bool same_name(std::string_view a, const char* b) {
  std::string_view bv(b);
  return a.size() == bv.size() && std::equal(a.begin(), a.end(), bv.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}
}  // namespace

const fg_device* fg_find_device(std::string_view name) {
  for (const fg_device* d = fg_device_table; d->name; ++d)
    if (same_name(name, d->name)) return d;
  return nullptr;
}


/*
** Starting and ending a device.
*/
namespace {
void reset_display(fg_display& d) {
  d.ops = fg_null_ops;
  d.device = nullptr;
  d.display_box = fg_box{};
  d.color_count = 0;
  d.background = 0;
  d.drawing_color = 0;
  d.aspect_x = d.aspect_y = 1;
  d.state.reset();
  d.keeps_text = false;
  d.text.clear();
}

// Each optional operation the device left as the do-nothing entry gets the
// kit's general routine.
template <typename F>
void fill(F& entry, F null_entry, F generic) {
  if (entry == null_entry) entry = generic;
}

void fill_generic(fg_ops& o) {
  const fg_ops& n = fg_null_ops;
  const fg_ops& g = fg_generic_ops;
  fill(o.draw_line, n.draw_line, g.draw_line);
  fill(o.draw_box, n.draw_box, g.draw_box);
  fill(o.fill_box, n.fill_box, g.fill_box);
  fill(o.draw_ellipse, n.draw_ellipse, g.draw_ellipse);
  fill(o.flood_fill, n.flood_fill, g.flood_fill);
  fill(o.draw_text, n.draw_text, g.draw_text);
  fill(o.save, n.save, g.save);
  fill(o.restore, n.restore, g.restore);
}
}  // namespace

bool fg_init(fg_display& d, const fg_device& device) {
  fg_term(d);
  d.device = &device;
  if (!device.init || !device.init(d)) {
    reset_display(d);
    return false;
  }
  fill_generic(d.ops);
  return true;
}

bool fg_init_unseen(fg_display& d, const fg_device& device) {
  fg_term(d);
  d.device = &device;
  if (!fg_framebuffer_start(d, device.width, device.height)) {
    reset_display(d);
    return false;
  }
  fill_generic(d.ops);
  return true;
}

void fg_term(fg_display& d) {
  d.ops.term(d);
  reset_display(d);
}

bool fg_started(const fg_display& d) { return d.device != nullptr; }

fg_display::~fg_display() { fg_term(*this); }

/*
** Entry points: arguments are put in order and checked here, so that the
** operations of the table see only what they expect.
*/
fg_color fg_read_dot(const fg_display& d, int x, int y) {
  if (!d.display_box.contains(x, y)) return d.background;
  return d.ops.read_dot(d, x, y);
}

void fg_draw_dot(fg_display& d, fg_color color, int mode, int x, int y) {
  if (d.display_box.contains(x, y)) d.ops.draw_dot(d, color, mode, x, y);
}

void fg_draw_line(fg_display& d, fg_color color, int mode, int style, const fg_line& line,
                  const fg_box& clip) {
  fg_box c = fg_intersect(fg_normal_box(clip), d.display_box);
  if (c.empty()) return;
  if (style < 0 || style >= fg_line_style_count) style = 0;
  d.ops.draw_line(d, color, mode, style, line, c);
}

void fg_draw_box(fg_display& d, fg_color color, int mode, const fg_box& box, const fg_box& clip) {
  fg_box c = fg_intersect(fg_normal_box(clip), d.display_box);
  if (c.empty()) return;
  d.ops.draw_box(d, color, mode, fg_normal_box(box), c);
}

namespace {
// The pixels of a kept character's cell.
fg_box cell_box(const fg_display& d, const fg_text_cell& t) {
  return {t.x, t.y, t.x + d.char_width - 1, t.y + d.char_height - 1};
}

void drop_text_meeting(fg_display& d, const fg_box& b) {
  std::erase_if(d.text, [&](const fg_text_cell& t) { return !fg_intersect(cell_box(d, t), b).empty(); });
}
}  // namespace

void fg_fill_box(fg_display& d, fg_color color, int mode, const fg_box& box) {
  fg_box b = fg_intersect(fg_normal_box(box), d.display_box);
  if (b.empty()) return;
  d.ops.fill_box(d, color, mode, b);
  if (mode != FG_MODE_XOR) drop_text_meeting(d, b);
}

void fg_mark_text(fg_display& d, const fg_box& frame, int x, int y, std::string_view text) {
  if (!d.keeps_text) return;
  const fg_box inside = fg_intersect(fg_normal_box(frame), d.display_box);
  for (size_t i = 0; i < text.size(); ++i) {
    const long long left = x + static_cast<long long>(i) * d.char_width;
    if (left > inside.right) break;
    if (text[i] == ' ' || left < inside.left) continue;
    const fg_text_cell cell{static_cast<int>(left), y, text[i], frame};
    const fg_box b = cell_box(d, cell);
    if (fg_intersect(b, inside) != b) continue;
    auto same_place = [&](const fg_text_cell& t) { return t.x == cell.x && t.y == cell.y; };
    std::erase_if(d.text, same_place);
    d.text.push_back(cell);
  }
}

void fg_draw_ellipse(fg_display& d, fg_color color, int mode, int xc, int yc, int xr, int yr,
                     int start, int end, const fg_box& clip) {
  constexpr int largest_radius = 32767;
  if (xr < 0 || yr < 0 || xr > largest_radius || yr > largest_radius) return;
  fg_box c = fg_intersect(fg_normal_box(clip), d.display_box);
  if (c.empty()) return;
  // Nothing to do when the ellipse's bounding box misses the clip box.
  if (static_cast<long long>(xc) + xr < c.left || static_cast<long long>(xc) - xr > c.right ||
      static_cast<long long>(yc) + yr < c.bottom || static_cast<long long>(yc) - yr > c.top)
    return;
  d.ops.draw_ellipse(d, color, mode, xc, yc, xr, yr, start, end, c);
}

void fg_flood_fill(fg_display& d, int x, int y, fg_color fill, fg_color boundary) {
  if (d.display_box.contains(x, y)) d.ops.flood_fill(d, x, y, fill, boundary);
}

void fg_draw_text(fg_display& d, fg_color color, int mode, int rotation, int x, int y,
                  std::string_view text, const fg_box& clip) {
  fg_box c = fg_intersect(fg_normal_box(clip), d.display_box);
  if (c.empty() || text.empty()) return;
  if (fg_intersect(fg_text_box(d, rotation, x, y, static_cast<long long>(text.size())), c).empty())
    return;
  d.ops.draw_text(d, color, mode, ((rotation % 4) + 4) % 4, x, y, text, c);
}

fg_box fg_text_box(const fg_display& d, int rotation, int x, int y, long long length) {
  // Far ends are computed wide and held inside int, which no display reaches.
  auto hold = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
  };
  long long along = length * d.char_width - 1;
  long long across = d.char_height - 1;
  switch (((rotation % 4) + 4) % 4) {
    case 0: return {x, y, hold(x + along), hold(y + across)};
    case 1: return {hold(x - across), y, x, hold(y + along)};
    case 2: return {hold(x - along), hold(y - across), x, y};
    default: return {x, hold(y - along), hold(x + across), y};
  }
}

fg_area_handle fg_save(fg_display& d, const fg_box& box) {
  fg_box b = fg_intersect(fg_normal_box(box), d.display_box);
  if (b.empty()) return nullptr;
  fg_area_handle area = d.ops.save(d, b);
  if (area)
    for (const fg_text_cell& t : d.text)
      if (!fg_intersect(cell_box(d, t), b).empty()) area->text.push_back(t);
  return area;
}

void fg_restore(fg_display& d, fg_area_handle area) {
  if (!area) return;
  d.ops.restore(d, *area);
  if (!d.keeps_text) return;
  drop_text_meeting(d, area->box);
  d.text.insert(d.text.end(), area->text.begin(), area->text.end());
}

int fg_read_key(fg_display& d) { return d.ops.read_key(d); }
