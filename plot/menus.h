// QUORPLOT's menus: the top menu drawn over the graph, which chooses the
// chart type or opens a submenu (axes, titles, regression and mean, data
// layout, key, files), eXchange and hide Menu. Keys come from next_key, so a
// keystroke script drives all of it.
#pragma once

#include "plot/plot_state.h"

/// Makes the eight menu windows (none shown) and points st.top_menu at the
/// top menu. Needs the geometry (compute_geometry).
void create_menus(plot_state& st);

/// Shows the top menu and runs it until the user chooses Quit.
void run_menus(plot_state& st);

/// The text of a toggle menu: each "%s" of the template filled, in order,
/// with "ON " when that flag is off and "OFF" when it is on: what pressing
/// the item's key will do.
std::string toggle_text(const char* text, const graph_flag* flags, int count, const bool* flag);
