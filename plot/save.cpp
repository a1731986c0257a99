// Saving the graph.

#include "plot/save.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "fileio/atomic_file.h"
#include "gfx/bitmap_file.h"

bool save_text_file(const plot_state& st, const char* name) {
  graph_tables t = st.tables;
  const axis_settings& a = st.axis;
  const float in_use[AXIS_COUNT] = {a.minx, a.maxx, a.xinc, a.miny, a.maxy, a.yinc};  // ORDER AXIS
  std::copy(in_use, in_use + AXIS_COUNT, t.axis);
  // Written whole or not at all: the file read is never left cut short.
  atomic_file out;
  if (!out.open(name, "w")) return false;
  write_graph_file(out.file(), t);
  return out.commit();
}

bitmap_format bitmap_format_of(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool png = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".PNG") == 0;
  return png && upper.find(".MSP") == std::string::npos ? BITMAP_PNG : BITMAP_MSP;
}

bool save_bitmap_file(const plot_state& st, const char* name, bitmap_format format) {
  return format == BITMAP_PNG ? save_png_file(st.display, name, 1) : save_msp_file(st.display, name);
}
