// Windows over the graph, and the message box.

#include "plot/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <unistd.h>

#include "plot/fatal.h"
#include "plot/plot_state.h"

void place_window(const plot_state& st, menu_window& w, int column, int row, int width, int height) {
  w.column = column;
  w.row = row;
  w.width = width;
  w.height = height;
  const plot_geometry& g = st.geometry;
  auto at = [](long long cells, int size, int origin) {
    return static_cast<int>(std::clamp<long long>(cells * size + origin, -(1LL << 30), 1LL << 30));
  };
  const fg_box box{at(column, g.cw, g.display.left), at(row, g.ch, g.display.bottom),
                   at(static_cast<long long>(column) + width, g.cw, g.display.left),
                   at(static_cast<long long>(row) + height, g.ch, g.display.bottom)};
  w.box = fg_intersect(box, g.display);
}

namespace {

// What is left of memory, for the report of a failed save: the free
// physical memory.
long memory_left() {
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? pages * size : 0;
}

}  // namespace

void show_window(plot_state& st, menu_window& w) {
  if (w.enabled) {
    if (w.shown && w.saved) fg_restore(st.display, std::move(w.saved));
    w.saved.reset();
    if (!w.box.empty()) {
      w.saved = fg_save(st.display, w.box);
      if (!w.saved) {
        fg_term(st.display);
        std::printf("fg_save() failed\nMenu text:\n%s\n\nMemory left: %ld\n", w.text.c_str(), memory_left());
        std::fflush(stdout);
        std::perror("\nperror()");
        fatal_error(st, "Out of memory saving menu area");
      }
    }
    w.shown = true;
  }
  if (w.draw)
    w.draw(st, w);
  else
    draw_window_text(st, w);
}

void hide_window(plot_state& st, menu_window& w) {
  if (!w.shown || !w.enabled) return;
  if (w.saved) fg_restore(st.display, std::move(w.saved));
  w.saved.reset();
  w.shown = false;
}

void draw_window_text(plot_state& st, menu_window& w) {
  if (w.box.empty()) return;
  fg_display& d = st.display;
  fg_fill_box(d, d.background, FG_MODE_SET, w.box);
  fg_draw_box(d, d.drawing_color, FG_MODE_SET, w.box, d.display_box);
  const int cw = st.geometry.cw, ch = st.geometry.ch;
  std::string_view text = w.text;
  long long y = w.box.top - ch;
  while (y >= -(1LL << 30)) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (y + ch <= w.box.bottom) break;  // the lines from here on lie below the window
    if (!line.empty()) fg_draw_text(d, d.drawing_color, FG_MODE_SET, 0, w.box.left + cw, static_cast<int>(y), line, w.box);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    y -= ch;
  }
}

void message_box(plot_state& st, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  text[77] = '\0';
  const int length = static_cast<int>(std::string_view(text).size());
  beep();
  menu_window w;
  w.text = text;
  place_window(st, w, 38 - (length + 2) / 2, 16, length + 2, 2);
  show_window(st, w);
  next_key(st.keyboard);
  hide_window(st, w);
}
