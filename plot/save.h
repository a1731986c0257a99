// Saving the graph: as a graph description file, or as a bitmap of what the
// display shows.
#pragma once

#include "plot/plot_state.h"

#include <string>

/// Writes the graph description file: the tables with the axis settings in
/// use. False when the file cannot be written (replace_file_text).
bool save_text_file(const plot_state& st, const char* name);

/// Puts the text in the file. A regular file (or a new one) is replaced
/// only once the new text is wholly written and flushed to disk: it is
/// written to a temporary file beside it, which is then renamed over it
/// (keeping the old file's permissions; a link is followed). A device is
/// written in place. False when any write, the flush, the close or the
/// rename fails; the old file is then as it was.
bool replace_file_text(const char* name, const std::string& text);

/// The bitmap formats.
enum bitmap_format { BITMAP_MSP, BITMAP_PNG };

/// The format a file name asks for: PNG for a name ending in .PNG in any
/// case (unless it contains .MSP), else MSP.
bitmap_format bitmap_format_of(const std::string& name);

/// Writes what the display shows as an MSP (version 1) or PNG bitmap, black
/// drawing on white. False when the file cannot be opened or a write fails.
bool save_bitmap_file(const plot_state& st, const char* name, bitmap_format format);
