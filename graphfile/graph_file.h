// The graph description file: the plain-text file that QUORBIAN's statistics
// commands write and QUORPLOT reads, draws and saves again.
//
// read_graph_text turns the text of a file into graph_tables, or into the
// one fatal message that describes what is wrong with it. It is a pure
// function of the text: no files, no globals left changed, no output. The
// graph program prints the message through its fatal path; the tests and the
// fuzz target compare it.
//
// graph_file_text and write_graph_file write the tables back in the order of
// "Save as text file". A file so written reads back to the same tables,
// except that values keep only the six decimals of "%f".
//
// graph_file_writer (graph_writer.h) is the helper the statistics commands
// use to write their own graph files.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

/// Markers stored among the data values; they never occur as data.
constexpr float value_missing = 1.0e10f;  // an empty item, or a column a short row does not reach
constexpr float value_omitted = 2.0e10f;  // the item OMIT
/// An axis setting the file has not given.
constexpr float not_given = 1.0e10f;

/// Limits of the tables.
constexpr size_t max_columns = 100;
constexpr size_t max_rows = 1000000;  // a million-row Regress G draws; more is refused
constexpr size_t max_row_titles = 100;   // rows from the 101st on have no title
constexpr size_t title_limit = 80;       // every text value is cut at this length
/// The longest logical line, continuations joined, not counting its line end:
/// room for a data row of max_columns values of any size in "%f" form and a
/// row title, so that every file the writer makes reads back.
constexpr size_t logical_line_limit = 4998;

/// The letter of PARMS. ORDER CHART
enum chart_type { CHART_BAR = 0, CHART_SCATTER = 1, CHART_LINE = 2 };
/// The data layout of DATATYPE. ORDER LAYOUT
enum data_layout { LAYOUT_GRC = 0, LAYOUT_GCR = 1, LAYOUT_GR = 2, LAYOUT_GC = 3, LAYOUT_XY = 4 };

/// The axis settings, in the order they are written. ORDER AXIS
enum axis_setting { AXIS_MINX, AXIS_MAXX, AXIS_XINC, AXIS_MINY, AXIS_MAXY, AXIS_YINC, AXIS_COUNT };

/// The ON/OFF display flags, in the order they are written. ORDER FLAG
enum graph_flag {
  FLAG_XAXIS, FLAG_YAXIS, FLAG_XTICKS, FLAG_YTICKS, FLAG_XSCALE, FLAG_YSCALE,
  FLAG_MEAN, FLAG_XONY, FLAG_YONX, FLAG_KEY, FLAG_MAINTITLE, FLAG_MAINXTITLE,
  FLAG_XTITLES, FLAG_YTITLE, FLAG_FLOATTITLES, FLAG_THREED, FLAG_COUNT
};

/// Key words of the file for each enum above, indexed by it.
extern const char chart_letter[3];                // ORDER CHART: 'V', 'S', 'L'
extern const char* const layout_name[5];          // ORDER LAYOUT: "GRC" ... "XY"
extern const char* const axis_name[AXIS_COUNT];   // ORDER AXIS: "MINX" ...
extern const char* const flag_name[FLAG_COUNT];   // ORDER FLAG: "XAXIS" ...
extern const bool flag_default[FLAG_COUNT];       // ORDER FLAG

/// One series of the XY layout.
struct xy_pair {
  int x_column = 0;   // counted from 0
  int y_column = 1;   // counted from 0
  float c = -1;       // > 0: column (from 1) holding z; 0: z = 1; < 0: z = -c
  bool operator==(const xy_pair&) const = default;
};

/// A TITLEF line: text placed in title units of the plot area.
struct floating_title {
  float x = 0;        // widths of the plot area from its left edge
  float y = 0;        // 0.6 is the top of the plot area
  int rotation = 0;   // degrees, within the 16-bit range
  std::string text;   // at most title_limit characters
  bool operator==(const floating_title&) const = default;
};

/// Everything one graph description file says.
///
/// Invariants after a successful read: every row holds column_title.size()
/// values; row_title.size() is the smaller of rows.size() and max_row_titles;
/// every text is at most title_limit characters; every data value is finite;
/// layout XY has at least one pair; when there are rows, every pair names
/// columns that exist (x_column, y_column, and c when c > 0).
///
/// Nothing is said about the axis settings beyond their being finite or
/// not_given: a file may give XINC 0 or MINX above MAXX, and whoever draws
/// them must cope.
struct graph_tables {
  chart_type chart = CHART_BAR;
  data_layout layout = LAYOUT_GRC;
  std::string title[2];                        // TITLE lines 1 and 2
  std::string row_heading;                     // TITLEC
  std::string value_title;                     // TITLEV
  std::string column_heading;                  // the first TITLEG
  std::vector<std::string> column_title;       // every later TITLEG, one per column
  std::vector<std::vector<float>> rows;        // data rows, value_missing / value_omitted as markers
  std::vector<std::string> row_title;          // titles of the first rows ("" for none)
  std::vector<floating_title> floating_titles; // TITLEF lines
  std::vector<xy_pair> pairs;                  // DATATYPE:XY lines
  float axis[AXIS_COUNT] = {not_given, not_given, not_given, not_given, not_given, not_given};
  bool flag[FLAG_COUNT] = {true, true, true, true, false, false, false, false,
                           false, true, true, true, true, true, true, false};  // ORDER FLAG
  int keypos = 2;   // KEYPOS, 1 to 5
  int shade = 0;    // SHADE, 0 to 10

  size_t column_count() const { return column_title.size(); }
  size_t row_count() const { return rows.size(); }
  /// The value at (row, column), both from 0; value_missing outside the table.
  float value(size_t row, size_t column) const;
  /// The title of a row ("" when it has none).
  const std::string& title_of_row(size_t row) const;

  bool operator==(const graph_tables&) const = default;
};

/// Reads the text of a graph description file into `tables`. On success
/// returns true. On failure returns false, leaves `tables` as a fresh
/// graph_tables and puts the fatal message into `message` (for instance
/// "Too many values in a row").
bool read_graph_text(std::string_view text, graph_tables& tables, std::string& message);

/// The most of a graph file that is read: many times the longest file the
/// tables can hold, so that only a runaway file (a device such as
/// /dev/zero, a log written without end) is refused.
constexpr size_t graph_file_size_limit = size_t(64) << 20;

/// The whole text of the file at `path`. A file that cannot be opened or
/// read fails with "Could not open file %s", one longer than
/// graph_file_size_limit with "Graph file too large".
bool read_graph_file_text(const std::string& path, std::string& text, std::string& message);

/// Reads the file at `path` (read_graph_file_text) with read_graph_text.
bool read_graph_path(const std::string& path, graph_tables& tables, std::string& message);

/// The tables as the text of a graph description file, in the order of
/// "Save as text file". Axis settings that are not_given are left out, and a
/// backslash or line end inside a text is written as a blank, so that the
/// file reads back to the same tables.
std::string graph_file_text(const graph_tables& tables);

/// Writes graph_file_text to an open file. False when the file's error
/// indicator is set afterwards.
bool write_graph_file(std::FILE* file, const graph_tables& tables);
