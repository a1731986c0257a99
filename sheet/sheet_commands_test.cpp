#include "sheet/sheet_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/sheet_test_util.h"

using floats = std::vector<float>;
using texts = std::vector<std::string>;

TEST(NewCommand, ColumnsByNumberOrNext) {
  test_state st;
  st.build({"A", "B", "C"}, {{1, 2, 3}, {4, 5, 6}});

  EXPECT_EQ(new_command(st, " NEXT\n"), 1);
  EXPECT_EQ(st.labels(), (texts{"A", "B", "C", "NEW"}));
  EXPECT_EQ(st.sheet.headers[4].width(), 3);
  EXPECT_EQ(st.sheet.headers[4].decimals(), 0);
  EXPECT_EQ(st.column(4), (floats{0, 0}));

  EXPECT_EQ(new_command(st, " C1\n"), 1);  // before the old C1
  EXPECT_EQ(st.labels(), (texts{"NEW", "A", "B", "C", "NEW"}));
  EXPECT_EQ(st.column(2), (floats{1, 4}));

  st.answers({"next\n"});
  EXPECT_EQ(new_command(st, "\n"), 1);
  EXPECT_EQ(st.script.cmd, "Enter column to insert (NEXT for next available):   ");
  EXPECT_EQ(st.sheet.column_count, 6);
}

TEST(NewCommand, LabelAndFormatWords) {
  test_state st;
  st.build({"A", "B"}, {{1, 2}});
  EXPECT_EQ(new_command(st, " C2 WEIGHT 8 2\n"), 1);
  const column_header& h = st.sheet.headers[2];
  EXPECT_EQ(h.label, "WEIGHT");
  EXPECT_EQ(h.width(), 8);
  EXPECT_EQ(h.decimals(), 2);
  EXPECT_EQ(st.labels(), (texts{"A", "WEIGHT", "B"}));

  // A width word alone is ignored, so WEIGHT is too wide for the default 3.
  st.forget();
  EXPECT_EQ(new_command(st, " C2 WEIGHT 8\n"), 0);
  EXPECT_EQ(st.script.cmd, "Error: bad value  - WEIGHT is too wide for column width");
  EXPECT_EQ(st.labels(), (texts{"A", "NEW", "WEIGHT", "B"}));
  EXPECT_EQ(st.sheet.headers[2].width(), 3);

  st.forget();
  EXPECT_EQ(new_command(st, " C2 WT\n"), 1);
  EXPECT_EQ(st.sheet.headers[2].label, "WT");
}

TEST(NewCommand, RowsAndRefusals) {
  test_state st;
  EXPECT_EQ(new_command(st, " row next\n"), 1);  // on an empty sheet
  EXPECT_EQ(st.sheet.row_count, 1);
  EXPECT_TRUE(st.sheet.row_valid(0));

  st.build({"A"}, {});
  st.sheet.cell(0, 1) = 7;
  EXPECT_EQ(new_command(st, " r 1\n"), 1);
  EXPECT_EQ(st.column(1), (floats{0, 7}));
  st.answers({" 3 \n"});
  EXPECT_EQ(new_command(st, " ROW\n"), 1);
  EXPECT_EQ(st.column(1), (floats{0, 7, 0}));

  struct {
    const char* args;
    const char* error;
  } cases[] = {
      {" row 5\n", "Error: bad value 5"},       {" row 0\n", "Error: bad value 0"},
      {" row 2x\n", "Error: bad value 2x"},     {" C3\n", "Error: not a column C3"},
      {" V3\n", "Error: not a column V3"},     {" C0\n", "Error: not a column C0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    st.forget();
    EXPECT_EQ(new_command(st, c.args), 0);
    EXPECT_EQ(st.script.cmd, c.error);
    EXPECT_EQ(st.sheet.row_count, 3);
    EXPECT_EQ(st.sheet.column_count, 1);
  }

  // A column whose label is a leading part of ROW is a column.
  st.sheet.headers[1].label = "R";
  st.forget();
  EXPECT_EQ(new_command(st, " R\n"), 1);
  EXPECT_EQ(st.sheet.column_count, 2);
  EXPECT_EQ(st.sheet.row_count, 3);
}

TEST(NewCommand, MemoryShortageKeepsTheSheet) {
  for (long nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    test_state st;
    st.build({"A", "B"}, {{1, 2}, {3, 4}});
    container_fail_allocation(nth, true);
    int done = new_command(st, " C2\n");
    container_fail_allocation(0);
    if (done) break;
    EXPECT_EQ(st.error_flag, ERR_HEAP + 1);
    EXPECT_EQ(st.labels(), (texts{"A", "B"}));
    EXPECT_EQ(st.column(2), (floats{2, 4}));
    ASSERT_LT(nth, 20);
  }
}

TEST(DeleteCommand, ColumnsRowsAndAll) {
  test_state st;
  st.build({"A", "B", "C"}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  st.answers({" b \n"});
  EXPECT_EQ(delete_command(st, "\n"), 1);
  EXPECT_EQ(st.script.cmd, "Enter column to delete:   ");
  EXPECT_EQ(st.labels(), (texts{"A", "C"}));

  EXPECT_EQ(delete_command(st, " r 2\n"), 1);
  EXPECT_EQ(st.column(1), (floats{1, 7}));

  st.forget();
  EXPECT_EQ(delete_command(st, " row 3\n"), 0);
  EXPECT_EQ(st.script.cmd, "Error: bad value 3");
  st.forget();
  EXPECT_EQ(delete_command(st, " V1\n"), 0);
  EXPECT_EQ(st.script.cmd, "Error: not a column V1");

  EXPECT_EQ(delete_command(st, " c2\n"), 1);
  EXPECT_EQ(delete_command(st, " c1\n"), 1);  // the only column takes the rows with it
  EXPECT_EQ(st.sheet.row_count, 0);

  st.build({"X", "Y"}, {{1, 2}});
  EXPECT_EQ(delete_command(st, " All\n"), 1);
  EXPECT_EQ(st.sheet.row_count, 0);
  EXPECT_EQ(st.sheet.column_count, 0);
}

TEST(CopyCommand, ChecksAndCopies) {
  test_state st;
  st.build({"A", "B", "C"}, {{1, 10, 100}, {2, 20, 200}, {3, 30, 300}, {4, 40, 400}});
  struct {
    const char* args;
    const char* error;
  } refusals[] = {
      {" 1,1,1,3,1,2\n", "Error: bad value - copy destination overlaps source"},
      {" 1,1,4,1,1,1\n", "Error: bad value for column"},
      {" 2,1,1,1,3,1\n", "Error: bad value for column"},
      {" 1,1,2,1,3,1\n", "Error: bad value for column"},
      {" 1,1,1,5,2,1\n", "Error: bad value for row"},
      {" 1,2,1,4,2,3\n", "Error: bad value for row"},
      {" 1,1,1,1,2,0\n", "Error: bad value for row"},
  };
  for (auto& c : refusals) {
    SCOPED_TRACE(c.args);
    st.forget();
    EXPECT_EQ(copy_command(st, c.args), 0);
    EXPECT_EQ(st.script.cmd, c.error);
  }
  EXPECT_EQ(st.column(1), (floats{1, 2, 3, 4}));

  EXPECT_EQ(copy_command(st, " 1 , 2 , 1 , 4 , 1 , 1 \n"), 1);  // upward: rows 2-4 to rows 1-3
  EXPECT_EQ(st.column(1), (floats{2, 3, 4, 4}));

  // A destination right of the source and above it overlaps the source
  // without starting inside it; it still gets the source's values.
  EXPECT_EQ(copy_command(st, " 1,2,2,3,2,1\n"), 1);
  EXPECT_EQ(st.column(2), (floats{3, 4, 30, 40}));
  EXPECT_EQ(st.column(3), (floats{20, 30, 300, 400}));  // in order, it would be 4, 30
  EXPECT_EQ(st.column(0), (floats{1, 1, 1, 1}));
}

TEST(CopyCommand, PromptsAndWidens) {
  test_state st;
  st.build({"A", "B"}, {{12345, 0}});
  st.answers({"1,1,1,1,2,1\n"});
  EXPECT_EQ(copy_command(st, "\n"), 1);
  EXPECT_EQ(st.script.cmd,
            "Enter six numbers separated by commas to indicate block to copy\nand destination:\n"
            "(left col, top row, right col, bottom row, new left col, new top row)\n");
  EXPECT_EQ(st.script.out, "\nC2 width widened to 6\n");
  EXPECT_EQ(st.sheet.headers[2].width(), 6);

  st.forget();
  st.answers({"1,1,1\n"});
  EXPECT_EQ(copy_command(st, " 1,2\n"), 0);
  EXPECT_EQ(st.error_flag, ERR_SYNTAX + 1);
}

TEST(SortCommand, OrderAndWords) {
  struct {
    const char* args;
    bool ok;
    floats c2;
  } cases[] = {
      {" down C2\n", true, {5, 2, 1}},
      {" d C2\n", true, {5, 2, 1}},
      {" C2\n", true, {1, 2, 5}},
      {" C2 down\n", false, {2, 5, 1}},
      {" V1\n", false, {2, 5, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    test_state st;
    st.build({"A", "KEY"}, {{1, 2}, {2, 5}, {3, 1}});
    st.sheet.cell(1, 0) = 0;
    EXPECT_EQ(sort_command(st, c.args), c.ok);
    EXPECT_EQ(st.column(2), c.c2);
    if (c.ok && c.c2[0] == 5) {
      EXPECT_EQ(st.column(1), (floats{2, 1, 3}));
      EXPECT_EQ(st.column(0), (floats{0, 1, 1}));  // the flag moved with its row
      EXPECT_EQ(st.script.out, "\nSorted into descending order using C2 (KEY)\n");
    }
  }
  test_state st;
  st.build({"A"}, {{2}, {1}});
  st.answers({"a\n"});
  EXPECT_EQ(sort_command(st, " DOWN\n"), 1);
  EXPECT_EQ(st.script.cmd, "Enter column to sort on:  ");
  EXPECT_EQ(st.column(1), (floats{2, 1}));
  st.forget();
  EXPECT_EQ(sort_command(st, " C1 down\n"), 0);
  EXPECT_EQ(st.script.cmd, "Error: syntax error C1 down");
}

TEST(LabelCommand, ColumnsAndVariables) {
  test_state st;
  st.build({"A"}, {});
  set_column_format(st.sheet.headers[1], 12, 0);
  EXPECT_EQ(label_command(st, " V3 slope\n"), 1);
  EXPECT_EQ(st.sheet.variable_headers[2].label, "slope");
  EXPECT_EQ(label_command(st, " C1 twelve_chars\n"), 1);

  struct {
    const char* args;
    const char* error;
  } refusals[] = {
      {" C1 thirteen_char\n", "Error: bad value  - thirteen_char is too wide for column width"},
      {" V1 thirteen_char\n", "Error: bad value  - thirteen_char is too wide"},
      {" C2 x\n", "Error: not a column C2"},
  };
  for (auto& c : refusals) {
    SCOPED_TRACE(c.args);
    st.forget();
    EXPECT_EQ(label_command(st, c.args), 0);
    EXPECT_EQ(st.script.cmd, c.error);
  }

  st.forget();
  st.answers({"slope\n", "  height  more\n"});
  EXPECT_EQ(label_command(st, "\n"), 1);  // asks for both; slope is now V3
  EXPECT_EQ(st.script.cmd,
            "Enter column or variable to label:   \nCurrent label is  slope, enter new label:   ");
  EXPECT_EQ(st.sheet.variable_headers[2].label, "height");

  st.forget();
  st.answers({"\n"});
  EXPECT_EQ(label_command(st, " V4\n"), 0);
  EXPECT_EQ(st.error_flag, ERR_BLANK_LINE + 1);
}

TEST(FormatCommand, Refusals) {
  test_state st;
  st.build({"LONGLABEL"}, {{1234.5f}});
  set_column_format(st.sheet.headers[1], 9, 1);
  struct {
    const char* args;
    const char* error;
  } cases[] = {
      {" default 2 0\n", "Error: bad value width must lie between 3 and 12"},
      {" C1 13 0\n", "Error: bad value width must lie between 2 and 12"},
      {" V1 1 0\n", "Error: bad value width must lie between 2 and 12"},
      {" C1 8 0\n", "Error: bad value - width is too small for length of label LONGLABEL"},
      {" C1 9 8\n", "Error: bad value - value for decimal places must lie between 0 and width-2"},
      {" V1 4 3\n", "Error: bad value - value for decimal places must lie between 0 and width-2"},
      {" C1 9 6\n", "Error: bad value - 1234.500000 in row 1 is too wide to fit in this format"},
      {" C1 x 1\n", "Error: bad value x"},
      {" nothing 3 1\n", "Error: not a column nothing"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    st.forget();
    EXPECT_EQ(format_command(st, c.args), 0);
    EXPECT_EQ(st.script.cmd, c.error);
    EXPECT_EQ(st.sheet.headers[1].width(), 9);
    EXPECT_EQ(st.sheet.headers[1].decimals(), 1);
  }
  EXPECT_EQ(st.sheet.default_width, 3);
}

TEST(FormatCommand, AsksForBothNumbersUnlessAllThreeAreGiven) {
  test_state st;
  st.build({"A"}, {{1.5f}});
  st.answers({"6\n", "\n"});
  EXPECT_EQ(format_command(st, " C1 8\n"), 1);  // the 8 gives way to the answers
  EXPECT_EQ(st.script.cmd,
            "Width is 3, enter new width or blank line for unchanged: \n"
            "Decimal places currently 0, enter new value or blank line for unchanged: ");
  EXPECT_EQ(st.sheet.headers[1].width(), 6);
  EXPECT_EQ(st.sheet.headers[1].decimals(), 0);

  st.answers({"\n", " 3 decimals\n"});
  EXPECT_EQ(format_command(st, " A\n"), 1);
  EXPECT_EQ(st.sheet.headers[1].width(), 6);
  EXPECT_EQ(st.sheet.headers[1].decimals(), 3);
  EXPECT_EQ(st.sheet.headers[1].value_format(), "%6.3f ");
}

TEST(FormatCommand, DefaultAndVariables) {
  test_state st;
  EXPECT_EQ(format_command(st, " def 8 2\n"), 1);
  EXPECT_EQ(st.sheet.default_width, 8);
  EXPECT_EQ(st.sheet.default_decimals, 2);
  EXPECT_EQ(new_command(st, " next\n"), 1);
  EXPECT_EQ(st.sheet.headers[1].value_format(), "%8.2f ");
  EXPECT_EQ(format_command(st, " vv2 10 3\n"), 1);
  EXPECT_EQ(st.sheet.variable_headers[21].value_format(), "%10.3f ");
}

TEST(LimitsCommand, AcceptsZeroOrFiveToNinetyNinePointNine) {
  struct {
    const char* args;
    bool ok;
    float percent;
  } cases[] = {
      {" 0\n", true, 0},       {" -0\n", true, 0},    {" 99.9\n", true, 99.9f}, {" 5\n", true, 5},
      {" 95 extra\n", true, 95}, {" 4.9\n", false, 50}, {" 100\n", false, 50},  {" abc\n", false, 50},
      {" nan\n", false, 50},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    test_state st;
    st.confidence_percent = 50;
    EXPECT_EQ(limits_command(st, c.args), c.ok);
    EXPECT_EQ(st.confidence_percent, c.percent);
  }
  test_state st;
  st.answers({"4\n"});
  EXPECT_EQ(limits_command(st, "\n"), 0);
  EXPECT_EQ(st.script.cmd, "Enter % value for confidence limits (5 - 99.9, or 0 for none):  \nError: bad value 4");
}

TEST(NarrowWiden, ConditionsCombineAndWidenRestores) {
  test_state st;
  st.build({"A", "B"}, {{1, 1}, {6, 1}, {7, 5}, {9, 2}});
  EXPECT_EQ(narrow_command(st, " C1 > 5\n"), 1);
  EXPECT_EQ(narrow_command(st, " C2<3\n"), 1);
  EXPECT_EQ(st.column(0), (floats{0, 1, 0, 1}));
  EXPECT_EQ(st.script.out,
            "\nNarrowing data set to include only rows for which C1>5\n"
            "Total of 3 valid rows\n"
            "\nNarrowing data set to include only rows for which C2<3\n"
            "Total of 2 valid rows\n");

  st.forget();
  EXPECT_EQ(widen_command(st, " b = 5\n"), 1);
  EXPECT_EQ(st.column(0), (floats{0, 1, 1, 1}));
  EXPECT_EQ(st.script.out, "\nWidening data set to include rows for which B=5\nTotal of 3 valid rows\n");

  st.forget();
  EXPECT_EQ(narrow_command(st, " row=3\n"), 1);
  EXPECT_EQ(st.script.out, "\nNarrowing data set to include only rows for which ROW=3\nTotal of 1 valid row \n");

  st.forget();
  EXPECT_EQ(widen_command(st, "\n"), 1);
  EXPECT_EQ(st.column(0), (floats{1, 1, 1, 1}));
  EXPECT_EQ(st.script.out, "\nWidening data set to include all rows\nTotal of 4 valid rows\n");
}

TEST(NarrowWiden, FailuresStopTheCommand) {
  test_state st;
  st.build({"A"}, {{1}, {0}, {2}});
  EXPECT_EQ(narrow_command(st, " C1 >\n"), 0);  // does not compile: nothing changes
  EXPECT_NE(st.error_flag, 0);
  EXPECT_EQ(st.column(0), (floats{1, 1, 1}));

  st.forget();
  st.answers({"\n"});
  EXPECT_EQ(narrow_command(st, "  \n"), 0);
  EXPECT_EQ(st.error_flag, ERR_BLANK_LINE + 1);
  EXPECT_EQ(st.column(0), (floats{1, 1, 1}));

  // An error while evaluating stops at that row; the rows before keep
  // their new flags.
  st.forget();
  EXPECT_EQ(narrow_command(st, " LN C1 > 0.5\n"), 0);
  EXPECT_EQ(st.error_flag, ERR_MATH + 1);
  EXPECT_EQ(st.column(0), (floats{0, 1, 1}));
}

TEST(ListCommand, RowsLabelsAndConditions) {
  test_state st;
  st.build({"A", "WEIGHT"}, {{1, 2.5f}, {-1, 3}, {4, 0}});
  set_column_format(st.sheet.headers[2], 6, 2);
  st.sheet.cell(2, 0) = 0;
  EXPECT_EQ(list_command(st, "\n"), 1);
  EXPECT_EQ(st.script.out,
            "\nListing all data rows:\n"
            "A   WEIGHT \n"
            "  1   2.50 \n"
            " -1   3.00 \n");

  st.forget();
  EXPECT_EQ(list_command(st, " if c1>0\n"), 1);
  EXPECT_EQ(st.script.out,
            "\nListing data rows for which  C1>0\n"
            "A   WEIGHT \n"
            "  1   2.50 \n");

  st.forget();
  EXPECT_EQ(list_command(st, " IF C1 >\n"), 0);
  EXPECT_EQ(st.script.out, "");
}

TEST(ListCommand, Variables) {
  test_state st;
  st.sheet.variable_values[0] = 1.5f;
  st.sheet.variable_values[22] = -2;
  EXPECT_EQ(list_command(st, " v\n"), 1);
  std::string blank_values = "0.0000         0.0000         0.0000         0.0000         0.0000        \n";
  std::string want = "\n";
  for (int g = 0; g < 4; ++g) {
    for (int i = 1; i <= 5; ++i) want += format_text("%-14s%s", format_text("V%d", g * 5 + i).c_str(), i == 5 ? "\n" : " ");
    want += g == 0 ? "1.5000         0.0000         0.0000         0.0000         0.0000        \n" : blank_values;
    want += "\n";
  }
  EXPECT_EQ(st.script.out, want);

  st.forget();
  EXPECT_EQ(list_command(st, " VV\n"), 1);
  EXPECT_NE(st.script.out.find("VV1            VV2            VV3"), std::string::npos);
  EXPECT_NE(st.script.out.find("0.0000         0.0000         -2.0000"), std::string::npos);
}

TEST(TitlesCommand, ThreeToALine) {
  test_state st;
  EXPECT_EQ(titles_command(st, "\n"), 1);
  EXPECT_EQ(st.script.out, "\n");
  st.forget();
  st.build({"A", "B", "C", "D", "E", "F", "G"}, {});
  EXPECT_EQ(titles_command(st, " ignored\n"), 1);
  EXPECT_EQ(st.script.out,
            "\n"
            "A          - c1          B          - c2          C          - c3         \n"
            "D          - c4          E          - c5          F          - c6         \n"
            "G          - c7         \n");
}
