/*
 * Keeps the worksheet's numbers, column headers and variables in step, and answers questions about
 * them. Each header carries width, decimals and format texts, and set_column_format rebuilds all
 * of them together. printed_length and surely_fits_below let fit_column_width measure only the
 * values that might overflow a column. resolve_reference turns typed words into column or variable
 * indices. The shape operations change the rv2d matrix first and the headers vector after it;
 * header room is reserved beforehand, so the header insert after a matrix change needs no
 * allocation.
 */
#include "sheet_model/data_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <new>

#include "session/session.h"

// ---------------------------------------------------------------- headers

void set_column_format(column_header& header, int width, int decimals) {
  header.width_ = width;
  header.decimals_ = decimals;
  // The doubled %% prints a literal percent sign, so width 8 with 2 decimals gives "%8.2f " and
  // "%-8.8s ".
  header.value_format_ = format_text("%%%d.%df ", width, decimals);
  header.label_format_ = format_text("%%-%d.%ds ", width, width);
}

// Both print exactly as the header's format texts do; the widths are passed
// as arguments so that no format text is built at run time.
std::string format_value(const column_header& header, float value) {
  // The * fields take width and precision from the arguments. A value longer than the width is
  // printed in full, not cut.
  return format_text("%*.*f ", header.width(), header.decimals(), static_cast<double>(value));
}

std::string format_label(const column_header& header) {
  // The precision on %s cuts the label to width characters, so width 3 turns "WEIGHTS" into "WEI
  // ".
  return format_text("%-*.*s ", header.width(), header.width(), header.label.c_str());
}

// 1e0 .. 1e39 and 1e-0 .. 1e-20 as doubles: every float is below 1e39.
static constexpr int max_integer_digits = 39;
static constexpr int max_counted_decimals = 20;
// powers_of_ten[k] is 10^k, indexed by a count of whole digits. tenths[k] is 10^-k, one unit in
// the k-th decimal place. Both tables are filled once during static initialisation.
static const std::array<double, max_integer_digits + 1> powers_of_ten = [] {
  std::array<double, max_integer_digits + 1> p{};
  for (int k = 0; k <= max_integer_digits; ++k) p[static_cast<size_t>(k)] = std::pow(10.0, k);
  return p;
}();
static const std::array<double, max_counted_decimals + 1> tenths = [] {
  std::array<double, max_counted_decimals + 1> p{};
  for (int k = 0; k <= max_counted_decimals; ++k) p[static_cast<size_t>(k)] = std::pow(10.0, -k);
  return p;
}();

int printed_length(float value, int decimals) {
  const double v = value;
  auto printed = [&] { return std::snprintf(nullptr, 0, "%.*f", decimals, v); };
  // snprintf with a null buffer and size 0 writes nothing and returns the length it would print.
  // This path covers infinities, NaNs and decimal counts outside the table.
  if (!std::isfinite(v) || decimals < 0 || decimals > max_counted_decimals) return printed();
  const double a = std::fabs(v);
  int digits = 1;  // of the whole part: 10^(digits-1) <= a < 10^digits, or a < 10
  while (digits < max_integer_digits && a >= powers_of_ten[static_cast<size_t>(digits)]) ++digits;
  const double upper = powers_of_ten[static_cast<size_t>(digits)];
  const double lower = powers_of_ten[static_cast<size_t>(digits - 1)];
  // Rounding to `decimals` places carries into a new digit only within half
  // a unit of the last place below the next power of ten; the margins also
  // cover powers past 1e22, which doubles do not hold exactly.
  if (upper - a <= tenths[static_cast<size_t>(decimals)] + upper * 1e-9) return printed();
  // A value at or barely above the lower power is printed too, since past 1e22 the table entries
  // are not exact and the digit count could be off by one.
  if (digits > 1 && a - lower <= lower * 1e-9) return printed();
  // Counts the sign, the whole digits, then the point and the decimals. 123.4 with 1 decimal is 0
  // + 3 + 2 = 5, and -0.0 with 0 decimals is 2, matching "-0".
  return (std::signbit(v) ? 1 : 0) + digits + (decimals > 0 ? decimals + 1 : 0);
}

// ---------------------------------------------------------------- the sheet

data_sheet::data_sheet() {
  // One row and one column: the spare row and the flag column of an empty sheet.
  matrix.set_size(1, 1);
  reserve_headers(0);
  // Entry 0 is the scratch entry that stands beside the flag column.
  headers.resize(1);
  for (int i = 0; i < variable_count; ++i) {
    column_header& h = variable_headers[static_cast<size_t>(i)];
    set_column_format(h, 6, 4);
    // Slots 0..19 get V1..V20 and slots 20..39 get VV1..VV20, so slot 20 is VV1.
    h.label = i < 20 ? format_text("%s%d", "V", i + 1) : format_text("%s%d", "VV", i - 19);
  }
}

bool data_sheet::index_valid(int index) const {
  return (index >= 1 && index <= column_count) || (index <= -1 && index >= -variable_count);
}

column_header& data_sheet::header(int index) {
  assert(index_valid(index));
  if (index > 0) return headers[static_cast<size_t>(index)];
  // Variable -1 is slot 0 and -40 is slot 39.
  return variable_headers[static_cast<size_t>(-index - 1)];
}

const column_header& data_sheet::header(int index) const {
  return const_cast<data_sheet*>(this)->header(index);
}

// The number in `digits` when it is one or more decimal digits and nothing
// else; -1 otherwise. Large numbers stop growing past any valid index.
static long digits_value(std::string_view digits) {
  // Leading zeros are allowed, so "03" gives 3.
  if (digits.empty()) return -1;
  long n = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    // Once n reaches 1e9, later digits are still checked but no longer added, so a long run of
    // digits stays above any index.
    if (n < 1000000000L) n = n * 10 + (c - '0');
  }
  return n;
}

static bool same_label(std::string_view word, const std::string& label) {
  // An empty label never matches, and the lengths must agree exactly, so "heigh" does not match
  // "height".
  if (label.empty() || word.size() != label.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) !=
        std::toupper(static_cast<unsigned char>(label[i])))
      return false;
  return true;
}

bool data_sheet::resolve_reference(std::string_view word, int& index, int extra_columns) const {
  // Every false return leaves index at 0.
  index = 0;
  auto is_digit = [&](size_t i) {
    return i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]));
  };
  auto letter = [&](size_t i, char upper) {
    return i < word.size() && std::toupper(static_cast<unsigned char>(word[i])) == upper;
  };
  if (letter(0, 'C') && is_digit(1)) {
    long n = digits_value(word.substr(1));
    // A word shaped like C<digits> never falls through to the labels, so "C5" fails even when a
    // column is labelled C5. With 3 columns and extra_columns 1, C4 is accepted.
    if (n < 1 || n > static_cast<long>(column_count) + extra_columns) return false;
    index = static_cast<int>(n);
    return true;
  }
  if (letter(0, 'V') && letter(1, 'V') && is_digit(2)) {
    long n = digits_value(word.substr(2));
    if (n < 1 || n > 20) return false;
    // VV<n> maps to -(n + 20), so VV1 is -21 and VV20 is -40.
    index = -static_cast<int>(n) - 20;
    return true;
  }
  if (letter(0, 'V') && is_digit(1)) {
    long n = digits_value(word.substr(1));
    if (n < 1 || n > 20) return false;
    index = -static_cast<int>(n);
    return true;
  }
  if (word.empty()) return false;
  // Only the first label_limit characters count. A longer word therefore matches a 20-character
  // label that it starts with.
  std::string_view key = word.substr(0, label_limit);
  // Columns are searched before variables, so a column label hides a variable with the same label.
  for (int c = 1; c <= column_count; ++c) {
    if (same_label(key, headers[static_cast<size_t>(c)].label)) {
      index = c;
      return true;
    }
  }
  for (int v = 0; v < variable_count; ++v) {
    if (same_label(key, variable_headers[static_cast<size_t>(v)].label)) {
      index = -v - 1;
      return true;
    }
  }
  return false;
}

std::string data_sheet::format_value(int index, float value) const {
  return ::format_value(header(index), value);
}

double surely_fits_below(int width, int decimals) {
  // One character is kept for a sign, and with decimals, decimals + 1 more for the point and the
  // places. Width 5 with 1 decimal leaves 2 whole digits.
  const int whole_digits = width - 1 - (decimals > 0 ? decimals + 1 : 0);
  // With 2 whole digits this gives 10^2 - 1 = 99: any magnitude below 99 prints within 5
  // characters even after rounding, as -98.96 gives "-99.0". No whole digits give 0, so every
  // value is measured.
  return whole_digits < 1 ? 0.0 : std::pow(10.0, std::min(whole_digits, 30)) - 1;
}

void data_sheet::fit_column_width(session& s, int column) {
  if (column < 1 || column > column_count) return;
  column_header& h = headers[static_cast<size_t>(column)];
  // Only values that may not fit are measured.
  auto fitting = [&] { return surely_fits_below(h.width(), h.decimals()); };
  double fits = fitting();
  for (int r = 0; r < row_count; ++r) {
    if (!row_valid(r)) continue;
    if (std::fabs(static_cast<double>(cell(r, column))) < fits) continue;
    int length = printed_length(cell(r, column), h.decimals());
    if (length > h.width()) {
      // The new width is the printed length itself, without the trailing blank, and the decimals
      // stay the same.
      set_column_format(h, length, h.decimals());
      out_print(s, "\nWidth of C%d widened to %d\n", column, length);
      // The threshold is recomputed for the wider column, so fewer of the remaining rows need
      // measuring.
      fits = fitting();
    }
  }
}

// ---------------------------------------------------------------- shape

int data_sheet::reserve_headers(int columns) {
  // Room for entry 0, the columns themselves and two spare entries.
  size_t want = static_cast<size_t>(columns) + 3;
  if (headers.capacity() >= want) return 1;
  if (!allocation_permitted()) return 0;
  try {
    // A failed reserve leaves headers as they were.
    headers.reserve(want);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int data_sheet::insert_column(int c) {
  if (c < 1 || c > column_count + 1) return 0;
  // Header room is reserved before the matrix changes. Once add_col succeeds, the insert below
  // fits in the reserved capacity, and matrix and headers stay the same width.
  if (!reserve_headers(column_count + 1)) return 0;
  if (!matrix.add_col(c)) return 0;
  column_header h;
  set_column_format(h, default_width, default_decimals);
  h.label = "NEW";
  headers.insert(headers.begin() + c, std::move(h));  // room reserved: no allocation
  ++column_count;
  return 1;
}

int data_sheet::delete_column(int c) {
  if (c < 1 || c > column_count) return 0;
  // The matrix goes first; if it refuses, the headers and counts are untouched.
  if (!matrix.del_col(c)) return 0;
  headers.erase(headers.begin() + c);
  --column_count;
  if (column_count == 0) {
    while (matrix.nrows() > 1) matrix.del_row(-1);
    row_count = current_row = 0;
  }
  return 1;
}

void data_sheet::take_back_column(int c) {
  if (c < 1 || c > column_count) return;
  matrix.del_col(c);
  headers.erase(headers.begin() + c);
  --column_count;
}

int data_sheet::insert_row(int r) {
  if (r < 0 || r > row_count) return 0;
  // With no data rows the matrix already holds its spare row, so it is zeroed and used instead of
  // adding one; r can only be 0 here.
  if (row_count == 0) {
    // The spare matrix row becomes the first data row.
    std::fill(matrix[0], matrix[0] + matrix.ncols(), 0.0f);
  } else if (!matrix.add_row(r)) {
    return 0;
  }
  // The new row's flag is set, so it starts selected.
  cell(r, 0) = 1.0f;
  ++row_count;
  return 1;
}

int data_sheet::delete_row(int r) {
  if (r < 0 || r >= row_count) return 0;
  // The last data row is not removed from the matrix, which must keep one row.
  if (row_count == 1) {
    std::fill(matrix[0], matrix[0] + matrix.ncols(), 0.0f);  // kept as the spare row
  } else if (!matrix.del_row(r)) {
    return 0;
  }
  --row_count;
  // current_row must stay a row of the matrix. Deleting down to 2 rows with current_row at 2
  // resets it to 0. With no rows left, a current_row of 0 stays.
  if (current_row >= std::max(row_count, 1)) current_row = 0;
  return 1;
}

int data_sheet::clear() {
  // The new 1x1 matrix is built before anything changes, so a failed allocation leaves the sheet
  // as it was.
  rv2d empty;
  if (!empty.set_size(1, 1)) return 0;
  matrix.swap(empty);
  headers.resize(1);
  column_count = row_count = current_row = 0;
  return 1;
}

int data_sheet::sort_rows(int column, bool descending, void (*tick)(void*), void* context) {
  if (column < 1 || column > column_count) return 0;
  // An empty sheet has nothing to sort, and its spare row is not data.
  if (row_count == 0) return 1;
  return matrix.sort_rows(column, descending, tick, context);
}

void data_sheet::select_all_rows() {
  // Only data rows are touched, never the spare row of an empty sheet.
  for (int r = 0; r < row_count; ++r) cell(r, 0) = 1.0f;
}

bool data_sheet::consistent() const {
  return row_count >= 0 && column_count >= 0 && matrix.nrows() == std::max(row_count, 1) &&
         matrix.ncols() == column_count + 1 && headers.size() == static_cast<size_t>(column_count) + 1 &&
         current_row >= 0 && current_row < matrix.nrows();
}

static void print_container_message(void* context, const char* text) {
  // The context is the session given to route_container_messages. Passing "%s" prints the text as
  // it is, so a percent sign in it is not read as a format.
  cmd_print(*static_cast<session*>(context), "%s", text);
}

void route_container_messages(session& s) { set_container_message({&print_container_message, &s}); }

void record_result(data_sheet& sheet, int& counter, double value) {
  if (counter < 0 || counter >= result_slot_count) return;
  // Slot 20 + counter is VV<counter + 1>, so counter 0 writes VV1 (index -21) and counter 19
  // writes VV20.
  sheet.variable_values[static_cast<size_t>(20 + counter)] = static_cast<float>(value);
  ++counter;
}
