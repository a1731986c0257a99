// Comma- and tab-separated data files: Data loads one whose name ends in
// .csv (commas) or .tsv or .tab (tabs), in any case, and Data save writes
// one by the same names. Fixed columns stay the format of every other name.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "expr/quorbian_state.h"
#include "sheet/data_fields.h"

/// ',' for a name ending in .csv, '\t' for .tsv or .tab (any case), else 0.
char separator_for(std::string_view name);

/// Loads the whole worksheet from the file; a failed load leaves the sheet
/// as it was. Returns 1, or 0 after report_error.
int load_separated(quorbian_state& st, const std::string& name, char separator);
/// Writes the labels and the selected rows, each value with its column's
/// decimals and a not-a-number as an empty field. Returns 1, or 0 after
/// report_error.
int save_separated(quorbian_state& st, const std::string& name, char separator);

/// For Data save: true when data row r is selected; at the first row of a
/// save that is not (`warned` still false), the bell and the warning that
/// only the selected rows are saved.
bool saving_row(quorbian_state& st, int r, bool& warned);

/// Splits a separated file into records: fields between separators, quoted
/// fields with doubled quotes, separators and line ends inside quotes, lines
/// ending in LF or CRLF.
class record_reader {
 public:
  record_reader(block_reader& in, char separator);

  /// The fields of the next record, each valid until the next call; false
  /// at the end of the input. An empty line gives no fields.
  bool next(std::vector<std::string_view>& fields);
  /// The line on which the last record began, from 1.
  long line() const { return record_line_; }
  /// True when the input ended inside a quoted field.
  bool open_quote() const { return open_quote_; }

 private:
  block_reader& in_;
  char separator_;
  std::array<bool, 256> special_{};  // the separator, quote, CR and LF
  std::string text_;          // the fields of the record, back to back
  std::vector<size_t> ends_;  // where each field ends in text_
  long lines_ = 0;            // line ends read so far
  long record_line_ = 0;
  bool open_quote_ = false;
};
