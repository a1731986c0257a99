/*
 * Reads keys, passes each through translate, applies it to the caller's string and redraws a
 * window of it that scrolls sideways. edit keeps a copy of the starting text for Escape, keeps the
 * cursor within the text, and shifts the two optional marks as characters come and go.
 * follow_cursor moves scroll_offset in whole steps until the cursor is inside the window. One
 * failure routine at file level serves every editor.
 */
#include "shell/line_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void default_failure(int code, const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::getchar();
  std::exit(code);
}

// Only the constructor calls it, with code 8, when the saved-text buffer cannot be allocated.
line_editor::failure_routine failure = default_failure;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Moves a mark (if set) by `delta` when `moves` says so.
void shift_mark(int& mark, bool moves, int delta) {
  if (mark >= 0 && moves) mark += delta;
}

}  // namespace

line_editor::failure_routine line_editor::set_failure_routine(failure_routine routine) {
  failure_routine old = failure;
  failure = routine ? routine : default_failure;
  return old;
}

line_editor::line_editor(console& con, int width, bool insert, help_routine help_fn,
                         uint8_t normal, uint8_t highlight, int max_len)
    : insert_mode(insert), help(help_fn), highlight_attr(highlight), normal_attr(normal), con_(con) {
  // Width is set first because the default max_length comes from it: width 20 gives 19, and width
  // 0 gives visible_width 1 and max_length 0.
  set_width(width);
  max_length = max_len < 0 ? std::max(visible_width - 1, 0) : max_len;
  // One byte more than max_length; edit cuts the text to max_length before copying it here, so the
  // copy fits.
  saved_.reset(new (std::nothrow) char[size_t(max_length) + 1]);
  if (!saved_) failure(8, "line editor - not enough memory");
}

void line_editor::set_width(int w) {
  visible_width = std::max(w, 1);
  // Width 20 gives clamp(19, 1, 10) = 10, width 10 gives 9, and widths of 2 or less give 1.
  scroll_step = std::clamp(w - 1, 1, 10);
}

void line_editor::set_cursor_shape() {
  con_.screen.shape = insert_mode ? cursor_shape::block : cursor_shape::line;
}

// Moves the window by whole steps, not onto the cursor: with width 20 and step 10, cursor 30 moves
// offset 0 to 10, then to 20, where 30 < 40 stops it.
void line_editor::follow_cursor(int cursor) {
  while (cursor < scroll_offset) scroll_offset = std::max(0, scroll_offset - scroll_step);
  while (cursor >= scroll_offset + visible_width) scroll_offset += scroll_step;
}

void line_editor::bell(bool single_key) {
  if (!single_key) con_.beep();
}

void line_editor::show(int row, int column, const std::string& text, int from, int ms, int me) {
  int len = int(text.size());
  for (int i = 0; i < visible_width; ++i) {
    int index = from + i;
    uint8_t ch = ' ';
    uint8_t attr = normal_attr;
    if (index < len) {
      ch = static_cast<uint8_t>(text[size_t(index)]);
      if (ch == '\f') ch = 1;
      else if (ch == '\t') ch = 2;
      else if (ch == '\v') ch = 3;
      // Highlights the half-open range [ms, me) only when both marks are set; cells past the text
      // become blanks in the normal attribute, which clears what the row held.
      if (ms >= 0 && me >= 0 && index >= ms && index < me) attr = highlight_attr;
    }
    con_.screen.put(row, column + i, ch, attr);
  }
}

int line_editor::edit(int row, int column, std::string& text, bool show_first, int cursor, int key,
                      int ms, int me, int offset) {
  if (int(text.size()) > max_length) text.resize(size_t(max_length));
  saved_length_ = int(text.size());
  std::memcpy(saved_.get(), text.data(), size_t(saved_length_));
  length = saved_length_;
  mark_start = ms;
  mark_end = me;
  // The offset comes from the argument on every call, so a caller must pass scroll_offset back to
  // keep the window where it was.
  scroll_offset = std::max(offset, 0);
  int cur = std::clamp(cursor, 0, length);
  follow_cursor(cur);
  set_cursor_shape();
  auto redraw = [&] {
    show(row, column, text, scroll_offset, mark_start, mark_end);
    con_.screen.set_cursor(row, column + cur - scroll_offset);
    con_.refresh();
  };
  if (show_first) redraw();
  else {
    con_.screen.set_cursor(row, column + cur - scroll_offset);
    con_.refresh();
  }

  const bool single = key != 0;
  for (;;) {
    int k = single ? key : read_key();
    // Checked before translate, so these two keys end the edit whatever a subclass maps.
    if (k == key_end_of_input || k == key_interrupted) {
      exit_position = cur;
      return k == key_end_of_input ? edit_input_ended : edit_interrupted;
    }
    k = translate(k);
    switch (k) {
      case key_backspace:
        if (cur > 0) {
          text.erase(size_t(cur - 1), 1);
          // The removed character was at cur - 1, so marks at cur or after move left: cursor 3
          // with marks 3 and 5 gives 2 and 4.
          shift_mark(mark_start, mark_start >= cur, -1);
          shift_mark(mark_end, mark_end >= cur, -1);
          --cur;
        } else {
          bell(single);
        }
        break;
      case key_delete:
        if (cur < length) {
          text.erase(size_t(cur), 1);
          // Only marks past the cursor move; at the end Delete does nothing and rings no bell.
          shift_mark(mark_start, mark_start > cur, -1);
          shift_mark(mark_end, mark_end > cur, -1);
        }
        break;
      case key_left:
        if (cur > 0) --cur;
        else bell(single);
        break;
      case key_right:
        if (cur < length) ++cur;
        else bell(single);
        break;
      case key_ctrl_left: {
        int p = cur - 1;
        while (p > 0 && !(!is_blank(text[size_t(p)]) && is_blank(text[size_t(p - 1)]))) --p;
        cur = std::max(p, 0);
        break;
      }
      case key_ctrl_right: {
        int p = cur + 1;
        while (p < length && !(!is_blank(text[size_t(p)]) && is_blank(text[size_t(p - 1)]))) ++p;
        cur = std::min(p, length);
        break;
      }
      case key_home:
        cur = 0;
        scroll_offset = 0;
        break;
      case key_end:
        cur = length;
        break;
      case key_ctrl_end:
        text.resize(size_t(cur));
        if (mark_start > cur) mark_start = cur;
        if (mark_end > cur) mark_end = cur;
        break;
      case key_ctrl_home:
        text.erase(0, size_t(cur));
        for (int* m : {&mark_start, &mark_end})
          if (*m >= 0) *m = *m >= cur ? *m - cur : 0;
        cur = 0;
        scroll_offset = 0;
        break;
      case key_insert:
        insert_mode = !insert_mode;
        set_cursor_shape();
        break;
      case key_escape:
        // Returns before the common tail, so neither the cursor nor the marks are moved.
        text.assign(saved_.get(), size_t(saved_length_));
        length = saved_length_;
        exit_position = cur;
        show(row, column, text, scroll_offset, mark_start, mark_end);
        con_.refresh();
        return edit_escape;
      case key_enter:
      case key_up:
      case key_down:
        exit_position = cur;
        return k == key_enter ? edit_enter : k == key_up ? edit_up : edit_down;
      default:
        if (k == key_f1 && help) {
          help(0);
          break;
        }
        int ch = key_char(k);
        // Only a character that lengthens the text needs room, and overwriting inside the text
        // always fits: with max_length 3, typing at the end of "abc" is refused in either mode.
        bool fits = insert_mode || cur == length ? length < max_length : true;
        if (!accept(ch) || !fits) {
          // Calls beep directly rather than through bell, so refusals sound in single-key mode
          // too.
          con_.beep();
          break;
        }
        if (!insert_mode && cur < length) {
          text[size_t(cur)] = char(ch);
        } else {
          text.insert(size_t(cur), 1, char(ch));
          shift_mark(mark_start, mark_start > cur, 1);
          shift_mark(mark_end, mark_end > cur, 1);
        }
        ++cur;
        break;
    }
    // The cases above work with the length from before this key; it is updated here for the next
    // key.
    length = int(text.size());
    follow_cursor(cur);
    redraw();
    if (single) {
      exit_position = cur;
      return edit_key_applied;
    }
  }
}
