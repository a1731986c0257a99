// The RAM display device: graphs drawn "invisibly" into a 720 x 348 bitmap in
// memory, for saving without a screen (FG_DISPLAY=RAM) and for tests.
#pragma once

#include "gfx/device.h"

constexpr int MY_XMAX = 719;  // largest x and y of the RAM display
constexpr int MY_YMAX = 347;

/// The RAM display device: the device table's RAM row.
extern const fg_device& fg_ram;

/// RAM device initialise: the framebuffer of MY_XMAX + 1 by MY_YMAX + 1
/// pixels, colours background 0 and drawing 1, pixel aspect 730 : 875, the
/// kit's general routines for everything but read dot, draw dot and
/// terminate. False when memory runs out. Reached through fg_init(d, fg_ram).
bool fg_ram_init(fg_display& d);
