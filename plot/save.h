// Saving the graph: as a graph description file, or as a bitmap of what the
// display shows.
#pragma once

#include "plot/plot_state.h"

#include <string>

/// Writes the graph description file: the tables with the axis settings in
/// use, through atomic_file (fileio/), so an existing file is replaced only
/// once the new one is whole. False when the file cannot be made or any
/// write, the flush, the close or the rename fails; the old file is then as
/// it was.
bool save_text_file(const plot_state& st, const char* name);

/// The bitmap formats.
enum bitmap_format { BITMAP_MSP, BITMAP_PNG };

/// The format a file name asks for: PNG for a name ending in .PNG in any
/// case (unless it contains .MSP), else MSP.
bitmap_format bitmap_format_of(const std::string& name);

/// Writes what the display shows as an MSP (version 1) or PNG bitmap, black
/// drawing on white. False when the file cannot be opened or a write fails.
bool save_bitmap_file(const plot_state& st, const char* name, bitmap_format format);
