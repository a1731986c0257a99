// QUORPLOT's program-wide state: the display, the graph model built from the
// graph description file, the key, the keyboard. One object, made at
// start-up and passed by reference, so that a test can make a fresh one.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/device.h"
#include "graphfile/graph_file.h"
#include "plot/keyboard.h"
#include "plot/window.h"

/// Where the pixels of the graph go, computed once from the display box and
/// the character cell (compute_geometry, render.h).
struct plot_geometry {
  fg_box display;        // the display box
  int cw = 8, ch = 14;   // the character cell
  fg_box plot_area;      // axes and data
  fg_box outer_frame;    // the plot area grown by one character cell: lines and markers are clipped to it
};

/// The axis settings in use (single precision, as the file stores them).
struct axis_settings {
  float minx = 0, maxx = 1, xinc = 1;
  float miny = 0, maxy = 1, yinc = 1;
  float zmin = 0, zmax = 1, zinc = 1;
};

/// Pixels per data unit of each axis.
struct scale_factors {
  float x = 1, y = 1, z = 1;
};

/// A text of the tables that a series or an axis shows. Held as a place in
/// the tables rather than a pointer, so an edit of the tables never leaves
/// it dangling.
struct text_ref {
  enum kind_t { NONE, ROW_HEADING, COLUMN_HEADING, VALUE_TITLE, COLUMN_TITLE, ROW_TITLE };
  kind_t kind = NONE;
  size_t index = 0;  // the column or row, for COLUMN_TITLE and ROW_TITLE
};

struct plot_point {
  float x = 0, y = 0, z = 1;
  int color = 3;  // colour index: 3 for the first column, row or pair, then 4, ...
};

/// A statistics line of a series, in data units.
struct stat_line {
  bool defined = false;  // false when the series gives it no slope (too few points, no spread)
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int color = 3;
};

struct plot_series {
  std::vector<plot_point> points;  // in row or column order
  text_ref title;
  float label_position = 0;        // x at which the title is written under the axis
  stat_line y_on_x, x_on_y, mean;
};

/// The key: its text and the window that shows it.
struct key_state {
  std::string text;
  int entries = 0;
  menu_window window;  // not enabled: it is part of the graph and saves nothing under it
  key_state() {
    window.column = 10;  // where the key stays while KEYPOS is none of 1 to 5
    window.row = 15;
    window.enabled = false;
  }
};

/// The eight menu windows (menus.h makes them).
struct menu_windows {
  menu_window top, data, titles, key, edit_titles, axes, regression, files;
};

struct plot_state {
  fg_display display;
  plot_geometry geometry;
  keyboard_state keyboard;

  graph_tables tables;            // what the graph file said, changed by the menus
  axis_settings axis;
  scale_factors scale;
  std::vector<plot_series> series;
  text_ref x_title, y_title;      // the axis titles of the current layout
  key_state key;
  menu_windows menus;
  menu_window* top_menu = nullptr;  // the top menu, when there is one; hidden while the graph is drawn
  std::string graph_file_name;      // the file the graph came from
  std::string last_message;         // what the last message box said
  long messages_shown = 0;          // message boxes so far
};
