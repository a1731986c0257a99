// Two-colour framebuffers and the RAM device.

#include "gfx/framebuffer.h"

#include <memory>
#include <new>

#include "gfx/ram_device.h"

bool fg_bitmap::allocate(int width, int height) {
  release();
  if (width <= 0 || height <= 0 || width > largest_side || height > largest_side) return false;
  int row_bytes = (width + 7) / 8;
  try {
    bits_.assign(static_cast<size_t>(row_bytes) * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width_ = width;
  height_ = height;
  row_bytes_ = row_bytes;
  return true;
}

void fg_bitmap::release() {
  std::vector<uint8_t>().swap(bits_);
  width_ = height_ = row_bytes_ = 0;
}

bool fg_bitmap::get(int x, int y) const {
  if (!inside(x, y)) return false;
  return bits_[static_cast<size_t>(y) * row_bytes_ + x / 8] & (1u << (x % 8));
}

void fg_bitmap::set(int x, int y) {
  if (inside(x, y)) bits_[static_cast<size_t>(y) * row_bytes_ + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
}

void fg_bitmap::clear(int x, int y) {
  if (inside(x, y)) bits_[static_cast<size_t>(y) * row_bytes_ + x / 8] &= static_cast<uint8_t>(~(1u << (x % 8)));
}

void fg_bitmap::flip(int x, int y) {
  if (inside(x, y)) bits_[static_cast<size_t>(y) * row_bytes_ + x / 8] ^= static_cast<uint8_t>(1u << (x % 8));
}

const uint8_t* fg_bitmap::row(int y) const {
  if (y < 0 || y >= height_) return nullptr;
  return bits_.data() + static_cast<size_t>(y) * row_bytes_;
}

/*
** The framebuffer's primitives.
*/
namespace {

// Only fg_framebuffer_start installs these primitives, always together with
// its state, so the state's type is known.
fg_framebuffer_state* framebuffer(const fg_display& d) {
  return static_cast<fg_framebuffer_state*>(d.state.get());
}

fg_color fb_read_dot(const fg_display& d, int x, int y) {
  const fg_framebuffer_state* fb = framebuffer(d);
  return fb && fb->bitmap.get(x, y) ? d.drawing_color : d.background;
}

// Background in mode 0 clears the dot, the drawing colour in mode 0 sets it
// and in exclusive-or mode inverts it; any other colour or mode leaves it.
void fb_draw_dot(fg_display& d, fg_color color, int mode, int x, int y) {
  fg_framebuffer_state* fb = framebuffer(d);
  if (!fb) return;
  if (mode == FG_MODE_SET && color == d.background)
    fb->bitmap.clear(x, y);
  else if (mode == FG_MODE_SET && color == d.drawing_color)
    fb->bitmap.set(x, y);
  else if (mode == FG_MODE_XOR && color == d.drawing_color)
    fb->bitmap.flip(x, y);
}

// Back to the do-nothing entries; the bitmap is released.
void fb_term(fg_display& d) {
  d.ops = fg_null_ops;
  d.state.reset();
}

}  // namespace

bool fg_framebuffer_start(fg_display& d, int width, int height, std::unique_ptr<fg_framebuffer_state> state) {
  d.ops = fg_null_ops;
  if (!state) {
    try {
      state = std::make_unique<fg_framebuffer_state>();
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  fg_framebuffer_state* fb = state.get();
  d.state = std::move(state);
  if (!fb->bitmap.allocate(width, height)) {
    d.state.reset();
    return false;
  }
  d.ops.term = fb_term;
  d.ops.read_dot = fb_read_dot;
  d.ops.draw_dot = fb_draw_dot;
  d.display_box = {0, 0, width - 1, height - 1};
  d.color_count = 2;
  d.background = 0;
  d.drawing_color = 1;
  d.aspect_x = d.aspect_y = 1;
  return true;
}

const fg_bitmap* fg_display_bitmap(const fg_display& d) {
  const auto* fb = dynamic_cast<const fg_framebuffer_state*>(d.state.get());
  return fb ? &fb->bitmap : nullptr;
}

bool fg_ram_init(fg_display& d) {
  if (!fg_framebuffer_start(d, MY_XMAX + 1, MY_YMAX + 1)) return false;
  d.aspect_x = 730;
  d.aspect_y = 875;
  return true;
}
