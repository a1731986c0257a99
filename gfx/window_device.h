// The window device: the framebuffer shown in a desktop window (SDL2),
// scaled by a whole factor with its aspect kept, and the window's keys.
//
// Drawing goes to the framebuffer; the window shows it whenever the program
// waits for a key (read_key), and again when the window is uncovered or
// resized. Keys come out as the characters the menus expect: printable
// characters as typed, Enter 13, Escape 27, Backspace 8; arrows, function
// keys and other keys are swallowed. Closing the window gives fg_key_closed;
// Ctrl-C in the window raises SIGINT, as Ctrl-C at the terminal does.
//
// SDL's own signal handlers are switched off, so Ctrl-C stays the program's.
// Without a desktop, SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen)
// runs the same code, which is how the tests see the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/device.h"

/// The window device in its default size: the device table's WINDOW row.
extern const fg_device& fg_window;

/// Window device initialise, for the rows of the device table that show a
/// window: a framebuffer of the row's size, two colours, square pixels, and
/// a window on the desktop. False, with nothing left open, when no window
/// can be opened (fg_window_failure says why).
bool fg_window_init(fg_display& d);

/// Why the last window device start failed ("" when none did).
const std::string& fg_window_failure();

/// Where a framebuffer stands in a window: scaled by `factor`, the largest
/// whole factor at which it fits (at least 1), its top left corner at (x, y)
/// counted from the window's top left, centred.
struct fg_window_layout {
  int factor = 1, x = 0, y = 0;
  friend bool operator==(const fg_window_layout&, const fg_window_layout&) = default;
};
fg_window_layout fg_window_place(int fb_width, int fb_height, int window_width, int window_height);

/// What the window shows, read back from it (for tests): its size and one
/// 0xRRGGBB value a pixel, rows from the top. Empty when the display is not
/// a window device.
struct fg_window_picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
fg_window_picture fg_window_read_back(const fg_display& d);

/// The colours the window shows.
constexpr uint32_t fg_window_paper = 0xFFFFFF;   // the background colour
constexpr uint32_t fg_window_ink = 0x000000;     // the drawing colour
constexpr uint32_t fg_window_border = 0x404040;  // the window around the framebuffer
