// The top menu and its submenus.

#include "plot/menus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "plot/model.h"
#include "plot/prompts.h"
#include "plot/render.h"
#include "plot/save.h"

namespace {

const char* const bad_value = "Bad value, press any key to continue";

/*
** The windows.
*/
struct menu_row {
  menu_window menu_windows::*window;
  int column, row, width, height;
  const char* text;
  int toggle_count;               // the ON/OFF fields, each showing a flag
  graph_flag toggles[6];
};

const menu_row menu_table[] = {
    {&menu_windows::top, 10, 0, 60, 6,
     "Vertical bar chart   Scatter chart    Line graph     3d\n"
     "Axes                 Titles           Regression + mean    \n"
     "eXchange             Data             Key\n"
     "hide Menu            Files\n"
     "Quit",
     0, {}},
    {&menu_windows::data, 29, 10, 23, 6,
     "1. Rows and columns\n2. Columns and rows\n3. Rows\n4. Columns\n5. XY columns", 0, {}},
    {&menu_windows::titles, 10, 8, 61, 6,
     "1. Toggle main X title     %s  2. Toggle main Y title  %s\n"
     "3. Toggle X titles         %s  4. Toggle graph title   %s\n"
     "5. Toggle floating titles  %s  6. Edit titles\n"
     "\n"
     "ENTER Finished",
     5, {FLAG_MAINXTITLE, FLAG_YTITLE, FLAG_XTITLES, FLAG_MAINTITLE, FLAG_FLOATTITLES}},
    {&menu_windows::key, 22, 7, 35, 5, "1. Toggle key  %s   2. Move key\n3. Change shading\n\nENTER Finished", 1,
     {FLAG_KEY}},
    {&menu_windows::edit_titles, 14, 8, 50, 7,
     "1. Edit TITLE's       2. Edit TITLEC\n"
     "3. Edit TITLEV        4. Edit first TITLEG\n"
     "5. Edit TITLEG's      6. Edit row titles\n"
     "7. Edit TITLEF's\n"
     "\n"
     "ENTER Finished",
     0, {}},
    {&menu_windows::axes, 13, 7, 48, 7,
     "1. Toggle X axis   %s  2. Toggle Y axis   %s\n"
     "3. Toggle X ticks  %s  4. Toggle Y ticks  %s\n"
     "5. Toggle X scale  %s  6. Toggle Y scale  %s\n"
     "7. Rescale X and Y\n"
     "\n"
     "ENTER Finished",
     6, {FLAG_XAXIS, FLAG_YAXIS, FLAG_XTICKS, FLAG_YTICKS, FLAG_XSCALE, FLAG_YSCALE}},
    {&menu_windows::regression, 16, 8, 46, 5,
     "1. Toggle Y on X  %s  2. Toggle X on Y  %s\n3. Toggle mean    %s\n\nENTER Finished", 3,
     {FLAG_YONX, FLAG_XONY, FLAG_MEAN}},
    {&menu_windows::files, 18, 10, 44, 5,
     "1. Save as MSP file\n2. Save as text file (e.g. GRAPH.ME)\n\nENTER Finished", 0, {}},
};

const menu_row& row_of(const menu_windows& m, const menu_window& w) {
  for (const menu_row& r : menu_table)
    if (&(m.*r.window) == &w) return r;
  return menu_table[0];
}

int key(plot_state& st) { return next_key(st.keyboard); }

/*
** Toggle menus: keys 1 to n flip the flags of the ON/OFF fields, and the
** window is drawn again; `other` takes every other key and says whether the
** menu is finished.
*/
template <typename Other>
void run_toggle_menu(plot_state& st, menu_window& w, Other other) {
  const menu_row& r = row_of(st.menus, w);
  show_window(st, w);
  for (;;) {
    const int c = key(st);
    if (c >= '1' && c < '1' + r.toggle_count) {
      bool& f = st.tables.flag[r.toggles[c - '1']];
      f = !f;
      show_window(st, w);
    } else if (other(c)) {
      return;
    }
  }
}

// Enter hides the window and draws the graph again with what changed.
bool finish_on_enter(plot_state& st, menu_window& w, int c) {
  if (c != key_enter) return false;
  hide_window(st, w);
  redraw(st);
  return true;
}

/*
** Axes.
*/
void rescale_prompts(plot_state& st) {
  axis_settings& a = st.axis;
  const fg_box& area = st.geometry.plot_area;
  axis_values x{a.minx, a.maxx, a.xinc}, y{a.miny, a.maxy, a.yinc};
  std::string answer = axis_default(x);
  if (!edit_line(st, "Enter min x,max x,x increment:", answer, 40)) return;
  if (!read_axis_answer(answer, area.right - area.left + 1, x)) {
    message_box(st, "%s", bad_value);
    return;
  }
  answer = axis_default(y);
  if (!edit_line(st, "Enter min y,max y,y increment:", answer, 40)) return;
  if (!read_axis_answer(answer, area.top - area.bottom + 1, y)) {
    message_box(st, "%s", bad_value);
    return;
  }
  a.minx = x.min;
  a.miny = y.min;
  a.maxx = x.max;
  a.maxy = y.max;
  set_scale_factors(st);
  a.xinc = x.inc;
  a.yinc = y.inc;
}

void axes_menu(plot_state& st) {
  menu_window& w = st.menus.axes;
  run_toggle_menu(st, w, [&](int c) {
    if (c == '7') {
      hide_window(st, w);
      rescale_prompts(st);
      show_window(st, w);
    }
    return finish_on_enter(st, w, c);
  });
}

/*
** Titles.
*/
// Edits a text; true when it was answered (not Esc).
bool edit_text(plot_state& st, const char* prompt, std::string& text) {
  std::string answer = text;
  if (!edit_line(st, prompt, answer, title_limit)) return false;
  text = answer;
  return true;
}

// Edits each text of a list in turn until Esc; an empty answer removes the
// title (leaves it empty).
void edit_each(plot_state& st, const char* prompt, std::vector<std::string>& texts) {
  constexpr size_t most = 100;
  for (size_t i = 0; i < texts.size() && i < most; ++i)
    if (!edit_text(st, prompt, texts[i])) return;
}

// Asks for a floating title's position until the answer is good; false on
// Esc, which keeps the position it had.
bool edit_position(plot_state& st, floating_title& f, bool is_new) {
  for (;;) {
    std::string answer = is_new ? "" : position_default(f);
    if (!edit_line(st, "Enter X, Y, rotation", answer, 60)) return false;
    if (read_position_answer(answer, f)) return true;
    message_box(st, "%s", bad_value);
  }
}

void edit_floating_titles(plot_state& st) {
  std::vector<floating_title>& list = st.tables.floating_titles;
  for (size_t i = 0; i < list.size();) {
    std::string text = list[i].text;
    if (!edit_line(st, "Enter new TITLEF:", text, title_limit)) break;  // Esc: on to adding
    if (text.empty()) {
      list.erase(list.begin() + static_cast<long>(i));  // the next one is offered in its place
      continue;
    }
    list[i].text = text;
    edit_position(st, list[i], false);
    ++i;
  }
  for (;;) {
    floating_title f;
    if (!edit_line(st, "Enter next TITLEF (ESC to break out):", f.text, title_limit) || f.text.empty()) return;
    if (!edit_position(st, f, true)) return;
    list.push_back(std::move(f));
  }
}

void edit_titles_menu(plot_state& st) {
  menu_window& w = st.menus.edit_titles;
  graph_tables& t = st.tables;
  show_window(st, w);
  for (;;) {
    switch (key(st)) {
      case key_escape:
      case key_enter: hide_window(st, w); return;
      case '1':
        if (edit_text(st, "Enter first title line:", t.title[0]) && t.title[0].empty())
          t.title[1].clear();  // or the file written would read it back as line 1
        if (!t.title[0].empty()) edit_text(st, "Enter second title line:", t.title[1]);
        break;
      case '2': edit_text(st, "Enter new TITLEC:", t.row_heading); break;
      case '3': edit_text(st, "Enter new TITLEV:", t.value_title); break;
      case '4': edit_text(st, "Enter new first TITLEG:", t.column_heading); break;
      case '5': edit_each(st, "Enter next TITLEG (ESC to break out):", t.column_title); break;
      case '6': edit_each(st, "Enter next row title (ESC to break out):", t.row_title); break;
      case '7': edit_floating_titles(st); break;
      default: break;
    }
  }
}

void titles_menu(plot_state& st) {
  menu_window& w = st.menus.titles;
  run_toggle_menu(st, w, [&](int c) {
    if (c == '6') {
      hide_window(st, w);
      edit_titles_menu(st);
      build_key(st);
      show_window(st, w);
    }
    return finish_on_enter(st, w, c);
  });
}

/*
** Regression and mean, key.
*/
void regression_menu(plot_state& st) {
  menu_window& w = st.menus.regression;
  run_toggle_menu(st, w, [&](int c) { return finish_on_enter(st, w, c); });
}

// Asks for an integer until it lies within lo..hi; Esc keeps the value.
void ask_integer(plot_state& st, const char* prompt, int lo, int hi, int& value) {
  for (;;) {
    std::string answer = std::to_string(value);
    if (!edit_line(st, prompt, answer, 3)) return;
    if (read_integer_answer(answer, lo, hi, value)) return;
    message_box(st, "%s", bad_value);
  }
}

void key_menu(plot_state& st) {
  menu_window& w = st.menus.key;
  run_toggle_menu(st, w, [&](int c) {
    if (c == '2') ask_integer(st, "Enter new position (1-5)", 1, 5, st.tables.keypos);
    if (c == '3') ask_integer(st, "Enter new shading (1-10, or 0 for all different)", 0, 10, st.tables.shade);
    if (c != key_enter) return false;
    hide_window(st, w);
    build_key(st);
    redraw(st);
    return true;
  });
}

/*
** Data layout.
*/
// The XY pairs, entered one by one until Esc or an empty answer once there
// is at least one. False, with nothing changed, when there are no columns
// to pair.
bool enter_xy_pairs(plot_state& st) {
  const int columns = static_cast<int>(st.tables.column_count());
  if (columns == 0) return false;
  char prompt[80];
  std::snprintf(prompt, sizeof prompt, "There are %d data columns\nEnter numbers for next x,y[,z]", columns);
  std::vector<xy_pair> pairs;
  for (;;) {
    std::string answer;
    if (!edit_line(st, prompt, answer, 11) || answer.empty()) {
      if (!pairs.empty()) break;
      continue;
    }
    xy_pair p;
    if (read_pair_answer(answer, columns, p))
      pairs.push_back(p);
    else
      message_box(st, "%s", bad_value);
  }
  st.tables.pairs = std::move(pairs);
  return true;
}

void data_menu(plot_state& st) {
  menu_window& w = st.menus.data;
  show_window(st, w);
  int c;
  while ((c = key(st)) < '1' || c > '5') {
  }
  const data_layout layout = static_cast<data_layout>(c - '1');  // ORDER LAYOUT
  if (layout == LAYOUT_XY) {
    hide_window(st, w);
    const bool entered = enter_xy_pairs(st);
    show_window(st, w);
    if (!entered) {
      hide_window(st, w);
      return;
    }
  }
  st.tables.layout = layout;
  hide_window(st, w);
  rebuild(st);
  redraw(st);
}

void exchange(plot_state& st) {
  graph_tables& t = st.tables;
  switch (t.layout) {
    case LAYOUT_GRC: t.layout = LAYOUT_GCR; break;
    case LAYOUT_GCR: t.layout = LAYOUT_GRC; break;
    case LAYOUT_GR: t.layout = LAYOUT_GC; break;
    case LAYOUT_GC: t.layout = LAYOUT_GR; break;
    case LAYOUT_XY:
      for (xy_pair& p : t.pairs) std::swap(p.x_column, p.y_column);
      break;
  }
  rebuild(st);
  redraw(st);
}

/*
** Files.
*/
void files_menu(plot_state& st) {
  menu_window& w = st.menus.files;
  show_window(st, w);
  for (;;) {
    const int c = key(st);
    if (c == '1') {
      std::string name;
      if (edit_line(st, "Enter MSP file name:", name, 50)) {
        hide_window(st, w);
        const bool top_shown = st.top_menu->shown;
        hide_window(st, *st.top_menu);
        if (!save_bitmap_file(st, name.c_str(), bitmap_format_of(name))) message_box(st, "Error writing %s", name.c_str());
        if (top_shown) show_window(st, *st.top_menu);
        show_window(st, w);
      }
    } else if (c == '2') {
      std::string name = st.graph_file_name;
      if (edit_line(st, "Enter text file name:", name, 50) && !save_text_file(st, name.c_str()))
        message_box(st, "Error writing %s", name.c_str());
    } else if (c == key_escape || c == key_enter) {
      hide_window(st, w);
      redraw(st);
      return;
    }
  }
}

// Runs a submenu with the top menu out of the way.
void submenu(plot_state& st, void (*menu)(plot_state&)) {
  menu_window& top = *st.top_menu;
  const bool shown = top.shown;
  hide_window(st, top);
  menu(st);
  if (shown) show_window(st, top);
}

}  // namespace

std::string toggle_text(const char* text, const graph_flag* flags, int count, const bool* flag) {
  std::string out;
  int field = 0;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '%' && p[1] == 's' && field < count) {
      out += flag[flags[field++]] ? "OFF" : "ON ";
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

void create_menus(plot_state& st) {
  for (const menu_row& r : menu_table) {
    menu_window& w = st.menus.*r.window;
    place_window(st, w, r.column, r.row, r.width, r.height);
    w.text = r.text;
    if (r.toggle_count > 0)
      w.draw = [&r](plot_state& s, menu_window& win) {
        win.text = toggle_text(r.text, r.toggles, r.toggle_count, s.tables.flag);
        draw_window_text(s, win);
      };
  }
  st.top_menu = &st.menus.top;
}

void run_menus(plot_state& st) {
  graph_tables& t = st.tables;
  menu_window& top = st.menus.top;
  show_window(st, top);
  for (;;) {
    switch (std::toupper(key(st))) {
      case 'V': t.chart = CHART_BAR; redraw(st); break;
      case 'S': t.chart = CHART_SCATTER; redraw(st); break;
      case 'L': t.chart = CHART_LINE; redraw(st); break;
      case '3': t.flag[FLAG_THREED] = !t.flag[FLAG_THREED]; redraw(st); break;
      case 'X': exchange(st); break;
      case 'A': submenu(st, axes_menu); break;
      case 'T': submenu(st, titles_menu); break;
      case 'R': submenu(st, regression_menu); break;
      case 'D': submenu(st, data_menu); break;
      case 'K': submenu(st, key_menu); break;
      case 'F': submenu(st, files_menu); break;
      case 'M':
        if (top.shown)
          hide_window(st, top);
        else
          show_window(st, top);
        break;
      case 'Q': return;
      default: break;
    }
  }
}
