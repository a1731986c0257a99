// Saving what a display shows as a monochrome bitmap file: MSP (version 1,
// uncompressed) or PNG. Both read the display back dot by dot, so they work
// for every device; the picture is black drawing on white whatever the
// display's colours.
#pragma once

#include "gfx/device.h"

/// Writes the display as an MSP file: the 32-byte header (width and height
/// from the display box, aspect 1 : 1, the checksum), then the rows from the
/// top, each (width + 7) / 8 bytes, the leftmost pixel in bit 7, a 1 bit
/// where the pixel has the background colour (the bits past the width too).
/// False when the file cannot be opened or a write fails, or when the
/// display is not started or too large for the format.
bool save_msp_file(const fg_display& d, const char* name);

/// Writes the same picture as a PNG (grey, one bit a pixel, white
/// background). scale > 1 makes each pixel a scale x scale square, for
/// looking at small details. False as for save_msp_file.
bool save_png_file(const fg_display& d, const char* name, int scale = 1);
