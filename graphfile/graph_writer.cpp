#include "graphfile/graph_writer.h"

#include "graphfile/graph_format.h"

namespace {

/// The text without its own final line end (if any) made safe to write.
std::string one_line(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  std::string out;
  append_graph_text(out, text);
  return out;
}

}  // namespace

bool graph_file_writer::open(const std::string& name) {
  row_started_ = false;
  return file_.open(name, "w");
}

void graph_file_writer::put(std::string_view s) {
  if (file_.is_open()) std::fwrite(s.data(), 1, s.size(), file_.file());
}

void graph_file_writer::parms(chart_type chart) {
  char line[] = "PARMS:V\n";
  line[6] = chart_letter[chart];
  put(line);
}

void graph_file_writer::keyed(const char* key, std::string_view text) {
  put(key);
  put(":");
  put(one_line(text));
  put("\n");
}

void graph_file_writer::start_item() {
  if (row_started_) put(",");
  row_started_ = true;
}

void graph_file_writer::value(float v) {
  start_item();
  std::string s;
  append_graph_value(s, v);
  put(s);
}

void graph_file_writer::item(const char* format, double v) {
  start_item();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  put(format_graph(format, v));
#pragma GCC diagnostic pop
}

void graph_file_writer::end_row() {
  put("\n");
  row_started_ = false;
}

void graph_file_writer::end_row(std::string_view title) {
  put(":");
  put(one_line(title));
  end_row();
}

void graph_file_writer::datatype(data_layout layout) {
  put("DATATYPE:");
  put(layout_name[layout]);
  put("\n");
}

void graph_file_writer::datatype_xy(int x_column, int y_column) {
  put(format_graph("DATATYPE:XY%d,%d\n", x_column, y_column));
}

void graph_file_writer::datatype_xy(int x_column, int y_column, int c) {
  put(format_graph("DATATYPE:XY%d,%d,%d\n", x_column, y_column, c));
}

void graph_file_writer::text(std::string_view text) { put(text); }

bool graph_file_writer::close() {
  if (!file_.is_open()) return true;
  return file_.commit();
}
