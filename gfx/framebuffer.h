// Framebuffer devices: a two-colour bitmap in memory, one bit a pixel, of any
// size. The RAM device is the 720 x 348 one; a window device shows one of the
// size of the display mode it imitates.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/device.h"

/// One bit a pixel. Pixel (x, y) is bit x mod 8, counted from the least
/// significant bit, of byte x / 8 of row y; rows are counted from the bottom.
/// Every access is checked against the size first: a dot outside reads as 0
/// and is never written.
class fg_bitmap {
 public:
  /// The largest width and height accepted.
  static constexpr int largest_side = 16384;

  /// A cleared bitmap of that size. False, with the bitmap left empty, for a
  /// size out of range or when memory runs out.
  bool allocate(int width, int height);
  void release();

  int width() const { return width_; }
  int height() const { return height_; }
  int row_bytes() const { return row_bytes_; }
  bool inside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  bool get(int x, int y) const;
  void set(int x, int y);
  void clear(int x, int y);
  void flip(int x, int y);
  /// The bytes of row y (from the bottom); null outside.
  const uint8_t* row(int y) const;

 private:
  int width_ = 0, height_ = 0, row_bytes_ = 0;
  std::vector<uint8_t> bits_;  // row 0 first
};

/// A framebuffer device's state; a device built on it keeps its own data in
/// a class derived from this one.
struct fg_framebuffer_state : fg_device_state {
  fg_bitmap bitmap;
};

/// For a device's initialise routine: allocates a width x height bitmap,
/// sets the display box to (0, 0, width - 1, height - 1), two colours
/// (background 0, drawing colour 1) and a square pixel aspect, and installs
/// the framebuffer's read dot, draw dot and terminate. A device with data of
/// its own passes its state (derived from fg_framebuffer_state; its
/// destructor runs when the device terminates). False, the state released,
/// when the bitmap cannot be allocated.
bool fg_framebuffer_start(fg_display& d, int width, int height,
                          std::unique_ptr<fg_framebuffer_state> state = nullptr);

/// The bitmap of a display whose device is a framebuffer; null otherwise.
const fg_bitmap* fg_display_bitmap(const fg_display& d);
