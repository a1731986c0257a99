// MSP and PNG writers.

#include "gfx/bitmap_file.h"

#include "fileio/atomic_file.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

namespace {

// The display's picture, rows from the top, one bit a pixel with the leftmost
// in bit 7, 1 for background; each pixel repeated scale times both ways.
bool picture_rows(const fg_display& d, int scale, int& width, int& height, size_t& row_bytes,
                  std::vector<uint8_t>& rows) {
  const fg_box& b = d.display_box;
  if (!fg_started(d) || b.empty() || scale < 1) return false;
  long long w = (static_cast<long long>(b.right) - b.left + 1) * scale;
  long long h = (static_cast<long long>(b.top) - b.bottom + 1) * scale;
  if (w > 65535 || h > 65535) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  row_bytes = (static_cast<size_t>(width) + 7) / 8;
  try {
    rows.assign(row_bytes * static_cast<size_t>(height), 0xFF);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = b.top; y >= b.bottom; --y) {
    for (int x = b.left; x <= b.right; ++x) {
      if (fg_read_dot(d, x, y) == d.background) continue;
      for (int sy = 0; sy < scale; ++sy) {
        size_t row = static_cast<size_t>(b.top - y) * scale + sy;
        for (int sx = 0; sx < scale; ++sx) {
          size_t col = static_cast<size_t>(x - b.left) * scale + sx;
          rows[row * row_bytes + col / 8] &= static_cast<uint8_t>(~(0x80u >> (col % 8)));
        }
      }
    }
  }
  return true;
}


}  // namespace

bool save_msp_file(const fg_display& d, const char* name) {
  int width, height;
  size_t row_bytes;
  std::vector<uint8_t> rows;
  if (!picture_rows(d, 1, width, height, row_bytes, rows)) return false;

  const uint16_t key1 = 0x6144, key2 = 0x4D6E;
  uint16_t words[16] = {key1, key2, static_cast<uint16_t>(width), static_cast<uint16_t>(height), 1, 1};
  for (int i = 0; i < 12; ++i) words[12] ^= words[i];  // the checksum
  uint8_t header[32];
  for (int i = 0; i < 16; ++i) {
    header[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    header[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }

  atomic_file out;
  if (!out.open(name)) return false;
  bool ok = std::fwrite(header, 1, sizeof header, out.file()) == sizeof header &&
            std::fwrite(rows.data(), 1, rows.size(), out.file()) == rows.size();
  return ok && out.commit();
}

namespace {

[[noreturn]] void png_failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_warned(png_structp, png_const_charp) {}

// libpng leaves a failing call by longjmp; nothing here needs destroying
// when it does.
bool write_png(FILE* f, int width, int height, const uint8_t* rows, size_t row_bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rows + static_cast<size_t>(y) * row_bytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool save_png_file(const fg_display& d, const char* name, int scale) {
  int width, height;
  size_t row_bytes;
  std::vector<uint8_t> rows;
  if (!picture_rows(d, scale, width, height, row_bytes, rows)) return false;
  atomic_file out;
  if (!out.open(name)) return false;
  return write_png(out.file(), width, height, rows.data(), row_bytes) && out.commit();
}
