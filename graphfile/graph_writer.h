// graph_file_writer: how QUORBIAN's statistics commands write their graph
// files, one line at a time as the command computes them, so that the form
// of keyed lines, values and DATATYPE lines is decided here only.
//
//   graph_file_writer g;
//   if (!g.open(name)) return report_error(s, ERR_OPEN_FILE, name);
//   g.parms(CHART_SCATTER);
//   g.keyed("TITLE", "Correlation of X and Y");
//   ...
//   g.value(x); g.value(y); g.end_row();          // "x,y\n"
//   g.datatype_xy(1, 2);                          // "DATATYPE:XY1,2\n"
//   check_graph_write(s, g.file());
//   g.close();
//   show_graph(s, name);
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "fileio/atomic_file.h"
#include "graphfile/graph_file.h"

class graph_file_writer {
 public:
  graph_file_writer() = default;
  graph_file_writer(const graph_file_writer&) = delete;
  graph_file_writer& operator=(const graph_file_writer&) = delete;

  /// Starts the file. Nothing reaches `name` until close() succeeds, so a
  /// failed write leaves an earlier file of that name as it was. False when
  /// it cannot be created (the caller reports error 5 with the name).
  bool open(const std::string& name);
  bool is_open() const { return file_.is_open(); }
  /// The open file, for check_graph_write; null when none is open.
  std::FILE* file() const { return file_.file(); }

  /// "PARMS:%c\n" with V, S or L.
  void parms(chart_type chart);
  /// key:text and a line end. A text that ends in its own line end (a
  /// condition as it was read) gets no second one; a backslash or a line
  /// end inside the text is written as a blank so the line stays one line.
  void keyed(const char* key, std::string_view text);
  /// The next item of the current data row: "%f", "OMIT" for value_omitted,
  /// nothing for value_missing. Items are separated by ",".
  void value(float v);
  /// The next item of the current data row in another printf format.
  void item(const char* format, double v) __attribute__((format(printf, 2, 0)));
  /// Ends the current data row: a line end.
  void end_row();
  /// Ends the current data row with ":" and its row title (the title's own
  /// line end, if it has one, ends the line).
  void end_row(std::string_view title);
  /// "DATATYPE:%s\n" with GRC, GCR, GR or GC (for XY use datatype_xy).
  void datatype(data_layout layout);
  /// "DATATYPE:XY%d,%d\n", columns counted from 1.
  void datatype_xy(int x_column, int y_column);
  /// "DATATYPE:XY%d,%d,%d\n", columns counted from 1.
  void datatype_xy(int x_column, int y_column, int c);
  /// Text exactly as given, for a line no other call makes.
  void text(std::string_view text);

  /// Ends the file and puts it in place of any earlier one. False when a
  /// write failed (the earlier file is kept); report that first with
  /// check_graph_write(s, file()).
  bool close();

 private:
  void put(std::string_view s);
  void start_item();

  atomic_file file_;
  bool row_started_ = false;   // an item of the current row has been written
};
