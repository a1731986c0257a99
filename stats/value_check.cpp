/*
 * Turns one missing or infinite cell into the single bad-value error, worded by whether the cell
 * is NaN, and scans only flagged rows, column by column, so the first gap in reading order is the
 * one reported.
 */
#include "stats/value_check.h"

bool refuse_value(quorbian_state& st, int row, int column) {
  const data_sheet& sheet = st.sheet;
  return report_error(st, ERR_BAD_VALUE,
                      format_text(" - C%d (%s) row %d is %s", column, sheet.header(column).label.c_str(), row + 1,
                                  std::isnan(sheet.cell(row, column)) ? "missing" : "infinite"));
}

bool usable_rows(quorbian_state& st, std::span<const int> columns) {
  const data_sheet& sheet = st.sheet;
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    // usable_value has already reported the error, so returning here keeps the report to one.
    for (int c : columns)
      if (!usable_value(st, r, c)) return false;
  }
  return true;
}
