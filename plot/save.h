// Saving the graph: as a graph description file, or as a bitmap of what the
// display shows.
#pragma once

#include "plot/plot_state.h"

/// Writes the graph description file: the tables with the axis settings in
/// use. False when the file cannot be opened for writing or a write fails.
bool save_text_file(const plot_state& st, const char* name);

/// The bitmap formats.
enum bitmap_format { BITMAP_MSP, BITMAP_PNG };

/// Writes what the display shows as an MSP (version 1) or PNG bitmap, black
/// drawing on white. False when the file cannot be opened or a write fails.
bool save_bitmap_file(const plot_state& st, const char* name, bitmap_format format);
