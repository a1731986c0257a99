// libFuzzer target for the graph file reader (make fuzz).
//
// Any text must be read without a crash, a hang or a sanitizer report, and
// every failure must come with a message. When a text reads, the tables must
// keep their invariants, and writing them must give a file that reads back
// and writes again to the very same text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "graphfile/graph_file.h"

namespace {

void check(bool ok, const char* what, const std::string& detail = {}) {
  if (ok) return;
  std::fprintf(stderr, "graph_file_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

void check_invariants(const graph_tables& t) {
  size_t columns = t.column_count();
  check(columns <= max_columns, "too many columns");
  check(t.rows.size() <= max_rows, "too many rows");
  check(t.row_title.size() == std::min(t.rows.size(), max_row_titles), "row titles out of step");
  for (const auto& row : t.rows) {
    check(row.size() == columns, "row of the wrong width");
    for (float v : row) check(std::isfinite(v), "value not finite");
  }
  check(t.title[0].size() <= title_limit && t.title[1].size() <= title_limit, "long title");
  for (const auto& s : t.column_title) check(s.size() <= title_limit, "long column title");
  for (const auto& s : t.row_title) check(s.size() <= title_limit, "long row title");
  for (const auto& f : t.floating_titles) check(f.text.size() <= title_limit, "long floating title");
  check(t.layout != LAYOUT_XY || !t.pairs.empty(), "XY without a pair");
  if (!t.rows.empty()) {
    for (const auto& p : t.pairs) {
      check(p.x_column >= 0 && size_t(p.x_column) < columns, "x column out of range");
      check(p.y_column >= 0 && size_t(p.y_column) < columns, "y column out of range");
      check(p.c <= 0 || (p.c >= 1 && p.c <= float(columns)), "c out of range");
    }
  }
  check(t.keypos >= 1 && t.keypos <= 5 && t.shade >= 0 && t.shade <= 10, "keypos or shade out of range");
  for (float a : t.axis) check(std::isfinite(a), "axis setting not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  graph_tables t;
  std::string message;
  if (!read_graph_text(text, t, message)) {
    check(!message.empty(), "failure without a message");
    return 0;
  }
  check_invariants(t);
  std::string written = graph_file_text(t);
  graph_tables back;
  check(read_graph_text(written, back, message), "written file does not read back", message + "\n" + written);
  check(graph_file_text(back) == written, "second write differs", written);
  return 0;
}
