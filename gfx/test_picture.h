// Test helpers: a RAM display, and what it shows in a box as an ASCII
// picture (top row first, '#' for a dot not of the background colour).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gfx/device.h"
#include "gfx/ram_device.h"

inline std::string picture(const fg_display& d, const fg_box& box) {
  std::string s;
  for (int y = box.top; y >= box.bottom; --y) {
    for (int x = box.left; x <= box.right; ++x) s += fg_read_dot(d, x, y) == d.background ? '.' : '#';
    s += '\n';
  }
  return s;
}

/// Joins picture rows, each given as one string, with line ends.
inline std::string rows(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) (s += l) += '\n';
  return s;
}

/// How many dots of the box are not of the background colour.
inline long count_dots(const fg_display& d, const fg_box& box) {
  long n = 0;
  for (int y = box.bottom; y <= box.top; ++y)
    for (int x = box.left; x <= box.right; ++x) n += fg_read_dot(d, x, y) != d.background;
  return n;
}

struct ram_display : fg_display {
  ram_display() { EXPECT_TRUE(fg_init(*this, fg_ram)); }
  fg_color ink() const { return drawing_color; }
};
