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
    if (!line.empty()) window_text(st, w, w.box.left + cw, static_cast<int>(y), line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    y -= ch;
  }
}

void window_text(plot_state& st, const menu_window& w, int x, int y, std::string_view text) {
  fg_draw_text(st.display, st.display.drawing_color, FG_MODE_SET, 0, x, y, text, w.box);
  fg_mark_text(st.display, w.box, x, y, text);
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
  st.last_message = text;
  ++st.messages_shown;
  show_window(st, w);
  if (keys_can_answer(st.keyboard) && try_next_key(st.keyboard) == key_closed && st.keyboard.on_end)
    st.keyboard.on_end(WINDOW_CLOSED);
  hide_window(st, w);
}

namespace {

// The input line of the line editor: the text, or its end when it is wider
// than the line, with the cursor cell after it.
struct input_line {
  plot_state& st;
  const menu_window& w;
  int x, y;     // bottom left corner of the first cell
  size_t cells; // cells on the line, the cursor's included

  // The first character shown: the text scrolls sideways to keep the
  // cursor on the line.
  size_t first(const std::string& text) const { return text.size() < cells ? 0 : text.size() - cells + 1; }

  void write(const std::string& text) {
    const int cw = st.geometry.cw, ch = st.geometry.ch;
    fg_fill_box(st.display, st.display.background, FG_MODE_SET,
                fg_intersect({x, y, x + static_cast<int>(cells) * cw - 1, y + ch - 1}, w.box));
    window_text(st, w, x, y, std::string_view(text).substr(first(text)));
  }
  // Shows or removes the cursor: its cell inverted.
  void flip_cursor(const std::string& text) {
    const int cw = st.geometry.cw, ch = st.geometry.ch;
    const int at = x + static_cast<int>(text.size() - first(text)) * cw;
    fg_fill_box(st.display, st.display.drawing_color, FG_MODE_XOR, fg_intersect({at, y, at + cw - 1, y + ch - 1}, w.box));
  }
};

}  // namespace

int edit_line(plot_state& st, std::string_view prompt, std::string& buffer, size_t max_length) {
  menu_window w;
  w.text = prompt;
  place_window(st, w, 5, 10, 70, 4);
  max_length = std::min(max_length, static_cast<size_t>(w.width - 2));
  show_window(st, w);
  input_line line{st, w, w.box.left + st.geometry.cw, w.box.bottom + st.geometry.ch, static_cast<size_t>(w.width - 2)};

  std::string answer;
  if (st.keyboard.script && script_read_line(st.keyboard, answer)) {
    if (answer.size() > max_length) answer.resize(max_length);
    const bool cancel = !answer.empty() && answer[0] == '^';
    if (!cancel && !answer.empty() && answer[0] != '_') buffer = answer;
    if (!cancel) line.write(buffer);
    hide_window(st, w);
    return cancel ? 0 : 1;
  }

  // From the keyboard. The default is kept whole even when it is longer
  // than the maximum: it can be shortened, not lengthened.
  std::string text = buffer;
  line.write(text);
  for (;;) {
    line.flip_cursor(text);
    const int c = next_key(st.keyboard);
    line.flip_cursor(text);
    if (c == key_escape) {
      hide_window(st, w);
      return 0;
    }
    if (c == key_enter) {
      hide_window(st, w);
      buffer = text;
      return 1;
    }
    if (c == key_backspace && !text.empty()) {
      text.pop_back();
    } else if (c >= 32 && c < 127 && text.size() < max_length) {
      text += static_cast<char>(c);
    } else {
      beep();
      continue;
    }
    line.write(text);
  }
}
