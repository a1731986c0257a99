// Test helpers: a plot_state on the RAM display with a graph loaded from
// text, and ASCII pictures of what it shows (gfx/test_picture.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gfx/ram_device.h"
#include "gfx/test_picture.h"
#include "plot/model.h"
#include "plot/plot_state.h"
#include "plot/render.h"

struct plot_fixture {
  plot_state st;
  plot_fixture() {
    EXPECT_TRUE(fg_init(st.display, fg_ram));
    compute_geometry(st);
  }
  /// Loads the graph text (or fails the test with the message).
  void load(std::string_view text) {
    std::string message;
    ASSERT_TRUE(load_graph(st, text, message)) << message;
  }
  /// Loads and draws.
  void draw(std::string_view text) {
    load(text);
    redraw(st);
  }
  pixel_point at(float x, float y) const { return map_point(st, x, y); }
  bool ink(int x, int y) const { return fg_read_dot(st.display, x, y) != st.display.background; }
  bool ink(pixel_point p) const { return ink(p.x, p.y); }
  std::string look(const fg_box& b) const { return picture(st.display, b); }
};
