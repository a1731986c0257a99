/*
 * Checks the worksheet with GoogleTest: variable setup, reference resolution, format texts, column
 * fitting, printed_length against real printing, shape changes, an allocation failure in
 * insert_column, sorting, record_result and message routing. build and column_values create and
 * read sheets only through the public operations. expect_shape_invariants runs after shape changes
 * to confirm that matrix, headers and counts agree. Allocation failures are injected through the
 * container test hooks, and printed output is captured by scripted_session.
 */
#include "sheet_model/data_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session/scripted_io.h"
#include "sheet_model/container_test_util.h"

// A sheet of `columns` columns labelled from `labels` and the rows given.
static void build(data_sheet& s, const std::vector<const char*>& labels,
                  const std::vector<std::vector<float>>& rows) {
  // Each column is appended at the end and relabelled over NEW; each row is then appended as a
  // selected row of zeros and filled. An ASSERT failure returns from build only.
  for (size_t c = 0; c < labels.size(); ++c) {
    ASSERT_EQ(s.insert_column(static_cast<int>(c) + 1), 1);
    s.headers[c + 1].label = labels[c];
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(s.insert_row(static_cast<int>(r)), 1);
    // Cells past the given values stay zero.
    for (size_t c = 0; c < rows[r].size(); ++c) s.cell(static_cast<int>(r), static_cast<int>(c) + 1) = rows[r][c];
  }
}

static std::vector<float> column_values(const data_sheet& s, int c) {
  std::vector<float> v;
  // Only data rows are read, so the spare row of an empty sheet never shows up.
  for (int r = 0; r < s.row_count; ++r) v.push_back(s.cell(r, c));
  return v;
}

static void expect_shape_invariants(const data_sheet& s) {
  // The same agreement consistent() checks, leaving out current_row.
  EXPECT_EQ(s.matrix.ncols(), s.column_count + 1);
  EXPECT_EQ(s.matrix.nrows(), std::max(s.row_count, 1));
  EXPECT_EQ(static_cast<int>(s.headers.size()), s.column_count + 1);
}

TEST(DataSheet, StartsEmptyWithFortyVariables) {
  data_sheet s;
  EXPECT_EQ(s.row_count, 0);
  EXPECT_EQ(s.column_count, 0);
  EXPECT_EQ(s.default_width, 3);
  EXPECT_EQ(s.default_decimals, 0);
  expect_shape_invariants(s);
  EXPECT_EQ(s.variable_headers[0].label, "V1");
  EXPECT_EQ(s.variable_headers[19].label, "V20");
  EXPECT_EQ(s.variable_headers[20].label, "VV1");
  EXPECT_EQ(s.variable_headers[39].label, "VV20");
  for (int i = 0; i < variable_count; ++i) {
    // The constructor gave every variable width 6 and 4 decimals.
    EXPECT_EQ(s.variable_headers[static_cast<size_t>(i)].value_format(), "%6.4f ");
    EXPECT_EQ(s.variable_values[static_cast<size_t>(i)], 0.0f);
  }
}

TEST(DataSheet, ResolveReference) {
  data_sheet s;
  build(s, {"height", "C5", "slope"}, {});
  // Column 3 has the same label and is searched first.
  s.variable_headers[4].label = "slope";  // V5, shadowed by column 3
  s.variable_headers[6].label = "Weight";  // V7
  s.variable_headers[25].label = "intercept_of_the_fit";  // VV6, 20 characters
  // "C5" fails even though column 2 is labelled C5: the C<digits> form is taken first, and there
  // are only 3 columns. "C99999999999999" stays above any index. The long last word matches VV6 on
  // its first 20 characters.
  struct {
    const char* word;
    bool found;
    int index;
  } cases[] = {
      {"C3", true, 3},     {"c3", true, 3},       {"C03", true, 3},     {"C4", false, 0},
      {"C3x", false, 0},   {"C0", false, 0},      {"C", false, 0},      {"C99999999999999", false, 0},
      {"V20", true, -20},  {"v1", true, -1},      {"VV1", true, -21},   {"vV20", true, -40},
      {"V21", false, 0},   {"VV21", false, 0},    {"V0", false, 0},     {"VV3a", false, 0},
      {"HEIGHT", true, 1}, {"Height", true, 1},   {"heigh", false, 0},  {"heights", false, 0},
      {"C5", false, 0},    {"Slope", true, 3},    {"WEIGHT", true, -7}, {"v7", true, -7},
      {"VV6", true, -26},  {"", false, 0},        {"NEW", false, 0},
      {"intercept_of_the_fit_and_more", true, -26},  // only the first 20 characters count
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.word);
    // Starting at 99 shows that a failed lookup resets index to 0.
    int index = 99;
    EXPECT_EQ(s.resolve_reference(c.word, index), c.found);
    EXPECT_EQ(index, c.index);
  }
  int index = 0;
  // With 3 columns, extra_columns 1 admits C4 but not C5.
  EXPECT_TRUE(s.resolve_reference("C4", index, 1));
  EXPECT_EQ(index, 4);
  EXPECT_FALSE(s.resolve_reference("C5", index, 1));

  // Without the column of that name the variable is found.
  s.headers[3].label = "other";
  EXPECT_TRUE(s.resolve_reference("Slope", index));
  EXPECT_EQ(index, -5);
}

TEST(ColumnHeader, FormatsFollowWidthAndDecimals) {
  column_header h;
  h.label = "WEIGHTS";
  set_column_format(h, 8, 2);
  EXPECT_EQ(h.value_format(), "%8.2f ");
  EXPECT_EQ(h.label_format(), "%-8.8s ");
  // Width 8 pads "3.14" with four blanks, then adds the trailing blank.
  EXPECT_EQ(format_value(h, 3.14159f), "    3.14 ");
  EXPECT_EQ(format_label(h), "WEIGHTS  ");
  set_column_format(h, 3, 1);
  EXPECT_EQ(format_value(h, 1234.5f), "1234.5 ");  // too long: printed in full
  // The label is cut to the width of 3.
  EXPECT_EQ(format_label(h), "WEI ");
  set_column_format(h, 4, 0);
  // -0.4 rounds to zero but keeps its sign.
  EXPECT_EQ(format_value(h, -0.4f), "  -0 ");
  EXPECT_EQ(format_value(h, 2.5f), "   2 ");  // the library rounds half to even

  data_sheet s;
  // Index -21 is VV1, which starts at width 6 with 4 decimals.
  EXPECT_EQ(s.format_value(-21, 0.5f), "0.5000 ");
}

TEST(DataSheet, FitColumnWidthWidensForSelectedRowsOnly) {
  scripted_session io;
  data_sheet s;
  build(s, {"A", "B"}, {{1234.5f, 1}, {2, 123456}, {3, 7}});
  // Width 3 with 1 decimal leaves no whole digits, so surely_fits_below gives 0 and every selected
  // value is measured. 1234.5 prints as "1234.5", which is 6 characters.
  set_column_format(s.headers[1], 3, 1);
  s.cell(1, 0) = 0.0f;  // row 2 narrowed out: its 123456 does not count
  s.fit_column_width(io, 1);
  // Column 2 keeps width 3: 1 and 7 are below 99, and 123456 sits in the narrowed row.
  s.fit_column_width(io, 2);
  EXPECT_EQ(s.headers[1].width(), 6);
  EXPECT_EQ(s.headers[1].decimals(), 1);
  EXPECT_EQ(s.headers[1].value_format(), "%6.1f ");
  EXPECT_EQ(s.headers[2].width(), 3);
  EXPECT_EQ(io.script.out, "\nWidth of C1 widened to 6\n");

  // Each longer value widens again; nothing narrows.
  s.cell(2, 1) = -99999.5f;
  s.cell(0, 1) = 1;
  io.script.out.clear();
  s.fit_column_width(io, 1);
  EXPECT_EQ(io.script.out, "\nWidth of C1 widened to 8\n");
  EXPECT_EQ(s.headers[1].width(), 8);

  // Width 5 with 1 decimal holds -98.96 ("-99.0"), but -99.96 rounds to
  // "-100.0".
  set_column_format(s.headers[2], 5, 1);
  s.cell(0, 2) = -98.96f;
  // 99.94 is at least 99 and so is measured, but "99.9" fits. -98.96 is below 99 and is skipped.
  s.cell(2, 2) = 99.94f;
  io.script.out.clear();
  s.fit_column_width(io, 2);
  EXPECT_EQ(io.script.out, "");
  s.cell(2, 2) = -99.96f;
  s.fit_column_width(io, 2);
  EXPECT_EQ(io.script.out, "\nWidth of C2 widened to 6\n");
}

// printed_length finds the length from the digits; it must agree with
// printing the value for every float and number of decimals, above all next
// to powers of ten, where rounding carries into another digit.
TEST(DataSheet, PrintedLengthAgreesWithPrinting) {
  // Zeros of both signs, halves that round, values that carry into a new digit, the float extremes
  // and non-finite values.
  std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.001f, 9.995f, 9.5f, 99.5f, 0.95f, -9.9999f, 999999.94f,
                               1e10f, 3.4e38f, -3.4e38f, 1e-30f, 123456789.0f, INFINITY, -INFINITY, NAN, -NAN};
  for (int k = 0; k <= 38; ++k) {
    float p = std::pow(10.0f, static_cast<float>(k));
    // Each power of ten up to 1e38, its neighbouring floats and values just below it, with both
    // signs. These are where a count from digits can go wrong.
    for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY), p - 0.5f, p - 0.05f, p - 0.005f})
      values.insert(values.end(), {v, -v});
  }
  unsigned x = 12345;
  for (int i = 0; i < 50000; ++i) {
    // A fixed linear congruential generator, so every run checks the same values. Its bits are
    // copied into a float, which gives any bit pattern, NaNs included.
    x = x * 1103515245u + 12345u;
    unsigned bits = x;
    x = x * 1103515245u + 12345u;
    bits ^= x >> 16;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
    // x >> 8 is below 2^24, so the int is non-negative and the value lies in -100..99.999 with
    // three decimals.
    values.push_back(static_cast<float>(static_cast<int>(x >> 8) % 200000) / 1000.0f - 100.0f);
  }
  for (float v : values) {
    // d takes 0..8, then 15 and 22. 22 is past the 20 decimals that printed_length counts, so its
    // fallback is checked too.
    for (int d = 0; d <= 22; d += (d < 8 ? 1 : 7)) {
      int printed = std::snprintf(nullptr, 0, "%.*f", d, static_cast<double>(v));
      ASSERT_EQ(printed_length(v, d), printed) << v << " with " << d << " decimals";
    }
  }
}

TEST(DataSheet, RowValidIgnoresTheSignOfZero) {
  data_sheet s;
  build(s, {"A"}, {{1}, {2}, {3}});
  // -0.0 counts as zero, so row 0 is not selected; -1.0 is non-zero and so is selected.
  s.cell(0, 0) = -0.0f;
  s.cell(1, 0) = -1.0f;
  EXPECT_FALSE(s.row_valid(0));
  EXPECT_TRUE(s.row_valid(1));
  EXPECT_TRUE(s.row_valid(2));
  s.select_all_rows();
  EXPECT_TRUE(s.row_valid(0));
}

TEST(DataSheet, ColumnsAndRowsKeepHeadersAndFlagsInStep) {
  // Collects container messages; none may arrive in this test.
  container_messages msgs;
  data_sheet s;
  build(s, {"A", "B", "C"}, {{1, 2, 3}, {4, 5, 6}});
  expect_shape_invariants(s);

  ASSERT_EQ(s.insert_column(1), 1);  // before the old C1
  EXPECT_EQ(s.headers[1].label, "NEW");
  EXPECT_EQ(s.headers[1].width(), 3);
  EXPECT_EQ(s.headers[2].label, "A");
  EXPECT_EQ(column_values(s, 1), (std::vector<float>{0, 0}));
  EXPECT_EQ(column_values(s, 2), (std::vector<float>{1, 4}));
  // With 4 columns, valid positions are 1..5.
  EXPECT_EQ(s.insert_column(6), 0);
  EXPECT_EQ(s.insert_column(0), 0);

  // After the insert, column 3 holds B, so C moves down to 3.
  ASSERT_EQ(s.delete_column(3), 1);
  EXPECT_EQ(s.headers[3].label, "C");
  EXPECT_EQ(column_values(s, 3), (std::vector<float>{3, 6}));
  expect_shape_invariants(s);

  s.cell(1, 0) = 0;
  // The new row lands at 1 and pushes the narrowed row to 2.
  ASSERT_EQ(s.insert_row(1), 1);
  EXPECT_EQ(s.row_count, 3);
  EXPECT_TRUE(s.row_valid(1));
  EXPECT_EQ(s.cell(1, 2), 0.0f);
  EXPECT_FALSE(s.row_valid(2));  // the old row 2 kept its flag
  EXPECT_EQ(s.insert_row(5), 0);
  expect_shape_invariants(s);

  for (int left = 3; left > 0; --left) ASSERT_EQ(s.delete_row(0), 1);
  EXPECT_EQ(s.row_count, 0);
  // With no rows left, deleting fails, and the matrix still holds its spare row.
  EXPECT_EQ(s.delete_row(0), 0);
  expect_shape_invariants(s);
  ASSERT_EQ(s.insert_row(0), 1);  // a new row on an empty sheet: selected zeros
  EXPECT_TRUE(s.row_valid(0));
  EXPECT_EQ(column_values(s, 1), (std::vector<float>{0}));

  // The last column takes the rows with it.
  ASSERT_EQ(s.insert_row(1), 1);
  // Columns go from the last down, and removing the final one drops both rows.
  for (int c = s.column_count; c > 0; --c) ASSERT_EQ(s.delete_column(c), 1);
  EXPECT_EQ(s.row_count, 0);
  expect_shape_invariants(s);

  // build works again on the sheet that has lost its columns.
  build(s, {"X"}, {{1}, {2}});
  ASSERT_EQ(s.clear(), 1);
  EXPECT_EQ(s.row_count, 0);
  EXPECT_EQ(s.column_count, 0);
  expect_shape_invariants(s);
  EXPECT_TRUE(msgs.texts.empty());
}

TEST(DataSheet, InsertColumnLeavesTheSheetWholeWhenMemoryRunsOut) {
  container_messages msgs;
  // Fails the nth allocation for nth = 1, 2, ... until insert_column succeeds. Each failure must
  // leave the sheet as it was, and the bound of 20 keeps the loop finite.
  for (long nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    data_sheet s;
    build(s, {"A", "B"}, {{1, 2}, {3, 4}, {5, 6}});
    msgs.texts.clear();
    container_fail_allocation(nth, true);
    int done = s.insert_column(2);
    container_fail_allocation(0);
    expect_shape_invariants(s);
    if (done) {
      EXPECT_EQ(column_values(s, 2), (std::vector<float>{0, 0, 0}));
      EXPECT_EQ(column_values(s, 3), (std::vector<float>{2, 4, 6}));
      break;
    }
    EXPECT_EQ(s.column_count, 2);
    EXPECT_EQ(s.headers[2].label, "B");
    EXPECT_EQ(column_values(s, 1), (std::vector<float>{1, 3, 5}));
    EXPECT_EQ(column_values(s, 2), (std::vector<float>{2, 4, 6}));
    ASSERT_LT(nth, 20);
  }
}

TEST(DataSheet, SortKeepsFlagsWithTheirRows) {
  data_sheet s;
  build(s, {"A", "B"}, {{2, 20}, {5, 50}, {1, 10}});
  s.cell(0, 0) = 0;  // the row holding 2 is narrowed out
  // Sorting descending on column 1 moves each row whole, so the flag of 0 follows the value 2.
  ASSERT_EQ(s.sort_rows(1, true), 1);
  EXPECT_EQ(column_values(s, 1), (std::vector<float>{5, 2, 1}));
  EXPECT_EQ(column_values(s, 2), (std::vector<float>{50, 20, 10}));
  EXPECT_EQ(column_values(s, 0), (std::vector<float>{1, 0, 1}));
  // There is no column 3.
  EXPECT_EQ(s.sort_rows(3, false), 0);
}

TEST(DataSheet, RecordResultFillsVVOneToTwentyThenStops) {
  data_sheet sheet;
  int counter = 0;
  // The 21st call finds the counter at 20 and is dropped.
  for (int i = 1; i <= 21; ++i) record_result(sheet, counter, i + 0.1);
  EXPECT_EQ(counter, 20);
  EXPECT_EQ(sheet.variable(-21), static_cast<float>(1.1));
  EXPECT_EQ(sheet.variable(-40), static_cast<float>(20.1));
  // Results begin at VV1, so V20 keeps 0.
  EXPECT_EQ(sheet.variable(-20), 0.0f);  // V20 untouched

  counter = 18;
  // Counter 18 writes VV19, index -39.
  record_result(sheet, counter, 7);
  EXPECT_EQ(sheet.variable(-39), 7.0f);
  EXPECT_EQ(counter, 19);
}

TEST(DataSheet, ContainerMessagesGoToTheCommandWindow) {
  scripted_session io;
  // The previous hook is saved and restored afterwards, so other tests keep their routing. The
  // failing del_row's message must reach the command window text.
  container_message_hook old = set_container_message({});
  route_container_messages(io);
  rv2d m;
  m.del_row(0);
  set_container_message(old);
  EXPECT_EQ(io.script.cmd, "Bad row value in del_row()");
}
