// The window device under SDL's offscreen video driver: what the window
// shows is the framebuffer, scaled, and its keys come out as the menus
// expect them.

#include "gfx/window_device.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "gfx/framebuffer.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

struct offscreen_window {
  fg_display d;
  explicit offscreen_window(const char* mode) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    started = fg_init(d, *fg_find_device(mode));
  }
  bool started = false;
};

void push_text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void push_key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

}  // namespace

TEST(WindowDevice, PlacesTheFramebufferByAWholeFactorCentred) {
  struct {
    int fw, fh, ww, wh;
    fg_window_layout want;
  } cases[] = {
      {720, 348, 720, 348, {1, 0, 0}},
      {720, 348, 1500, 800, {2, 30, 52}},     // 2 fits both ways; 3 is too wide
      {640, 200, 1920, 1080, {3, 0, 240}},    // the width limits it
      {320, 200, 200, 100, {1, -60, -50}},    // smaller than the framebuffer: 1, cut at the edges
      {0, 0, 100, 100, {1, 50, 50}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, fg_window_place(c.fw, c.fh, c.ww, c.wh)) << c.fw << "x" << c.fh << " in " << c.ww << "x" << c.wh;
}

TEST(WindowDevice, ShowsTheFramebufferAndGivesItsKeys) {
  offscreen_window w("VGA13");
  ASSERT_TRUE(w.started) << fg_window_failure();
  fg_display& d = w.d;
  EXPECT_EQ((fg_box{0, 0, 319, 199}), d.display_box);
  fg_draw_line(d, d.drawing_color, FG_MODE_SET, 0, {0, 0, 319, 199}, d.display_box);
  fg_draw_text(d, d.drawing_color, FG_MODE_SET, 0, 10, 150, "Window", d.display_box);
  fg_fill_box(d, d.drawing_color, FG_MODE_SET, {300, 180, 319, 199});

  // Printable text as typed (other characters swallowed), Enter, Escape and
  // Backspace as the menus expect; arrows, function keys and keys with no
  // text are swallowed.
  push_key(SDLK_UP);
  push_key(SDLK_F1);
  push_text("\xc3\xa9Z,");
  push_key(SDLK_RETURN);
  push_key(SDLK_KP_ENTER);
  push_key(SDLK_ESCAPE);
  push_key(SDLK_BACKSPACE);
  push_key(SDLK_LSHIFT);
  push_text("q");
  for (int want : {int{'Z'}, int{','}, 13, 13, 27, 8, int{'q'}}) EXPECT_EQ(want, fg_read_key(d));

  // What the window shows: every framebuffer pixel at its scaled place.
  const fg_window_picture p = fg_window_read_back(d);
  ASSERT_GT(p.width, 0);
  const fg_window_layout at = fg_window_place(320, 200, p.width, p.height);
  const fg_bitmap& b = *fg_display_bitmap(d);
  long differ = 0, ink = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      for (int k = 0; k < at.factor * at.factor; ++k) {
        const int wx = at.x + x * at.factor + k % at.factor, wy = at.y + (199 - y) * at.factor + k / at.factor;
        if (wx < 0 || wy < 0 || wx >= p.width || wy >= p.height) continue;
        const uint32_t want = b.get(x, y) ? fg_window_ink : fg_window_paper;
        differ += p.pixels[static_cast<size_t>(wy) * p.width + wx] != want;
        ink += want == fg_window_ink;
      }
  EXPECT_EQ(0, differ);
  EXPECT_GT(ink, 400 * at.factor * at.factor);  // the diagonal, the word and the box
  if (at.x > 0) {
    EXPECT_EQ(fg_window_border, p.pixels[0]);
  }

  // Closing the window is a key of its own.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  EXPECT_EQ(fg_key_closed, fg_read_key(d));
  fg_term(d);
  EXPECT_TRUE(fg_window_read_back(d).pixels.empty());
}

TEST(WindowDevice, CtrlCInTheWindowRaisesTheInterrupt) {
  offscreen_window w("HERC");
  ASSERT_TRUE(w.started) << fg_window_failure();
  auto previous = std::signal(SIGINT, [](int) { interrupted = 1; });
  push_key(SDLK_c, KMOD_LCTRL);
  push_text("x");
  EXPECT_EQ('x', fg_read_key(w.d));
  EXPECT_EQ(1, interrupted);
  std::signal(SIGINT, previous);
}

TEST(WindowDevice, NoVideoIsAFailedStartThatSaysWhy) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  fg_display d;
  EXPECT_FALSE(fg_init(d, fg_window));
  EXPECT_FALSE(fg_started(d));
  EXPECT_NE(std::string::npos, fg_window_failure().find("no window can be opened")) << fg_window_failure();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_TRUE(fg_init(d, fg_window)) << fg_window_failure();  // and a later start still works
}
