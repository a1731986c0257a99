// Windows drawn over the graph: the key, message boxes, the menus and the
// prompt of the line editor. A window sits on the character grid (column and
// row from the left and the bottom of the display); showing an enabled
// window saves the screen area under it and hiding it puts that area back,
// so the graph need not be redrawn.
//
// Every text of a window is written by window_text, the one place where a
// display learns which characters stand in a window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gfx/device.h"

struct plot_state;
struct menu_window;

/// Draws a window's contents; the plain routine is draw_window_text.
using window_draw = std::function<void(plot_state&, menu_window&)>;

struct menu_window {
  window_draw draw = nullptr;  // null: draw_window_text
  int column = 0, row = 0;     // lower left corner, in character cells
  int width = 0, height = 0;   // in character cells
  bool enabled = true;         // showing saves, hiding restores the area under the window
  bool shown = false;          // on screen with its area saved
  std::string text;            // lines separated by line breaks
  fg_box box;                  // the pixel box, clipped to the display
  fg_area_handle saved;        // the area under the window while it is shown
};

/// Places a window and computes its pixel box: left = column·cw + x1,
/// bottom = row·ch + y1, right = (column + width)·cw + x1, top = (row +
/// height)·ch + y1, each clipped to the display box.
void place_window(const plot_state& st, menu_window& w, int column, int row, int width, int height);

/// Shows a window: if it is enabled, saves the area under it (an area saved
/// before is put back first) and marks it shown; then draws it. When the
/// area cannot be saved the program ends through the fatal path ("Out of
/// memory saving menu area").
void show_window(plot_state& st, menu_window& w);
/// Hides a window that is shown and enabled: puts the saved area back.
void hide_window(plot_state& st, menu_window& w);
/// The plain draw routine: fills the pixel box with the background colour,
/// outlines it, and writes the text one line at a time from one character
/// cell in from the left and one character height below the top, each
/// following line one character height lower (empty lines keep their
/// place). The text is clipped to the window.
void draw_window_text(plot_state& st, menu_window& w);

/// Writes a line of text in a window with its bottom left corner at pixel
/// (x, y), clipped to the window.
void window_text(plot_state& st, const menu_window& w, int x, int y, std::string_view text);

/// Formats the text (cut at 77 characters), beeps, shows it in a window two
/// lines high and two characters wider than the text, centred on text
/// column 38 at text row 16, waits for a key and removes the window. The
/// wait is skipped when no key can answer it (keys_can_answer): no script,
/// no window and no terminal. The text is kept in st.last_message, and
/// st.messages_shown counts the boxes.
void message_box(plot_state& st, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// The line editor: a prompt window (column 5, row 10, 70 by 4) showing the
/// prompt, and below it the input line holding `buffer` as the default.
/// Returns 1 with `buffer` replaced by the answer, or 0 when the user pressed
/// Esc (buffer unchanged). At most `max_length` characters (and no more than
/// the window is wide less 2) can be typed; a longer default is kept whole,
/// and the input line shows the end of the text. While the keystroke script
/// is on, the answer is its next line, cut to the maximum: "^" at its start
/// cancels, "_" at its start or an empty line keeps the default.
int edit_line(plot_state& st, std::string_view prompt, std::string& buffer, size_t max_length);
