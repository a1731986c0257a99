#include "stats/chisq.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphfile/graph_file.h"
#include "stats/inference_test_util.h"

namespace {

/// The table part of the report for entered mode: the column headings,
/// then the rows and totals as given.
std::string table_head(int cols) {
  std::string s = "\n";
  for (int c = 1; c <= cols; ++c) s += format_text("%s  %4d             ", c == 1 ? "\n  " : "", c);
  return s;
}

TEST(Chisq, EnteredTwoByTwo) {
  stats_state st;  // entered mode needs no worksheet
  st.answers({"10 20", "30 40"});
  EXPECT_EQ(1, chisq_command(st, " N 2 2"));
  EXPECT_EQ(
      "\n- Chi-squared test -\nEnter 2 values for row A (all on one line): \n"
      "Enter 2 values for row B (all on one line): ",
      st.script.cmd);
  // Reference figures from scipy 1.10, stats.chi2_contingency with and
  // without correction: 0.793651 (p 0.372998) and 0.446429 (p 0.504036).
  EXPECT_EQ(table_head(2) +
                "\n\n A  10.0 10.0% (12.00) 20.0 20.0% (18.00)      30.0  30.0%"
                "\n\n B  30.0 30.0% (28.00) 40.0 40.0% (42.00)      70.0  70.0%"
                "\n\n    40.0 40.0%         60.0 60.0%              100.0"
                "\n\nChi-squared = 0.794, 1 df   p = 0.3730\n"
                "\nUsing Yates' correction:   Chi-squared = 0.446, 1 df   p = 0.5040\n",
            st.script.out);
  // X, p, Y, p'; no expected value below 5 and N = 100: no Fisher's test.
  ASSERT_EQ(4, st.result_counter);
  std::vector<float> vv = st.results(4);
  EXPECT_NEAR(0.793651, vv[0], 1e-5);
  EXPECT_NEAR(0.372998, vv[1], 1e-5);
  EXPECT_NEAR(0.446429, vv[2], 1e-5);
  EXPECT_NEAR(0.504036, vv[3], 1e-5);

  st.script.out.clear();
  st.answers({"10 20", "30 40"});
  EXPECT_EQ(1, chisq_command(st, " F N 2 2"));
  // scipy stats.fisher_exact(..., alternative='less'): 0.253331.
  EXPECT_NE(std::string::npos, st.script.out.find("\nFisher's exact test, p = 0.2533\n"));
  EXPECT_EQ(5, st.result_counter);
}

TEST(Chisq, FisherOnASmallTable) {
  stats_state st;
  st.answers({"3 1", "1 3"});
  EXPECT_EQ(1, chisq_command(st, " fish num 2 2"));
  // The tables with 0 and 1 in the smallest cell: 0.0143 + 0.2286.
  EXPECT_NE(std::string::npos, st.script.out.find("p = 0.4795\n\nFisher's exact test, p = 0.2429\n"));
  EXPECT_NEAR(0.242857, st.results(5)[4], 1e-6);

  // Without F, a table of fewer than 20 or with an expected value below 5
  // gets the test all the same.
  st.script.out.clear();
  st.answers({"3 1", "1 3"});
  EXPECT_EQ(1, chisq_command(st, " N 2 2"));
  EXPECT_NE(std::string::npos, st.script.out.find("Fisher's exact test, p = 0.2429\n"));
}

TEST(Chisq, OtherShapes) {
  stats_state st;
  st.answers({"1 2 3"});
  EXPECT_EQ(1, chisq_command(st, " N 3 1"));
  // df = 0: the table alone.
  EXPECT_EQ(table_head(3) +
                "\n\n A   1.0 16.7% ( 1.00)  2.0 33.3% ( 2.00)  3.0 50.0% ( 3.00)       6.0  100.0%"
                "\n\n     1.0 16.7%          2.0 33.3%          3.0 50.0%               6.0",
            st.script.out);
  EXPECT_EQ(0, st.result_counter);

  // 2 x 3, small: both chi-squared lines, never Fisher's test.
  st.script.out.clear();
  st.answers({"1 2 3", "2 2 1"});
  EXPECT_EQ(1, chisq_command(st, " N F 3 2"));
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 1.253, 2 df   p = 0.5345\n"));
  EXPECT_NE(std::string::npos, st.script.out.find("Using Yates' correction:"));
  EXPECT_EQ(std::string::npos, st.script.out.find("Fisher"));
  EXPECT_EQ(4, st.result_counter);
}

TEST(Chisq, AsksForTheShape) {
  stats_state st;
  st.answers({"  2", "2 rows", "5 5", "5 5"});
  EXPECT_EQ(1, chisq_command(st, " N 2"));  // one number given: both are asked
  EXPECT_EQ(
      "\n- Chi-squared test -\nInput number of columns:   \nInput number of rows:   \n"
      "Enter 2 values for row A (all on one line): \nEnter 2 values for row B (all on one line): ",
      st.script.cmd);
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 0.000, 1 df   p = 1.0000\n"));
}

TEST(Chisq, CountedTableAndGraphFile) {
  in_temp_directory dir;
  stats_state st;
  // C1 = 0 or 1 (the table's columns), C2 below 5 or not (its rows):
  // A1 = 3, A2 = 2, B1 = 1, B2 = 4, and a narrowed row that counts nowhere.
  st.build({"KIND", "SIZE"},
           {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {0, 7}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {0, 0}});
  st.sheet.cell(10, 0) = 0;
  st.answers({"C1=0", "kind=1", "C2<5", "SIZE>=5"});
  EXPECT_EQ(1, chisq_command(st, " G 2 2"));
  EXPECT_EQ(
      "\n- Chi-squared test -\n"
      "Enter condition for column 1:    \nEnter condition for column 2:    \n"
      "Enter condition for row A:    \nEnter condition for row B:    ",
      st.script.cmd);
  const std::string& out = st.script.out;
  EXPECT_EQ(0u, out.find("\nColumn 1: C1=0\nColumn 2: kind=1\n\nRow A: C2<5\nRow B: SIZE>=5\n"));
  EXPECT_NE(std::string::npos, out.find("\n\n A   3.0 30.0% ( 2.00)  2.0 20.0% ( 3.00)       5.0  50.0%"));
  // scipy: chi-squared 1.666667 (p 0.196706), corrected 0.416667 (p 0.518605);
  // Fisher's probability along the smallest cell (B1 <= 1) 0.261905.
  EXPECT_NE(std::string::npos, out.find("Chi-squared = 1.667, 1 df   p = 0.1967\n"));
  EXPECT_NE(std::string::npos, out.find("Chi-squared = 0.417, 1 df   p = 0.5186\n"));
  EXPECT_NE(std::string::npos, out.find("Fisher's exact test, p = 0.2619\n"));
  EXPECT_EQ(
      "PARMS:V\nTITLE:Frequency table\nTITLEV:Number\nTITLEC:\nTITLEG:\nTITLEG:C1=0\nTITLEG:kind=1\n"
      "3.000000,2.000000:C2<5\n1.000000,4.000000:SIZE>=5\n",
      in_temp_directory::read("GRAPH.ME"));
  // The graph program reads it as bars of rows and columns.
  graph_tables tables;
  std::string message;
  ASSERT_TRUE(read_graph_path("GRAPH.ME", tables, message)) << message;
  EXPECT_EQ(CHART_BAR, tables.chart);
  EXPECT_EQ(LAYOUT_GRC, tables.layout);
  EXPECT_EQ((std::vector<std::string>{"C1=0", "kind=1"}), tables.column_title);
  EXPECT_EQ((std::vector<std::vector<float>>{{3, 2}, {1, 4}}), tables.rows);
  EXPECT_EQ((std::vector<std::string>{"C2<5", "SIZE>=5"}), tables.row_title);
}

TEST(Chisq, EnteredGraphFile) {
  in_temp_directory dir;
  stats_state st;
  st.script.keyboard = true;
  st.answers({"10 20", "30 40"});
  EXPECT_EQ(1, chisq_command(st, " Gtable N 2 2"));
  EXPECT_EQ(
      "PARMS:V\nTITLE:Frequency table \nTITLEV:Number\nTITLEC:\nTITLEG:\nTITLEG:\nTITLEG:\n"
      "10.000000,20.000000:\n30.000000,40.000000:\n",
      in_temp_directory::read("table"));
  EXPECT_EQ(std::vector<std::string>{"table"}, st.script.graphs);
}

TEST(Chisq, ConditionAskedAgainUntilItCompiles) {
  stats_state st;
  st.build({"X"}, {{1}, {2}, {3}});
  st.answers({"X >", "X<2", "X>=2", "X>0"});
  EXPECT_EQ(1, chisq_command(st, " 2 1"));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Enter condition for column 1:    \nError: syntax error"));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Enter condition for column 1:    \nEnter condition for column 2:"));
  EXPECT_NE(std::string::npos, st.script.out.find("\nColumn 1: X<2\nColumn 2: X>=2\n\nRow A: X>0\n"));
}

TEST(Chisq, EmptyRowsAndColumns) {
  struct {
    const char* row_a;
    const char* row_b;
    const char* message;
    const char* fisher;  // nullptr: no Fisher line
  } cases[] = {
      {"0 0", "3 4", "\n\nChi-squared not computed: row A is empty\n", "\nFisher's exact test, p = 1.0000\n"},
      {"2 0", "3 0", "\n\nChi-squared not computed: column 2 is empty\n", "\nFisher's exact test, p = 1.0000\n"},
      {"0 0", "0 0", "\n\nChi-squared not computed: the table is empty\n", nullptr},
  };
  for (auto& c : cases) {
    stats_state st;
    st.answers({c.row_a, c.row_b});
    EXPECT_EQ(1, chisq_command(st, " N 2 2"));
    const std::string& out = st.script.out;
    EXPECT_NE(std::string::npos, out.find(c.message)) << out;
    EXPECT_EQ(std::string::npos, out.find("nan")) << out;
    EXPECT_EQ(std::string::npos, out.find("Chi-squared =")) << out;
    EXPECT_EQ(c.fisher != nullptr, out.find("Fisher") != std::string::npos) << out;
    if (c.fisher) {
      EXPECT_NE(std::string::npos, out.find(c.fisher)) << out;
      EXPECT_EQ(1.0f, st.sheet.variable(-25)) << "Fisher's p is VV5";
    }
    for (int vv = 1; vv <= 4; ++vv) EXPECT_TRUE(std::isnan(st.sheet.variable(-20 - vv))) << "VV" << vv;
  }
  // An empty table prints its zeros, not 0 / 0.
  stats_state st;
  st.answers({"0 0", "0 0"});
  EXPECT_EQ(1, chisq_command(st, " N 2 2"));
  EXPECT_NE(std::string::npos, st.script.out.find("\n\n A   0.0  0.0% ( 0.00)  0.0  0.0% ( 0.00)       0.0   0.0%"));
}

TEST(Chisq, Errors) {
  in_temp_directory dir;
  struct {
    const char* args;
    bool with_sheet;
    std::vector<const char*> answers;
    const char* message;
  } cases[] = {
      {" 2 2", false, {}, "Error: no data rows "},
      {" N", false, {"x"}, "Error: blank line x"},
      {" N", false, {"2", ""}, "Error: blank line "},
      {" N", false, {"0", "2"}, "Error: bad value  - must have at least one row and column"},
      {" N", false, {"2", "-1"}, "Error: bad value  - must have at least one row and column"},
      {" N 2 27", false, {}, "Error: bad value  - at most 26 rows and 100 columns"},
      {" N 101 2", false, {}, "Error: bad value  - at most 26 rows and 100 columns"},
      {" N 99999999999999999999 2", false, {}, "Error: bad value  - at most 26 rows and 100 columns"},
      {" N 2 2", false, {"1 2", "3"}, "Error: missing value 3"},
      {" N 2 2", false, {"1 x"}, "Error: missing value 1 x"},
      {" N 2 2", false, {"1 nan"}, "Error: missing value 1 nan"},
      {" N 2 2", false, {}, "Error: missing value "},
      {" N 2 2", false, {"1 -2"}, "Error: bad value  - a count cannot be negative"},
      {" 2 2", true, {"X=1", ""}, "Error: blank line "},
      {" 2 2", true, {"X=1", "X=2", "X>0"}, "Error: blank line "},  // the file ends
  };
  for (auto& c : cases) {
    stats_state st;
    if (c.with_sheet) st.build({"X"}, {{1}, {2}});
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(0, chisq_command(st, c.args)) << c.args;
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.message)) << c.args << "\n" << st.script.cmd;
    EXPECT_EQ("", st.script.out) << c.args;
  }

  // A graph file that cannot be made is reported, and the test goes on.
  stats_state st;
  st.answers({"10 20", "30 40"});
  EXPECT_EQ(1, chisq_command(st, " Gnodir/t N 2 2"));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: could not open file nodir/t"));
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 0.794"));
}

// Reference probabilities from scipy 1.10 (inference_reference.py):
// stats.hypergeom(N, column,
// row).cdf(a) for the smallest cell a, or .sf(a - 1) (the other tail) when
// the first passes one half.
TEST(Fisher, AgreesWithTheHypergeometricTails) {
  struct {
    double a1, a2, b1, b2, want;
  } cases[] = {
      {3, 1, 1, 3, 0.2428571429},         {8, 1, 3, 7, 0.01488449631},
      {10, 20, 30, 40, 0.2533310714},     {3, 2, 1, 4, 0.2619047619},
      {5, 900, 20, 700, 0.0002680303717}, {0, 123456, 7, 654321, 0.2982313458},
      {40, 60, 45, 25, 0.001470197938},   {500, 2000, 600, 1500, 7.692319134e-12},
      {5, 6, 7, 30, 0.08591735804},  // the smallest cell above its expectation: the upper tail
      {3, 1, 2, 2, 0.5},  // the tails meet: sum exactly one half
      {0, 0, 3, 4, 1},    {3.7, 1.2, 1.9, 3.0, 0.2428571429},  // counts taken as whole numbers
  };
  for (auto& c : cases) {
    double p = fisher_exact(c.a1, c.a2, c.b1, c.b2);
    EXPECT_NEAR(c.want, p, 1e-9 * c.want + 1e-15) << c.a1 << " " << c.a2 << " " << c.b1 << " " << c.b2;
  }
  // 999 is the smallest count: a thousand terms, and an upper tail far
  // below the printed digits.
  // The true tail is far below 1e-12; what is left is the rounding of one
  // minus a sum of a thousand terms, far below the printed digits.
  EXPECT_NEAR(0, fisher_exact(999, 5000, 3000, 100000), 1e-9);
}

TEST(Fisher, NotComputedBeyondItsLimits) {
  EXPECT_EQ(-1, fisher_exact(1000, 1000, 1000, 1000));
  EXPECT_EQ(-1, fisher_exact(5, 1e9, 1e9, 1e9));
  EXPECT_EQ(-1, fisher_exact(5, -1, 3, 3));
  EXPECT_EQ(-1, fisher_exact(5, NAN, 3, 3));
  stats_state st;
  st.answers({"1000 2000", "3000 4000"});
  EXPECT_EQ(1, chisq_command(st, " F N 2 2"));
  EXPECT_NE(std::string::npos, st.script.out.find("\nFisher's exact test not computed: the counts are too large\n"));
}

// The blood-pressure trial, counted from the worksheet. Reference figures
// from scipy 1.10 by inference_reference.py (stats.chi2_contingency,
// stats.fisher_exact one-sided).
TEST(Chisq, TrialReferenceFigures) {
  stats_state st;
  st.load(trial_data_path);

  // Improvement of 10 or more by group: chi-squared 19.797980 (p 8.61e-6),
  // corrected 17.070707 (p 3.601e-5); Fisher's (asked for) 8.32e-6.
  st.answers({"GROUP=1", "GROUP=2", "BEFORE-AFTER>=10", "BEFORE-AFTER<10"});
  EXPECT_EQ(1, chisq_command(st, " F 2 2"));
  EXPECT_NE(std::string::npos, st.script.out.find("\n\n A  16.0 40.0% ( 9.00)  2.0  5.0% ( 9.00)      18.0  45.0%"));
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 19.798, 1 df   p = 0.0000\n"));
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 17.071, 1 df   p = 0.0000\n"));
  EXPECT_NE(std::string::npos, st.script.out.find("Fisher's exact test, p = 0.0000\n"));
  std::vector<float> vv = st.results(5);
  EXPECT_NEAR(8.61e-6, vv[1], 0.01e-6);
  EXPECT_NEAR(3.601e-5, vv[3], 0.001e-5);
  EXPECT_NEAR(8.32e-6, vv[4], 0.01e-6);

  // Sex by age band, 2 x 3: chi-squared 4.496035 (p 0.105608). scipy makes
  // no continuity correction with more than one degree of freedom; the
  // corrected figure here follows the command's rule (each O - E moved 0.5
  // towards 0, for every table), computed the same way in Python from
  // scipy's expected values: 2.745167 (p 0.253451).
  st.script.out.clear();
  st.answers({"AGE<50", "AGE>=50&AGE<65", "AGE>=65", "SEX=1", "SEX=2"});
  EXPECT_EQ(1, chisq_command(st, " 3 2"));
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 4.496, 2 df   p = 0.1056\n"));
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 2.745, 2 df   p = 0.2535\n"));
  EXPECT_EQ(std::string::npos, st.script.out.find("Fisher"));

  // The women alone (19, so Fisher's test comes by itself): chi-squared
  // 6.738763 (p 0.009434), corrected 4.539489 (p 0.033121), Fisher's
  // 0.014884 (the tail along the smallest cell, alternative='greater').
  st.script.out.clear();
  st.answers({"GROUP=1", "GROUP=2", "BEFORE-AFTER>=10&SEX=2", "BEFORE-AFTER<10&SEX=2"});
  EXPECT_EQ(1, chisq_command(st, " 2 2"));
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 6.739, 1 df   p = 0.0094\n"));
  EXPECT_NE(std::string::npos, st.script.out.find("Chi-squared = 4.539, 1 df   p = 0.0331\n"));
  EXPECT_NE(std::string::npos, st.script.out.find("Fisher's exact test, p = 0.0149\n"));
}

}  // namespace
