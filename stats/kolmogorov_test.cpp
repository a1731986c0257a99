#include "stats/kolmogorov.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphfile/graph_file.h"
#include "stats/inference_test_util.h"

namespace {

// Reference figures from scipy 1.10, computed once by nonparam_reference.py:
// D and where it occurs by stats.ks_2samp, p as the asymptotic Kolmogorov
// series stats.kstwobign.sf(sqrt(n0 n1 / (n0 + n1)) D).

TEST(Kolmogorov, TrialReferenceFiguresAndGraph) {
  stats_state st;
  st.load(trial_data_path);
  in_temp_directory dir;
  st.answers({"GROUP=1\n", "GROUP=2\n"});
  EXPECT_EQ(1, kolmogorov_command(st, " G AFTER"));
  EXPECT_EQ("Enter condition for first group:   \nEnter condition for second group:   ", st.script.cmd);
  EXPECT_EQ(
      "\nKolmogorov-Smirnov comparison of two groups using C6 (AFTER)\n"
      "GROUP=1\n"
      "GROUP=2\n"
      "K-S statistic = 0.5500   (maximum difference when C6 = 152)\n"
      "p = 0.0047\n",
      st.script.out);
  EXPECT_EQ(0, st.result_counter);  // nothing recorded

  const std::string text = dir.read("GRAPH.ME");
  EXPECT_EQ(0u, text.find("PARMS:L\n"
                          "TITLE:Distributions of AFTER if GROUP=1\n"
                          "  TITLE:and if GROUP=2\n"
                          "TITLEV:\nTITLEC:\nTITLEG:\nTITLEG:AFTER\n"
                          "TITLEG:GROUP=1\nTITLEG:Cum total GROUP=1\nTITLEG: % GROUP=1\nTITLEG:Cum % GROUP=1\n"
                          "TITLEG:GROUP=2\nTITLEG:Cum total GROUP=2\nTITLEG: % GROUP=2\nTITLEG:Cum % GROUP=2\n"
                          "115.000000,1.000000,1.000000,  5.00,  5.00,0.000000,0.000000,  0.00,  0.00\n"))
      << text;
  const std::string tail = "182.000000,0.000000,20.000000,  0.00,100.00,1.000000,20.000000,  5.00,100.00\n"
                           "DATATYPE:XY1,5\nDATATYPE:XY1,9\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
  graph_tables g;
  std::string message;
  ASSERT_TRUE(read_graph_text(text, g, message)) << message;
  EXPECT_EQ(CHART_LINE, g.chart);
  EXPECT_EQ(9u, g.column_count());
  ASSERT_EQ(2u, g.pairs.size());
  EXPECT_EQ(4, g.pairs[0].y_column);
  EXPECT_EQ(8, g.pairs[1].y_column);

  // Where the largest difference first occurs, in the column's format.
  st.script.out.clear();
  set_column_format(st.sheet.headers[4], 5, 1);
  st.answers({"SEX=1\n", "SEX=2\n"});
  EXPECT_EQ(1, kolmogorov_command(st, " WEIGHT"));
  EXPECT_NE(std::string::npos, st.script.out.find("K-S statistic = 0.6566   (maximum difference when C4 = 75.3)\n"
                                                  "p = 0.0004\n"))
      << st.script.out;
}

TEST(Kolmogorov, SmallCases) {
  struct {
    const char* what;
    std::vector<float> values;
    const char* first;
    const char* second;
    const char* result;
  } cases[] = {
      {"identical groups", {5, 3, 5, 8}, "X>0\n", "X<10\n",
       "K-S statistic = 0.0000   (maximum difference when C1 = 3)\np = 1.0000\n"},
      // scipy: kstwobign.sf(sqrt(9/6)) = 0.0995618.
      {"groups that do not overlap", {1, 2, 3, 4, 5, 6}, "X<=3\n", "X>3\n",
       "K-S statistic = 1.0000   (maximum difference when C1 = 3)\np = 0.0996\n"},
      // Row 2 (value 2) is in both: cumulative 2/2 against 1/3 at 2.
      {"a row in both groups", {1, 2, 3, 4}, "X<=2\n", "X>=2\n",
       "K-S statistic = 0.6667   (maximum difference when C1 = 2)\n"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build_column("X", c.values);
    st.answers({c.first, c.second});
    EXPECT_EQ(1, kolmogorov_command(st, " X")) << c.what;
    EXPECT_NE(std::string::npos, st.script.out.find(c.result)) << c.what << "\n" << st.script.out;
  }
}

// 1..1000 against the same and a second 1000: D = 999/1000 - 999/1001 at
// 999, lambda about 0.022, where the series does not settle within its 100
// terms; the probability is 1 (scipy: kstwobign.sf gives 1.0).
TEST(Kolmogorov, NearlyIdenticalGroupsHaveProbabilityOne) {
  stats_state st;
  std::vector<float> values;
  for (int r = 1; r <= 1000; ++r) values.push_back(float(r));
  values.push_back(1000);
  st.build_column("X", values);
  st.answers({"ROW<=1000\n", "ROW>0\n"});
  EXPECT_EQ(1, kolmogorov_command(st, " X"));
  EXPECT_NE(std::string::npos, st.script.out.find("K-S statistic = 0.0010   (maximum difference when C1 = 999)\n"
                                                  "p = 1.0000\n"))
      << st.script.out;
}

TEST(Kolmogorov, RecordsNothing) {
  stats_state st;
  st.build_column("X", {1, 2, 3});
  st.result_counter = 2;
  st.sheet.variable_values[20] = 7;
  st.answers({"X<2\n", "X>=2\n"});
  EXPECT_EQ(1, kolmogorov_command(st, " X"));
  EXPECT_EQ(2, st.result_counter);
  EXPECT_EQ(7, st.results(1)[0]);
}

// A condition is compiled whole, and the first 120 characters are its title;
// a title cut there has lost its line end, which the report and the graph
// file's title lines still need.
TEST(Kolmogorov, LongConditionKeepsItsLineEnd) {
  in_temp_directory dir;
  stats_state st;
  st.build_column("X", {1, 2, 3, 6});
  const std::string first = "X<2" + std::string(117, ' ') + "|X>5\n";
  st.answers({first.c_str(), "X>=2\n"});
  EXPECT_EQ(1, kolmogorov_command(st, " Gout X"));
  EXPECT_NE(std::string::npos, st.script.out.find("X<2" + std::string(117, ' ') + "\nX>=2\nK-S statistic"));
  graph_tables g;
  std::string message;
  ASSERT_TRUE(read_graph_path("out", g, message)) << message;
  EXPECT_EQ(0u, g.title[0].find("Distributions of X if X<2   "));
  EXPECT_EQ("and if X>=2", g.title[1]);
  EXPECT_EQ(9u, g.column_count());
  ASSERT_EQ(4u, g.row_count());
  EXPECT_EQ(2, g.rows[3][2]);  // 6 is in the first group too: two of them
}

TEST(Kolmogorov, DataItCannotUse) {
  struct {
    std::vector<float> values;
    const char* args;
    std::vector<const char*> answers;
    const char* error;
  } cases[] = {
      {{1, 2, 3}, " X", {"X>5\n", "X>0\n"}, "Error: no data rows  - the first group has no rows"},
      {{1, 2, 3}, " X", {"X>0\n", "X>5\n"}, "Error: no data rows  - the second group has no rows"},
      {{1, NAN, 3}, " X", {"ROW<3\n", "ROW>=3\n"}, "Error: bad value  - a value of C1 in the first group is not a number"},
      {{1, 2, 3}, " G C9", {}, "Error: not a column C9"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build_column("X", c.values);
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(0, kolmogorov_command(st, c.args));
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.error)) << st.script.cmd;
    EXPECT_EQ("", st.script.out);
  }
}

TEST(Kolmogorov, GraphFileThatCannotBeCreatedAfterTheReport) {
  in_temp_directory dir;
  stats_state st;
  st.build_column("X", {1, 2, 3});
  st.answers({"X<2\n", "X>=2\n"});
  EXPECT_EQ(0, kolmogorov_command(st, " Gno/such/dir X"));
  EXPECT_NE(std::string::npos, st.script.out.find("K-S statistic = 1.0000"));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: could not open file no/such/dir"));
}

}  // namespace
