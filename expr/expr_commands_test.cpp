#include "expr/expr_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "expr/session_routines.h"
#include "sheet_model/containers.h"
#include "expr/quorbian_state.h"
#include "session/scripted_io.h"

namespace {

// A sheet of two columns, X (C1) and Y (C2), with the rows given.
class ExprCommands : public testing::Test {
 protected:
  quorbian_state st;
  scripted_io io;

  void SetUp() override {
    st.io = &io;
    route_expression_errors(st);
  }

  void sheet(const std::vector<float>& x, const std::vector<float>& y = {}) {
    for (int c = 1; c <= 2; ++c) ASSERT_EQ(1, st.sheet.insert_column(c));
    st.sheet.headers[1].label = "X";
    st.sheet.headers[2].label = "Y";
    for (size_t r = 0; r < x.size(); ++r) {
      ASSERT_EQ(1, st.sheet.insert_row(static_cast<int>(r)));
      st.sheet.cell(static_cast<int>(r), 1) = x[r];
      st.sheet.cell(static_cast<int>(r), 2) = r < y.size() ? y[r] : 0;
    }
  }
  std::vector<float> column(int c) {
    std::vector<float> v;
    for (int r = 0; r < st.sheet.row_count; ++r) v.push_back(st.sheet.cell(r, c));
    return v;
  }
  // Runs a command as the prompt loop does: error_flag clear before.
  int run(int (*command)(quorbian_state&, std::string_view), const char* rest) {
    st.error_flag = 0;
    return command(st, rest);
  }
};

TEST_F(ExprCommands, ArithmeticPromptsUntilAnEmptyLine) {
  io.lines = {"2 pow 10", "1 +", "row * 2", ""};
  sheet({1, 2, 3});
  st.sheet.cell(0, 0) = 0;  // the first selected row is then row 2
  EXPECT_EQ(1, run(arithmetic_command, "\n"));
  EXPECT_EQ("\n2 POW 10\nAnswer: 1024\nROW * 2\nAnswer: 4\n", io.out);
  EXPECT_EQ(
      "Enter calculation:   \nEnter calculation:   \nError: syntax error \nEnter calculation:   \n"
      "Enter calculation:   ",
      io.cmd);
}

TEST_F(ExprCommands, ArithmeticEndsAtTheEndOfItsCommandFile) {
  io.lines = {"1+1"};  // and then nothing: read_line fails
  EXPECT_EQ(1, run(arithmetic_command, ""));
  EXPECT_EQ("\n1+1\nAnswer: 2\n", io.out);
}

TEST_F(ExprCommands, ArithmeticWithAnErrorInItsText) {
  EXPECT_EQ(0, run(arithmetic_command, " 2 3\n"));
  EXPECT_EQ("\n", io.out);
  EXPECT_EQ("Error: syntax error 3", io.cmd);
  EXPECT_NE(0, st.error_flag);
}

TEST_F(ExprCommands, DeriveAsksForTargetAndFormula) {
  sheet({1, 2});
  io.lines = {" C 2 ", "  x * 10  "};
  EXPECT_EQ(1, run(derive_command, "\n"));
  EXPECT_EQ((std::vector<float>{10, 20}), column(2));
  EXPECT_EQ("Enter column or variable to derive:   \nEnter formula for new values:   ", io.cmd);
  EXPECT_EQ("\nDerived C2 (Y) = X * 10  \n", io.out);

  io.cmd.clear();
  io.lines = {"x + 0.5"};
  EXPECT_EQ(1, run(derive_command, " v7\n"));
  EXPECT_EQ("Enter formula for new value:   ", io.cmd);
  EXPECT_FLOAT_EQ(1.5f, st.sheet.variable(-7));
}

TEST_F(ExprCommands, DeriveRefusals) {
  struct {
    const char* rest;
    const char* message;
  } cases[] = {
      {" C9 1\n", "Error: not a column C9"},
      {" Z 1\n", "Error: not a column Z"},
      {" C2 ZED C7\n", "Error: not a column C7"},
      {" C2 RANK V1\n", "Error: not a column V1"},
      {" C2 rank\n", "Error: not a column "},
      {" V2 RANK C1\n", "Error: not a column  cannot assign to a variable"},
      {" C2 1 +\n", "Error: syntax error "},
  };
  sheet({1, 2});
  for (auto& c : cases) {
    io.cmd.clear();
    EXPECT_EQ(0, run(derive_command, c.rest)) << c.rest;
    EXPECT_EQ(c.message, io.cmd) << c.rest;
    EXPECT_EQ((std::vector<float>{0, 0}), column(2)) << c.rest;
  }
}

TEST_F(ExprCommands, DeriveIntoAColumnOfAnEmptySheet) {
  ASSERT_EQ(1, st.sheet.insert_column(1));
  EXPECT_EQ(0, run(derive_command, " C1 1\n"));
  EXPECT_EQ("Error: no data rows ", io.cmd);
  EXPECT_EQ(1, run(derive_command, " V1 2\n"));  // a variable needs no rows
  EXPECT_EQ(2, st.sheet.variable(-1));
}

TEST_F(ExprCommands, DeriveStopsAtAMathematicalError) {
  sheet({1, 0, 4}, {7, 7, 7});
  EXPECT_EQ(0, run(derive_command, " C2 LN C1\n"));
  EXPECT_EQ("Error: mathematical error in log", io.cmd);
  EXPECT_EQ((std::vector<float>{0, 7, 7}), column(2));  // row 1 done, rows 2 and 3 untouched
  EXPECT_EQ("", io.out);

  io.cmd.clear();
  st.sheet.variable(-4) = 9;
  EXPECT_EQ(0, run(derive_command, " V4 LOG -1\n"));
  EXPECT_EQ(9, st.sheet.variable(-4));
}

TEST_F(ExprCommands, StandardScoresAndRanksOfTheSelectedRows) {
  sheet({1, 2, 3, 50});
  st.sheet.cell(3, 0) = 0;  // row 4 narrowed out
  st.sheet.cell(3, 2) = -1;
  EXPECT_EQ(1, run(derive_command, " C2 ZED C1\n"));
  std::vector<float> z = column(2);
  EXPECT_NEAR(-1.2247449, z[0], 1e-6);
  EXPECT_EQ(0, z[1]);
  EXPECT_NEAR(1.2247449, z[2], 1e-6);
  EXPECT_EQ(-1, z[3]);

  st.sheet.cell(0, 1) = 5;
  st.sheet.cell(1, 1) = 3;
  st.sheet.cell(2, 1) = 5;
  EXPECT_EQ(1, run(derive_command, " C2 RANK C1\n"));
  EXPECT_EQ((std::vector<float>{2.5, 1, 2.5, -1}), column(2));
  EXPECT_EQ(1, run(derive_command, " C1 RANK C1\n"));  // source and target the same
  EXPECT_EQ((std::vector<float>{2.5, 1, 2.5, 50}), column(1));
}

TEST_F(ExprCommands, StandardScoresNeedSomeSpread) {
  sheet({4, 4, 4}, {1, 1, 1});
  EXPECT_EQ(0, run(derive_command, " C2 ZED C1\n"));
  EXPECT_EQ("Error: mathematical error in ZED - standard deviation is zero", io.cmd);
  EXPECT_EQ((std::vector<float>{1, 1, 1}), column(2));

  io.cmd.clear();
  for (int r = 0; r < 3; ++r) st.sheet.cell(r, 0) = 0;
  EXPECT_EQ(0, run(derive_command, " C2 ZED C1\n"));
  EXPECT_EQ("Error: missing value  - no lines found", io.cmd);
}

TEST_F(ExprCommands, RankingWithoutMemory) {
  sheet({3, 1, 2}, {9, 9, 9});
  container_fail_allocation(1, true);
  EXPECT_EQ(0, run(derive_command, " C2 RANK C1\n"));
  container_fail_allocation(0);
  EXPECT_EQ("Error: out of heap memory  - cannot rank values", io.cmd);
  EXPECT_EQ((std::vector<float>{9, 9, 9}), column(2));
}

TEST_F(ExprCommands, MacroPromptsForLabelAndExpression) {
  sheet({3});
  io.lines = {" cube ", " x * x * x "};
  EXPECT_EQ(1, run(macro_command, "\n"));
  EXPECT_EQ("Enter macro label:  \nEnter expression:\n", io.cmd);
  EXPECT_EQ(1, run(macro_command, " list\n"));
  EXPECT_EQ("\nCUBE: X*X*X\n", io.out);  // the blanks of a typed expression go
  EXPECT_EQ(1, run(arithmetic_command, " cube + 1\n"));
  EXPECT_NE(std::string::npos, io.out.find("Answer: 28\n"));
}

TEST_F(ExprCommands, MacroRefusals) {
  struct {
    std::vector<std::string> lines;
    const char* rest;
    const char* message;
  } cases[] = {
      {{""}, "\n", "Error: blank line "},
      {{"two words"}, "\n", "Error: blank line "},
      {{"ABCDEFGHIJKLMNOPQRSTUVWXY"}, "\n", "Error: blank line "},  // 25 characters
      {{"sq", "  "}, "\n", "Error: blank line "},
      {{" "}, " sq\n", "Error: blank line "},
      {{}, " ABCDEFGHIJKLMNOPQRSTUVWXY C1\n", "Error: bad value ABCDEFGHIJKLMNOPQRSTUVWXY"},
  };
  for (auto& c : cases) {
    io.cmd.clear();
    io.lines.assign(c.lines.begin(), c.lines.end());
    EXPECT_EQ(0, run(macro_command, c.rest)) << c.rest;
    EXPECT_NE(std::string::npos, io.cmd.find(c.message)) << io.cmd;
    EXPECT_EQ(0, st.macro_list.count());
  }
}

TEST_F(ExprCommands, MacroReplacesTheFirstWhoseNameLeadsTheLabel) {
  run(macro_command, " A 1\n");
  run(macro_command, " B 2\n");
  run(macro_command, " AB 3\n");  // replaces A
  run(macro_command, " B 4\n");   // replaces B
  run(macro_command, " ab 5\n");  // replaces AB
  io.out.clear();
  run(macro_command, " List\n");
  EXPECT_EQ("\nB: 4\nAB: 5\n", io.out);
}

TEST_F(ExprCommands, MacroWithErrorsIsKeptAndCyclesAreRefused) {
  EXPECT_EQ(1, run(macro_command, " A b+1\n"));
  EXPECT_EQ("Error: syntax error B+1", io.cmd);
  io.cmd.clear();
  EXPECT_EQ(1, run(macro_command, " B a*2\n"));  // A's text still names no B while B is checked
  EXPECT_EQ("Error: syntax error B+1", io.cmd);
  io.cmd.clear();
  io.out.clear();
  EXPECT_EQ(0, run(arithmetic_command, " A\n"));
  EXPECT_EQ("Error: syntax error A - macro refers to itself", io.cmd);
  EXPECT_EQ("\n", io.out);
  run(macro_command, " list\n");
  EXPECT_EQ("\n\nA: B+1\nB: A*2\n", io.out);
}

// A macro given up while an expression still refers to it keeps working for
// that expression.
TEST_F(ExprCommands, ReplacedMacroLivesOnInTheRowCondition) {
  sheet({1, 2});
  run(macro_command, " M X*10\n");
  sheet_expression held(st);
  std::string text = "M + 1";
  ASSERT_TRUE(held.compile(text));
  run(macro_command, " M X*100\n");
  st.sheet.current_row = 1;
  EXPECT_EQ(21, held.evaluate());
  io.out.clear();
  run(arithmetic_command, " M\n");
  EXPECT_EQ("\n M\n\nAnswer: 100\n", io.out);
}

}  // namespace
