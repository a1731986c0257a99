// Saving the graph.

#include "plot/save.h"

#include <algorithm>
#include <cstdio>

#include "gfx/bitmap_file.h"

bool save_text_file(const plot_state& st, const char* name) {
  std::FILE* f = std::fopen(name, "w");
  if (!f) return false;
  graph_tables t = st.tables;
  const axis_settings& a = st.axis;
  const float in_use[AXIS_COUNT] = {a.minx, a.maxx, a.xinc, a.miny, a.maxy, a.yinc};  // ORDER AXIS
  std::copy(in_use, in_use + AXIS_COUNT, t.axis);
  // A write that fails (a full disk) is a failed save too, not a success.
  const bool written = write_graph_file(f, t);
  return std::fclose(f) == 0 && written;
}

bool save_bitmap_file(const plot_state& st, const char* name, bitmap_format format) {
  return format == BITMAP_PNG ? save_png_file(st.display, name, 1) : save_msp_file(st.display, name);
}
