// The worksheet: numeric columns C1..Cn with labels and print formats, the
// row flags that say which rows are selected, and the 40 variables V1..V20,
// VV1..VV20.
//
// The numbers live in one rv2d whose column 0 is the row flag (1.0 selected,
// 0.0 narrowed out) and whose columns 1..column_count are C1..Cn. Data row r
// (from 0) is matrix row r. The matrix always has at least one row: it holds
// exactly max(row_count, 1) rows, so the cells of current_row = 0 can be read
// even when the sheet has no data rows.
//
// Columns are numbered from 1; variables are referred to by negative indices,
// -1..-20 for V1..V20 and -21..-40 for VV1..VV20.
#pragma once

#include <array>
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "sheet_model/containers.h"

struct session;

constexpr int label_limit = 20;      // characters of a label
constexpr int variable_count = 40;   // V1..V20, VV1..VV20
constexpr int result_slot_count = 20;

/// Label and print format of one column or variable. Width and decimals only
/// change through set_column_format, which regenerates both format texts.
class column_header {
 public:
  std::string label;  // one word, at most label_limit characters

  column_header() { set_column_format(*this, 0, 0); }
  int width() const { return width_; }
  int decimals() const { return decimals_; }
  /// "%<width>.<decimals>f " (a value right-justified, then a blank).
  const std::string& value_format() const { return value_format_; }
  /// "%-<width>.<width>s " (a label left-justified and cut, then a blank).
  const std::string& label_format() const { return label_format_; }

  friend void set_column_format(column_header& header, int width, int decimals);

 private:
  int width_ = 0;
  int decimals_ = 0;
  std::string value_format_;
  std::string label_format_;
};

/// Stores width and decimals and regenerates value_format and label_format.
/// No range check: the commands check first.
void set_column_format(column_header& header, int width, int decimals);

/// The value, widened to double, printed as the header's value_format does:
/// at least width + 1 characters, the last a blank.
std::string format_value(const column_header& header, float value);
/// The label printed as the header's label_format does.
std::string format_label(const column_header& header);

/// Length of the value printed with "%.*f" and `decimals`, found from its
/// digits; only a value close to a power of ten, where rounding may carry
/// into another digit, and a value that is not finite are printed to count.
int printed_length(float value, int decimals);
/// A magnitude below which every value prints within `width` characters
/// with `decimals` places, a sign and a carry into another digit included
/// (0 when none is sure to), so that only larger values need printing.
double surely_fits_below(int width, int decimals);

class data_sheet {
 public:
  /// An empty sheet (one matrix row, the flag column alone) and the
  /// variables V1..VV20, each 6 wide with 4 decimals and the value 0.
  data_sheet();

  rv2d matrix;                        // column 0: row flags; 1..n: C1..Cn
  std::vector<column_header> headers; // column_count + 1; entry 0 is scratch
  int row_count = 0;
  int column_count = 0;
  int current_row = 0;                // data row (from 0) expressions read
  int default_width = 3;
  int default_decimals = 0;
  std::array<column_header, variable_count> variable_headers;
  std::array<float, variable_count> variable_values{};
  // The column total, mean and number of items of the last Basics.
  double xtotal = 0;
  double xmean = 0;
  double xnumber = 0;

  // ---- cells

  /// Cell of data row `row` (from 0) in column `column` (0 = the flag).
  float& cell(int row, int column) {
    assert(column >= 0 && column <= column_count);
    return matrix[row][column];
  }
  float cell(int row, int column) const {
    assert(column >= 0 && column <= column_count);
    return matrix[row][column];
  }
  /// True when the row's flag is non-zero (-0.0 counts as zero).
  bool row_valid(int row) const { return matrix[row][0] != 0.0f; }

  // ---- columns and variables by index

  /// True for 1..column_count and -1..-40.
  bool index_valid(int index) const;
  /// Header of a column (1..column_count) or a variable (-1..-40).
  column_header& header(int index);
  const column_header& header(int index) const;
  /// Value of variable -1..-40.
  float& variable(int index) {
    assert(index <= -1 && index >= -variable_count);
    return variable_values[static_cast<size_t>(-index - 1)];
  }

  /// Turns a word into a column (1..column_count) or a variable (-1..-40):
  /// C<n>, VV<n>, V<n> (either case, digits only after the letters), else a
  /// label compared without case on its first 20 characters, columns first.
  /// `extra_columns` lets C<n> reach that many columns past the last one.
  /// False (index 0) when nothing applies; reports nothing.
  bool resolve_reference(std::string_view word, int& index, int extra_columns = 0) const;

  /// The value printed with the column's or variable's value_format.
  std::string format_value(int index, float value) const;

  /// Widens the column to the longest value of a selected row (without its
  /// trailing blank), printing "\nWidth of C%d widened to %d\n" with
  /// out_print at each widening. Never narrows.
  void fit_column_width(session& s, int column);

  // ---- shape. Each returns 1, or 0 with the sheet unchanged after the
  // container's message (memory) or for a bad index.

  /// Room in `headers` for `columns` + 1 entries plus two spare ones.
  /// Returns 1, or 0 when memory is short.
  int reserve_headers(int columns);
  /// Inserts a column of zeros before column c (1..column_count + 1), with
  /// default_width, default_decimals and the label NEW. A shortage of room
  /// for the headers fails without a message (the caller reports it).
  int insert_column(int c);
  /// Removes column c (1..column_count). With the last column gone the
  /// sheet has no rows either.
  int delete_column(int c);
  /// Undoes insert_column(c): the column and its header go and the rows
  /// stay, whatever is left. Needs no memory.
  void take_back_column(int c);
  /// Inserts a selected row of zeros before data row r (0..row_count).
  int insert_row(int r);
  /// Removes data row r (0..row_count - 1).
  int delete_row(int r);
  /// Empties the sheet: no columns, no rows (the matrix: one row, one column).
  /// Returns 1, or 0 when even that could not be allocated.
  int clear();
  /// Sorts the data rows on a column (1..column_count), each row keeping its
  /// flag and cells. `tick` and `context` as for rv2d::sort_rows.
  int sort_rows(int column, bool descending, void (*tick)(void*) = nullptr, void* context = nullptr);
  /// Sets every data row's flag to 1.0 (selected).
  void select_all_rows();

  /// True when the parts agree: the matrix holds max(row_count, 1) rows of
  /// column_count + 1 cells, there are column_count + 1 headers and
  /// current_row is a row of the matrix.
  bool consistent() const;
};

/// Routes container failure messages to the session's command window
/// (cmd_print with "%s"). The session must outlive the routing.
void route_container_messages(session& s);

/// Stores the value, in single precision, into VV<counter + 1> and advances
/// the counter, while the counter is below 20; does nothing otherwise.
void record_result(data_sheet& sheet, int& counter, double value);
