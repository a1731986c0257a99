/*
 * These tests drive basics_command on a fresh worksheet and check what it prints (io.out), what it
 * reports (io.cmd), what it leaves in XTOTAL, XNUMBER, XMEAN and VV1..VV13, and which graph files
 * it writes. Each test builds its columns with add_column and then calls run, which clears the
 * error flag, the row condition and both output buffers first, so each call's output is seen on
 * its own. SetUp moves into a directory made by mkdtemp and TearDown leaves and removes it, so
 * files such as GRAPH.ME never carry over between tests.
 */
#include "stats/basics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "expr/row_condition.h"
#include "expr/session_routines.h"
#include "graphfile/graph_file.h"
#include "sheet_model/containers.h"
#include "expr/quorbian_state.h"
#include "session/scripted_io.h"
#include "tests/support/file_text.h"

namespace {

// A worksheet in a private working directory (graph files are written
// there); columns from the values given, labelled as given.
class Basics : public testing::Test {
 protected:
  quorbian_state st;
  scripted_io io;
  // The directory to return to in TearDown; the temporary one is removed only after leaving it.
  std::string previous_dir;
  std::string dir;

  void SetUp() override {
    st.io = &io;
    route_expression_errors(st);
    // If any step fails, the ASSERT stops the test before it runs in the wrong directory.
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    previous_dir = here;
    char temp[] = "/tmp/basics_test.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(temp));
    dir = temp;
    ASSERT_EQ(0, chdir(dir.c_str()));
  }
  void TearDown() override {
    ASSERT_EQ(0, chdir(previous_dir.c_str()));
    // The path is quoted for the shell; mkdtemp only replaces the X's, so the quotes stay
    // balanced.
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(0, std::system(command.c_str()));
  }

  // Columns are appended from 1, and column 0 holds the row flags that tests clear to leave a row
  // out. Rows are added only when a column is longer than the sheet.
  void add_column(const char* label, const std::vector<float>& values) {
    int c = st.sheet.column_count + 1;
    ASSERT_EQ(1, st.sheet.insert_column(c));
    st.sheet.headers[static_cast<size_t>(c)].label = label;
    for (size_t r = 0; r < values.size(); ++r) {
      if (static_cast<int>(r) >= st.sheet.row_count) {
        ASSERT_EQ(1, st.sheet.insert_row(static_cast<int>(r)));
      }
      st.sheet.cell(static_cast<int>(r), c) = values[r];
    }
  }
  // Resetting the row condition here means an IF clause from one call cannot narrow the next.
  int run(const char* rest) {
    st.error_flag = 0;
    clear_row_condition(st);
    io.out.clear();
    io.cmd.clear();
    return basics_command(st, rest);
  }
  // VVn is kept at variable -20 - n, so VV1 is -21 and VV14 is -34, the slots some tests set
  // directly.
  float vv(int n) { return st.sheet.variable(-20 - n); }
};

// For 2, 4, 4, 5 the squared deviations from 3.75 sum to 4.75. That gives a variance of 4.75 / 3 =
// 1.583, a population variance of 4.75 / 4 = 1.188, and a standard error of 1.258 / 2 = 0.629.
TEST_F(Basics, TheReport) {
  add_column("C1", {2, 4, 4, 5});
  EXPECT_EQ(1, run(" C1\n"));
  EXPECT_EQ(
      "\nC1  -  C1\n"
      "Column total = 15.0 Number of items = 4\n"
      "Mean = 3.750\n"
      "Minimum = 2.0   Maximum = 5.0\n"
      "Mode = 4.0   Median = 4.0\n"
      "Variance = 1.583  Population variance = 1.188\n"
      "Standard deviation = 1.258  Population standard deviation = 1.090\n"
      "Standard error of mean = 0.629\n"
      "Skewness = -0.4235   Kurtosis = -1.8205\n",
      io.out);
  EXPECT_EQ("", io.cmd);
  EXPECT_DOUBLE_EQ(15, st.sheet.xtotal);
  EXPECT_DOUBLE_EQ(4, st.sheet.xnumber);
  EXPECT_DOUBLE_EQ(3.75, st.sheet.xmean);
}

TEST_F(Basics, RecordedResultsInTheirOrder) {
  add_column("X", {1, 2, 3});
  st.confidence_percent = 95;
  st.result_counter = 7;  // started afresh by the command
  st.sheet.variable(-34) = 99;  // VV14 is left alone
  EXPECT_EQ(1, run(" X\n"));
  EXPECT_NE(std::string::npos, io.out.find("95.0% confidence limits for mean: -0.484 and 4.484\n")) << io.out;
  // Minimum, maximum, mode (the smallest of equally frequent values), median,
  // population variance and standard deviation, variance, standard deviation,
  // standard error, the limits, kurtosis, skewness.
  const float want[] = {1, 3, 1, 2, 0.6666667f, 0.8164966f, 1, 1, 0.5773503f, -0.4841f, 4.4841f, -2.3333333f, 0};
  for (int i = 0; i < 13; ++i) EXPECT_NEAR(want[i], vv(i + 1), 1e-4) << "VV" << i + 1;
  EXPECT_EQ(13, st.result_counter);
  EXPECT_EQ(99, vv(14));

  st.confidence_percent = 0;  // no limits: two zeros keep the order
  EXPECT_EQ(1, run(" X\n"));
  EXPECT_EQ(std::string::npos, io.out.find("confidence")) << io.out;
  EXPECT_EQ(0, vv(10));
  EXPECT_EQ(0, vv(11));
  EXPECT_NEAR(-2.3333333f, vv(12), 1e-6);
}

TEST_F(Basics, RanksTableForTheRowsOfACondition) {
  add_column("V", {5, 3, 5, 8, 1});
  add_column("W", {1, 1, 1, 1, 0});
  // Row 5 fails W > 0 and row 4 is flagged out, which leaves 5, 3, 5. The two 5s share ranks 2 and
  // 3, so both get 2.5.
  st.sheet.cell(3, 0) = 0;  // row 4 narrowed out
  EXPECT_EQ(1, run(" RANKS V if W > 0\n"));
  EXPECT_EQ(
      "\nV  -  C1 if W > 0\n"
      "Column total = 13.0 Number of items = 3\n"
      "Mean = 4.333\n"
      "Minimum = 3.0   Maximum = 5.0\n"
      "Mode = 5.0   Median = 5.0\n"
      "Variance = 1.333  Population variance = 0.889\n"
      "Standard deviation = 1.155  Population standard deviation = 0.943\n"
      "Standard error of mean = 0.667\n"
      "Skewness = -0.3849   Kurtosis = -2.3333\n"
      "\nNo.      Rank    %     Cum%   Value\n"
      "   1      1.0   33.3   33.3    3.0\n"
      "   2      2.5   66.7  100.0    5.0\n",
      io.out);
}

TEST_F(Basics, OptionWords) {
  add_column("GROWTH", {1, 2});
  add_column("IN", {3, 4});
  struct {
    const char* rest;
    const char* graph;  // the file written, "" for none
    bool ranks;
    const char* heading;
  } cases[] = {
      {" G C1\n", "GRAPH.ME", false, "\nGROWTH  -  C1\n"},
      {" GOUT C1\n", "OUT", false, "\nGROWTH  -  C1\n"},
      {" gout c1\n", "out", false, "\nGROWTH  -  C1\n"},  // the name as typed
      {" G1 C2\n", "GRAPH.ME", false, "\nIN  -  C2\n"},
      {" GROWTH C2\n", "", false, "\nIN  -  C2\n"},        // a column, not a graph
      {" r growth\n", "", true, "\nGROWTH  -  C1\n"},
      {" ranks G in\n", "GRAPH.ME", true, "\nIN  -  C2\n"},
      {" RANKSX C2\n", "", false, "\nIN  -  C2\n"},        // not RANKS: ignored
      {" C2 if c1 > 1\n", "", false, "\nIN  -  C2 if C1 > 1\n"},
      {" G in IF c1 > 0\n", "GRAPH.ME", false, "\nIN  -  C2 if C1 > 0\n"},
      {" IN\n", "", false, "\nIN  -  C2\n"},
  };
  for (auto& c : cases) {
    // Earlier cases' files are removed first, so a file left over cannot satisfy a later case.
    std::remove("GRAPH.ME");
    std::remove("OUT");
    std::remove("out");
    EXPECT_EQ(1, run(c.rest)) << c.rest;
    // The heading is everything before "Column", which shows the column chosen and the condition,
    // echoed in capitals.
    EXPECT_EQ(c.heading, io.out.substr(0, io.out.find("Column"))) << c.rest;
    EXPECT_EQ(c.ranks, io.out.find("No.      Rank") != std::string::npos) << c.rest;
    if (*c.graph) {
      EXPECT_FALSE(file_text(c.graph).empty()) << c.rest;
    }
    for (const char* f : {"GRAPH.ME", "OUT", "out"})
      if (f != std::string(c.graph)) {
        EXPECT_NE(0, access(f, F_OK)) << c.rest << " wrote " << f;
      }
    EXPECT_EQ("", io.cmd) << c.rest;
    EXPECT_TRUE(io.graphs.empty());  // from a command file no graph program
  }
}

TEST_F(Basics, Refusals) {
  struct {
    const char* rest;
    const char* message;
  } cases[] = {
      {"\n", "Error: not a column "},
      {"   \n", "Error: not a column    "},
      {" C3\n", "Error: not a column C3"},
      {" V1\n", "Error: not a column V1"},
      {" G\n", "Error: not a column G"},
      {" C1 IF C1 >\n", "Error: syntax error "},
      {" G C1 if\n", "Error: blank line "},
  };
  add_column("A", {1, 2});
  // A failed command must leave XMEAN at 7 and the row condition cleared, even after an IF clause
  // was read.
  st.sheet.xmean = 7;
  for (auto& c : cases) {
    EXPECT_EQ(0, run(c.rest)) << c.rest;
    EXPECT_EQ(c.message, io.cmd) << c.rest;
    EXPECT_EQ("", io.out) << c.rest;
    EXPECT_NE(0, access("GRAPH.ME", F_OK));
  }
  EXPECT_EQ(7, st.sheet.xmean);
  EXPECT_TRUE(st.row_condition.empty());

  quorbian_state empty;
  scripted_io empty_io;
  empty.io = &empty_io;
  // A state with no rows is refused before the column word is looked at.
  EXPECT_EQ(0, basics_command(empty, " C1\n"));
  EXPECT_EQ("Error: no data rows ", empty_io.cmd);
}

TEST_F(Basics, NoCasesAndOneCase) {
  add_column("A", {4, 6});
  // Preset values show what the command overwrites: with no cases XNUMBER, XTOTAL and XMEAN all
  // become 0.
  st.sheet.xmean = 9;
  st.sheet.variable(-21) = 5;
  EXPECT_EQ(1, run(" A IF A > 10\n"));
  EXPECT_EQ("\nA  -  C1 if A > 10\nNo cases found\n", io.out);
  EXPECT_EQ(0, st.sheet.xnumber);
  EXPECT_EQ(0, st.sheet.xtotal);
  EXPECT_EQ(0, st.sheet.xmean);

  // With a single case only the total, count and mean are printed; VV1 keeps its 5 and no graph
  // file is written.
  EXPECT_EQ(1, run(" G A IF A > 5\n"));
  EXPECT_EQ("\nA  -  C1 if A > 5\nColumn total = 6.0 Number of items = 1\nMean = 6.000\n\n", io.out);
  EXPECT_EQ(6, st.sheet.xmean);
  EXPECT_EQ(5, vv(1));  // nothing recorded
  EXPECT_NE(0, access("GRAPH.ME", F_OK));
}

TEST_F(Basics, AllValuesEqual) {
  add_column("K", {7, 7, 7});
  st.confidence_percent = 90;
  // With all values equal, the variances and limits are 0, and VV12 and VV13 stay 0 because the
  // shape figures are not defined.
  EXPECT_EQ(1, run(" K\n"));
  EXPECT_EQ(
      "\nK  -  C1\n"
      "Column total = 21.0 Number of items = 3\n"
      "Mean = 7.000\n"
      "Minimum = 7.0   Maximum = 7.0\n"
      "Mode = 7.0   Median = 7.0\n"
      "Variance = 0.000  Population variance = 0.000\n"
      "Standard deviation = 0.000  Population standard deviation = 0.000\n"
      "Standard error of mean = 0.000\n"
      "90.0% confidence limits for mean: 7.000 and 7.000\n"
      "Skewness and kurtosis not defined: all values are equal\n",
      io.out);
  EXPECT_EQ(0, vv(12));
  EXPECT_EQ(0, vv(13));
}

// A missing value (an empty field of a data file) or an infinite one in a
// row the command reads stops it with nothing printed or recorded; one in a
// row left out, by the row flags or by the IF clause, or in another column
// does not.
TEST_F(Basics, MissingAndInfiniteValues) {
  const float nan = std::nanf(""), inf = INFINITY;
  add_column("K", {7, nan, 8, 9, -inf});
  add_column("L", {nan, 1, 2, 3, 4});
  st.sheet.variable(-21) = 5;
  // Row 2 is missing, so the command stops there, prints nothing and records nothing.
  EXPECT_EQ(0, run(" K\n"));
  EXPECT_EQ("Error: bad value  - C1 (K) row 2 is missing", io.cmd);
  EXPECT_EQ("", io.out);
  EXPECT_EQ(5, vv(1));
  // Skipping row 2 with the condition reaches the infinite value in row 5.
  EXPECT_EQ(0, run(" K IF ROW != 2\n"));
  EXPECT_EQ("Error: bad value  - C1 (K) row 5 is infinite", io.cmd);
  EXPECT_EQ("", io.out);
  // L > 1 and ROW < 5 keep only rows 3 and 4, so the total is 8 + 9 = 17. The missing L in row 1
  // only makes that row fail the condition.
  EXPECT_EQ(1, run(" K IF L > 1 & ROW < 5\n"));
  EXPECT_NE(std::string::npos, io.out.find("Column total = 17.0 Number of items = 2\n")) << io.out;
  // Clearing the flags of rows 2 and 5 leaves 7, 8 and 9, so the total is 24.
  st.sheet.cell(1, 0) = 0;
  st.sheet.cell(4, 0) = 0;
  EXPECT_EQ(1, run(" K\n"));
  EXPECT_NE(std::string::npos, io.out.find("Column total = 24.0 Number of items = 3\n")) << io.out;
  EXPECT_EQ(std::string::npos, io.out.find("nan")) << io.out;
}

TEST_F(Basics, DecimalsAndWidthOfTheColumn) {
  add_column("P", {0.25f, 0.5f});
  // With the column set to two decimals, the total shows three and the mean five, compared with
  // one and three in TheReport; the ranks table shows the value with three.
  set_column_format(st.sheet.headers[1], 6, 2);
  EXPECT_EQ(1, run(" R P\n"));
  EXPECT_NE(std::string::npos, io.out.find("Column total = 0.750 Number of items = 2\nMean = 0.37500\n")) << io.out;
  EXPECT_NE(std::string::npos, io.out.find("   1      1.0   50.0   50.0     0.250\n")) << io.out;
}

// The graph file of the distribution, byte for byte, read back by the
// graph file reader.
TEST_F(Basics, GraphFile) {
  add_column("AGE", {20, 20, 35});
  EXPECT_EQ(1, run(" G AGE\n"));
  // Each line of data is a distinct value, its count and the running total, so 20, 20, 35 gives
  // 20,2,2 and 35,1,3.
  const std::string want =
      "PARMS:V\nTITLE:Distribution of AGE\nTITLEV:Number\nTITLEC:\nTITLEG:AGE\nTITLEG:AGE\nTITLEG:Number\n"
      "TITLEG:Cumulative total\n20.000000,2.000000,2.000000\n35.000000,1.000000,3.000000\nDATATYPE:XY1,2\n";
  EXPECT_EQ(want, file_text("GRAPH.ME"));
  graph_tables tables;
  std::string message;
  ASSERT_TRUE(read_graph_path("GRAPH.ME", tables, message)) << message;
  EXPECT_EQ(CHART_BAR, tables.chart);
  EXPECT_EQ(LAYOUT_XY, tables.layout);
  EXPECT_EQ("Distribution of AGE", tables.title[0]);
  EXPECT_EQ("", tables.title[1]);
  EXPECT_EQ("Number", tables.value_title);
  EXPECT_EQ("AGE", tables.column_heading);
  EXPECT_EQ((std::vector<std::string>{"AGE", "Number", "Cumulative total"}), tables.column_title);
  EXPECT_EQ((std::vector<std::vector<float>>{{20, 2, 2}, {35, 1, 3}}), tables.rows);
  EXPECT_EQ((std::vector<xy_pair>{{0, 1, -1}}), tables.pairs);

  // A name after G chooses the file, and the condition becomes a second TITLE line.
  EXPECT_EQ(1, run(" GDIST AGE if age < 30\n"));
  EXPECT_EQ(
      "PARMS:V\nTITLE:Distribution of AGE\nTITLE:if AGE < 30\nTITLEV:Number\nTITLEC:\nTITLEG:AGE\nTITLEG:AGE\n"
      "TITLEG:Number\nTITLEG:Cumulative total\n20.000000,2.000000,2.000000\nDATATYPE:XY1,2\n",
      file_text("DIST"));
  ASSERT_TRUE(read_graph_path("DIST", tables, message)) << message;
  EXPECT_EQ("if AGE < 30", tables.title[1]);
}

TEST_F(Basics, GraphProgramOnlyFromTheKeyboard) {
  add_column("AGE", {20, 20, 35});
  // Only in keyboard mode does the command ask for a key and pass the file to the graph program.
  io.keyboard = true;
  EXPECT_EQ(1, run(" G AGE\n"));
  EXPECT_EQ("\nPress any key to view graph", io.cmd);
  EXPECT_EQ(std::vector<std::string>{"GRAPH.ME"}, io.graphs);
}

TEST_F(Basics, GraphFileThatCannotBeWritten) {
  add_column("AGE", {20, 35});
  // A directory named OUT makes the file fail to open; the command returns 0 after the report has
  // been printed.
  ASSERT_EQ(0, mkdir("OUT", 0700));  // a directory of that name
  io.keyboard = true;
  EXPECT_EQ(0, run(" GOUT AGE\n"));
  EXPECT_EQ("Error: could not open file OUT", io.cmd);
  EXPECT_NE(std::string::npos, io.out.find("Skewness")) << io.out;  // the report came first
  EXPECT_TRUE(io.graphs.empty());
}

TEST_F(Basics, WithoutMemoryToRank) {
  add_column("A", {1, 2, 3, 4});
  add_column("B", {1, 1, 1, 1});
  st.sheet.variable(-21) = 8;
  // With allocation made to fail, ranking cannot be done. The command still returns 1, but it sets
  // the error flag and skips the minimum-to-median lines and the ranks table.
  container_fail_allocation(1, true);
  EXPECT_EQ(1, run(" R G A if B\n"));
  container_fail_allocation(0);
  EXPECT_EQ("Error: out of heap memory  - cannot rank values", io.cmd);
  EXPECT_EQ(std::string::npos, io.out.find("Minimum")) << io.out;
  EXPECT_EQ(std::string::npos, io.out.find("No.")) << io.out;
  EXPECT_NE(std::string::npos, io.out.find("Variance = 1.667")) << io.out;
  EXPECT_EQ(0, vv(1));
  // 1..4 has a population variance of 1.25, kept in VV5 while VV1 is 0.
  EXPECT_NEAR(1.25f, vv(5), 1e-6);  // population variance still in its place
  EXPECT_NE(0, access("GRAPH.ME", F_OK));
  EXPECT_NE(0, st.error_flag);
}

}  // namespace
