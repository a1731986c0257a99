// The terminal display's pictures and keys, without a terminal.

#include <gtest/gtest.h>

#include <string>

#include "gfx/framebuffer.h"
#include "gfx/ram_device.h"
#include "gfx/terminal_device.h"
#include "gfx/terminal_keys.h"
#include "gfx/terminal_picture.h"

namespace {

// The rows of a symbol-form picture, escape sequences removed.
std::vector<std::string> screen_rows(const std::string& out) {
  std::vector<std::string> rows(1);
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\033') {
      if (i + 1 < out.size() && out[i + 1] == '[') {
        i += 2;
        while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      }
      continue;
    }
    if (out[i] == '\r') continue;
    if (out[i] == '\n') rows.emplace_back();
    else rows.back() += out[i];
  }
  return rows;
}

}  // namespace

TEST(TerminalPicture, Debug) {
  fg_display d;
  ASSERT_TRUE(fg_init(d, fg_ram));
  d.keeps_text = true;
  fg_draw_line(d, 1, FG_MODE_SET, 0, {0, 0, 719, 347}, d.display_box);
  fg_terminal_painter p(fg_picture_form::symbols, fg_colour_depth::none, true);
  const std::string out = p.paint(d, {80, 24, 0, 0});
  for (auto& r : screen_rows(out)) std::printf("[%s]\n", r.c_str());
}
