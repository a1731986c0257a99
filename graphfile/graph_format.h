// The pieces of graph description files shared by the reader, the writer
// and graph_file_writer: numbers read and written the same way whatever the
// program's locale, values with their markers, texts that stay on one line.
#pragma once

#include <string>
#include <string_view>

/// Reads a decimal real at the start of `s` (no blanks skipped): an optional
/// sign, digits with an optional decimal point, an optional exponent. Returns
/// the number of characters read, or 0 when there is no number (then `value`
/// is unchanged). A number beyond the single-precision range reads as an
/// infinity.
size_t scan_real(std::string_view s, float& value);

/// Reads a decimal integer at the start of `s` (no blanks skipped): an
/// optional sign and digits. Returns the number of characters read, or 0.
/// Values beyond +-1e9 are held at that bound.
size_t scan_integer(std::string_view s, long& value);

/// Rounds a double to single precision. False when the result is not a
/// finite single-precision number (then `out` is unchanged).
bool to_single(double value, float& out);

/// A value as it stands in a data line: nothing for value_missing, "OMIT" for
/// value_omitted, otherwise the number in "%f" form.
void append_graph_value(std::string& out, float value);

/// A text value as written: a backslash would join the next line on reading
/// and a line end would end this one, so both become blanks.
void append_graph_text(std::string& out, std::string_view text);

/// printf into a std::string. Reals are written with the C locale's point.
std::string format_graph(const char* format, ...) __attribute__((format(printf, 1, 2)));
