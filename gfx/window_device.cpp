// The window device, on SDL2.

#include "gfx/window_device.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <new>

#include "gfx/framebuffer.h"

namespace {

std::string last_failure;

struct window_state : fg_framebuffer_state {
  SDL_Window* window = nullptr;
  std::deque<int> typed;  // characters of a text event not yet handed out
  ~window_state() override {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
};

// Only fg_window_init installs the operations below, always with this state.
window_state& state_of(const fg_display& d) { return *static_cast<window_state*>(d.state.get()); }

// Copies the framebuffer into the window, scaled, and shows it.
void present(const fg_display& d) {
  const window_state& w = state_of(d);
  SDL_Surface* s = SDL_GetWindowSurface(w.window);
  if (!s) return;
  const fg_bitmap& b = w.bitmap;
  const fg_window_layout at = fg_window_place(b.width(), b.height(), s->w, s->h);
  auto rgb = [s](uint32_t c) { return SDL_MapRGB(s->format, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF); };
  const Uint32 paper = rgb(fg_window_paper), ink = rgb(fg_window_ink);
  SDL_FillRect(s, nullptr, rgb(fg_window_border));
  const int f = at.factor;
  if (s->format->BytesPerPixel == 4 && SDL_LockSurface(s) == 0) {
    for (int row = 0; row < b.height(); ++row) {
      const int y = b.height() - 1 - row;  // framebuffer rows count from the bottom
      for (int sub = 0; sub < f; ++sub) {
        const long top = at.y + static_cast<long>(row) * f + sub;
        if (top < 0 || top >= s->h) continue;
        auto* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + top * s->pitch);
        for (int x = 0; x < b.width(); ++x) {
          const Uint32 c = b.get(x, y) ? ink : paper;
          for (int k = 0; k < f; ++k) {
            const long left = at.x + static_cast<long>(x) * f + k;
            if (left >= 0 && left < s->w) line[left] = c;
          }
        }
      }
    }
    SDL_UnlockSurface(s);
  } else {
    for (int row = 0; row < b.height(); ++row)
      for (int x = 0; x < b.width(); ++x) {
        SDL_Rect r{at.x + x * f, at.y + row * f, f, f};
        SDL_FillRect(s, &r, b.get(x, b.height() - 1 - row) ? ink : paper);
      }
  }
  SDL_UpdateWindowSurface(w.window);
}

// The character a key gives, or fg_key_none for a key that is swallowed.
// Printable characters arrive as text events (so shifted keys and keyboard
// layouts come out as typed); this handles the keys that have no text.
int key_down(const SDL_Keysym& k) {
  if ((k.mod & KMOD_CTRL) && k.sym == SDLK_c) {
    // Typed into the window, it is meant for this program even when it was
    // started with interrupts ignored (in the background of a shell).
    struct sigaction now;
    if (sigaction(SIGINT, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return fg_key_none;
  }
  switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    default: return fg_key_none;
  }
}

// Waits until events may have come: until the X connection has something
// to read, or a short while. SDL_WaitEvent is not used: while it waits, SDL
// wakes itself for each event it queues by sending an event to the window
// over a second X connection, and when the window is closed soon after a key
// the server can take that request after the window is gone; the X error
// that comes back ends the program.
void wait_for_events(const window_state& w) {
  constexpr int longest_wait_ms = 50;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w.window, &info) && info.subsystem == SDL_SYSWM_X11) {
    struct pollfd p {ConnectionNumber(info.info.x11.display), POLLIN, 0};
    poll(&p, 1, longest_wait_ms);
  } else {
    SDL_Delay(10);
  }
}

int window_read_key(fg_display& d) {
  window_state& w = state_of(d);
  auto take = [&w] {
    const int c = w.typed.front();
    w.typed.pop_front();
    return c;
  };
  if (!w.typed.empty()) return take();
  present(d);
  SDL_Event e;
  for (;;) {
    if (!SDL_PollEvent(&e)) {
      wait_for_events(w);
      continue;
    }
    switch (e.type) {
      case SDL_QUIT: return fg_key_closed;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return fg_key_closed;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          present(d);
        break;
      case SDL_KEYDOWN: {
        const int c = key_down(e.key.keysym);
        if (c != fg_key_none) return c;
        break;
      }
      case SDL_TEXTINPUT:
        // Characters outside printable ASCII (the bytes of other UTF-8
        // characters) are swallowed: the font has none of them.
        for (const char* p = e.text.text; *p; ++p)
          if (*p >= 32 && *p < 127) w.typed.push_back(*p);
        if (!w.typed.empty()) return take();
        break;
      default: break;
    }
  }
}

bool fail(const char* what) {
  last_failure = std::string(what) + ": " + SDL_GetError();
  return false;
}

}  // namespace

const std::string& fg_window_failure() { return last_failure; }

fg_window_layout fg_window_place(int fb_width, int fb_height, int window_width, int window_height) {
  fg_window_layout at;
  if (fb_width > 0 && fb_height > 0)
    at.factor = std::max(1, std::min(window_width / fb_width, window_height / fb_height));
  at.x = (window_width - fb_width * at.factor) / 2;
  at.y = (window_height - fb_height * at.factor) / 2;
  return at;
}

bool fg_window_init(fg_display& d) {
  last_failure.clear();
  const int width = d.device ? d.device->width : 0, height = d.device ? d.device->height : 0;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's own framebuffer, not one drawn through OpenGL: two colours
  // need no graphics driver.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a desktop SDL would settle for a window nobody sees (its
  // offscreen driver); that is only for whoever asks for it by name.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool named = driver && *driver;
  if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    last_failure = "no window can be opened: no desktop (DISPLAY is not set)";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fail("no window can be opened");
    SDL_Quit();
    return false;
  }
  const std::string current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!named && current != "x11" && current != "wayland") {
    last_failure = "no window can be opened: no desktop answered";
    SDL_Quit();
    return false;
  }
  std::unique_ptr<window_state> w;
  try {
    w = std::make_unique<window_state>();  // from here its destructor closes SDL
  } catch (const std::bad_alloc&) {
    SDL_Quit();
    return false;
  }
  // The largest whole factor that leaves room on the screen.
  int factor = 1;
  SDL_Rect usable;
  if (width > 0 && height > 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0)
    factor = fg_window_place(width, height, usable.w * 9 / 10, usable.h * 9 / 10).factor;
  w->window = SDL_CreateWindow("QUORPLOT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * factor,
                               height * factor, SDL_WINDOW_RESIZABLE);
  if (!w->window) return fail("the window cannot be opened");
  if (!SDL_GetWindowSurface(w->window)) return fail("the window cannot be drawn");
  SDL_StartTextInput();
  if (!fg_framebuffer_start(d, width, height, std::move(w))) {
    last_failure = "out of memory";
    return false;
  }
  d.ops.read_key = window_read_key;
  return true;
}

fg_window_picture fg_window_read_back(const fg_display& d) {
  fg_window_picture p;
  if (!d.device || d.device->init != fg_window_init || !d.state) return p;
  SDL_Surface* s = SDL_GetWindowSurface(state_of(d).window);
  if (!s || SDL_LockSurface(s) != 0) return p;
  p.width = s->w;
  p.height = s->h;
  p.pixels.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 v = 0;
      std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                  s->format->BytesPerPixel);
      Uint8 r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      p.pixels[static_cast<size_t>(y) * s->w + x] = static_cast<uint32_t>(r) << 16 | g << 8 | b;
    }
  SDL_UnlockSurface(s);
  return p;
}
