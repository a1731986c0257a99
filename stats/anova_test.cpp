#include "stats/anova.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphfile/graph_file.h"
#include "ranking/rank_table.h"
#include "sheet_model/containers.h"
#include "stats/inference_test_util.h"
#include "stats/kruskal_wallis.h"

namespace {

// X with its group number in GRP.
stats_state& groups_of(stats_state& st, const std::vector<std::vector<float>>& groups) {
  std::vector<std::vector<float>> rows;
  for (size_t g = 0; g < groups.size(); ++g)
    for (float x : groups[g]) rows.push_back({x, float(g + 1)});
  st.build({"X", "GRP"}, rows);
  return st;
}

TEST(Anova, TwoGroups) {
  stats_state st;
  groups_of(st, {{1, 2, 3}, {4, 5, 6}}).answers({"2", "GRP = 1", "grp=2"});
  st.sheet.variable(-27) = 9;  // VV7: beyond what the command records
  EXPECT_EQ(1, anova_command(st, " X"));
  EXPECT_EQ(
      "\nOne-way analysis of variance with C1 (X) as dependent variable\n"
      "Group A:  Number = 3     Mean = 2.0           GRP = 1\n"
      "Group B:  Number = 3     Mean = 5.0           GRP=2\n"
      "\nBetween pairs of groups: two-tailed t tests (4 df)\n"
      "         A      \n"
      "       t      p   \n"
      "B  -3.674  0.0213  \n"
      "\nF = Between-groups MSq/Within-groups MSq = 13.500/1.000\n"
      "\nOverall significance: F = 13.500 1,4 df, p = 0.0213\n",
      st.script.out);
  EXPECT_EQ(
      "Input number of groups:   \nEnter condition for group A:    \nEnter condition for group B:    ",
      st.script.cmd);
  std::vector<float> vv = st.results(7);
  EXPECT_NEAR(0.021312f, vv[0], 1e-6);  // p of F(1, 4) = 13.5
  EXPECT_EQ((std::vector<float>{13.5f, 3, 2, 3, 5, 9}), std::vector<float>(vv.begin() + 1, vv.end()));
}

// Three groups: the t table is lower-triangular; a row may be in two groups
// and counts in both; the means get one decimal more than the column.
TEST(Anova, ThreeGroupsAndARowInTwo) {
  stats_state st;
  groups_of(st, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}).answers({"3", "GRP = 1", "GRP = 2", "GRP >= 2"});
  set_column_format(st.sheet.headers[1], 6, 2);
  EXPECT_EQ(1, anova_command(st, " C1"));
  EXPECT_EQ(
      "\nOne-way analysis of variance with C1 (X) as dependent variable\n"
      "Group A:  Number = 3     Mean = 2.000         GRP = 1\n"
      "Group B:  Number = 3     Mean = 5.000         GRP = 2\n"
      "Group C:  Number = 6     Mean = 6.500         GRP >= 2\n"
      "\nBetween pairs of groups: two-tailed t tests (9 df)\n"
      "         A               B      \n"
      "       t      p        t      p   \n"
      "B  -2.377  0.0414  \n"
      "C  -4.117  0.0026  -1.372  0.2031  \n"
      "\nF = Between-groups MSq/Within-groups MSq = 20.250/2.389\n"
      "\nOverall significance: F = 8.477 2,9 df, p = 0.0085\n",
      st.script.out);
}

// Values far from zero that vary little: sums of squares in single
// precision give F = 12.7 at 100 and infinities beyond; the stored floats
// as they are give 13.503 at 1000 and 13.551 at 10000.
TEST(Anova, ShiftedValues) {
  for (float x : {0.0f, 100.0f, 1000.0f, 10000.0f}) {
    stats_state st;
    groups_of(st, {{x + 0.1f, x + 0.2f, x + 0.3f}, {x + 0.4f, x + 0.5f, x + 0.6f}}).answers({"2", "GRP=1", "GRP=2"});
    EXPECT_EQ(1, anova_command(st, " X"));
    EXPECT_NE(std::string::npos, st.script.out.find("Overall significance: F = 13.500 1,4 df")) << x << st.script.out;
  }
}

// Argument forms: N hands over to the Kruskal-Wallis test, G before or after
// the column asks for a graph, a column labelled NAME (or GROUP) is a column.
TEST(Anova, ArgumentForms) {
  struct {
    const char* args;
    std::vector<const char*> answers;
    const char* heading;  // the first line of the report
    const char* graph;    // the graph file written, or ""
  } cases[] = {
      {" N X", {"2", "GRP=1", "GRP=2"}, "Kruskal-Wallis test with C1 (X)", ""},
      {" n", {"x", "2", "GRP=1", "GRP=2"}, "Kruskal-Wallis test with C1 (X)", ""},
      {" G X", {"2", "GRP=1", "GRP=2"}, "analysis of variance with C1 (X)", "GRAPH.ME"},
      {" X G", {"2", "GRP=1", "GRP=2"}, "analysis of variance with C1 (X)", "GRAPH.ME"},
      {" x gout", {"2", "GRP=1", "GRP=2"}, "analysis of variance with C1 (X)", "out"},
      {" G", {"X", "2", "GRP=1", "GRP=2"}, "analysis of variance with C1 (X)", "GRAPH.ME"},
      {"", {"NAME", "2", "GRP=1", "GRP=2"}, "analysis of variance with C3 (NAME)", ""},
      {" NAME", {"2", "GRP=1", "GRP=2"}, "analysis of variance with C3 (NAME)", ""},
      {" GROUP", {"2", "GRP=1", "GRP=2"}, "analysis of variance with C4 (GROUP)", ""},
  };
  for (auto& c : cases) {
    in_temp_directory dir;
    stats_state st;
    st.build({"X", "GRP", "NAME", "GROUP"}, {{1, 1, 1, 1}, {2, 1, 2, 4}, {4, 2, 4, 3}, {6, 2, 5, 9}});
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(1, anova_command(st, c.args)) << c.args << st.script.cmd;
    EXPECT_NE(std::string::npos, st.script.out.find(c.heading)) << c.args << st.script.out;
    EXPECT_TRUE(st.script.lines.empty()) << c.args;
    for (const char* f : {"GRAPH.ME", "out"}) EXPECT_EQ(f == std::string(c.graph), !dir.read(f).empty()) << c.args;
  }
}

// Refused before anything is allocated or asked: the lines after the count
// stay for the commands that follow.
TEST(Anova, NumberOfGroups) {
  struct {
    const char* count;
    const char* message;
  } cases[] = {
      {"0", "Error: bad value 0 - the number of groups must be from 2 to 26"},
      {"1", "Error: bad value 1 - the number of groups must be from 2 to 26"},
      {"-3", "Error: bad value -3 - the number of groups must be from 2 to 26"},
      {"27", "Error: bad value 27 - the number of groups must be from 2 to 26"},
      {"99999999999999999999", "Error: bad value 99999999999999999999 - the number of groups must be from 2 to 26"},
      {"-99999999999999999999", "Error: bad value -99999999999999999999 - the number of groups must be from 2 to 26"},
      {"abc", "Error: blank line abc"},
      {"", "Error: blank line "},
  };
  for (auto& c : cases) {
    for (const char* args : {" X", " N X"}) {
      stats_state st;
      groups_of(st, {{1, 2}, {3, 4}}).answers({c.count, "GRP=1", "GRP=2"});
      EXPECT_EQ(0, anova_command(st, args)) << c.count;
      EXPECT_EQ(std::string("Input number of groups:   \n") + c.message, st.script.cmd) << c.count;
      EXPECT_EQ("", st.script.out);
      EXPECT_EQ(2u, st.script.lines.size()) << c.count;
      EXPECT_NE(0, st.error_flag);
    }
  }
  // 26 groups are lettered A to Z.
  stats_state st;
  std::vector<std::vector<float>> groups;
  for (int g = 0; g < 26; ++g) groups.push_back({float(g), float(g) + 0.5f});
  groups_of(st, groups).answers({"26"});
  for (int g = 1; g <= 26; ++g) st.script.lines.push_back("GRP=" + std::to_string(g));
  EXPECT_EQ(1, anova_command(st, " X"));
  EXPECT_NE(std::string::npos, st.script.out.find("Group Z:  Number = 2     Mean = 25.2")) << st.script.out;
  EXPECT_NE(std::string::npos, st.script.out.find("\nZ  -70.711  0.0000  ")) << st.script.out;
  EXPECT_NE(std::string::npos, st.script.out.find("F = 936.000 25,26 df")) << st.script.out;
}

// Data that leave nothing to compare: a clear error, nothing printed,
// nothing recorded, no graph file.
TEST(Anova, DataThatCannotBeCompared) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  struct {
    const char* args;
    std::vector<std::vector<float>> groups;
    const char* message;
  } cases[] = {
      {" G X", {{1, 2}, {}}, "Error: no data rows  - no row is in group B"},
      {" N X", {{}, {1, 2}}, "Error: no data rows  - no row is in group A"},
      {" G X", {{1}, {2}}, "Error: no data rows  - every group has only one row"},
      {" G X", {{1, 1}, {2, 2, 2}}, "Error: bad value  - the values do not vary within the groups"},
      // Fractions whose single-precision sums do not cancel exactly.
      {" G X", {{0.1f, 0.1f, 0.1f}, {0.7f, 0.7f}}, "Error: bad value  - the values do not vary within the groups"},
      {" N X", {{3, 3}, {3, 3, 3}}, "Error: bad value  - all values are equal"},
      {" G X", {{1, nan}, {2, 3}}, "Error: bad value  - a value of the groups is not a finite number (row 2)"},
      {" G X", {{1, 2}, {2, inf}}, "Error: bad value  - a value of the groups is not a finite number (row 4)"},
      {" N X", {{1, 2}, {nan, 3}}, "Error: bad value  - a value of the groups is not a number (row 3)"},
  };
  for (auto& c : cases) {
    in_temp_directory dir;
    stats_state st;
    groups_of(st, c.groups).answers({"2", "GRP=1", "GRP=2"});
    st.sheet.variable(-21) = 7;
    EXPECT_EQ(0, anova_command(st, c.args)) << c.message;
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.message)) << st.script.cmd;
    EXPECT_EQ("", st.script.out) << c.message;
    EXPECT_EQ(7, st.sheet.variable(-21));
    EXPECT_EQ("", dir.read("GRAPH.ME"));
  }
  // A row in no group is no trouble, whatever its value.
  stats_state st;
  groups_of(st, {{1, 2}, {3, 4}, {nan}}).answers({"2", "GRP=1", "GRP=2"});
  EXPECT_EQ(1, anova_command(st, " X"));
}

// The graph file: a line per selected row, a field per group, the value in
// the fields of the groups it is in; a condition of 120 characters or more
// still gives a title of its own line, and the whole condition is compiled.
TEST(Anova, GraphFile) {
  in_temp_directory dir;
  stats_state st;
  groups_of(st, {{1, 2}, {3, 4}, {5}});
  st.sheet.cell(1, 0) = 0;  // the second row narrowed out
  const std::string long_condition = "GRP = 2" + std::string(130, ' ') + " & X > 3";
  st.answers({"3", "GRP = 1", long_condition.c_str(), "GRP >= 2"});
  EXPECT_EQ(1, anova_command(st, " X G"));
  const std::string title = "GRP = 2" + std::string(113, ' ');
  EXPECT_EQ("PARMS:S\nTITLE:Anova\nTITLEV:X\nTITLEC:\nTITLEG:\nTITLEG:GRP = 1\nTITLEG:" + title +
                "\nTITLEG:GRP >= 2\n"
                "1.000000,,\n"
                ",,3.000000\n"
                ",4.000000,4.000000\n"
                ",,5.000000\n"
                "DATATYPE:GC\n",
            dir.read("GRAPH.ME"));
  EXPECT_NE(std::string::npos, st.script.out.find("Group B:  Number = 1     Mean = 4.0           " + title + "\n"))
      << st.script.out;
  graph_tables tables;
  std::string message;
  ASSERT_TRUE(read_graph_path("GRAPH.ME", tables, message)) << message;
  EXPECT_EQ(LAYOUT_GC, tables.layout);
  EXPECT_EQ(3u, tables.column_title.size());
  EXPECT_EQ(4u, tables.rows.size());
}

TEST(Anova, GraphFileThatCannotBeMade) {
  in_temp_directory dir;
  stats_state st;
  groups_of(st, {{1, 2}, {3, 5}}).answers({"2", "GRP=1", "GRP=2"});
  EXPECT_EQ(1, anova_command(st, " X Gno/such/dir"));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: could not open file no/such/dir")) << st.script.cmd;
  EXPECT_NE(std::string::npos, st.script.out.find("Overall significance")) << st.script.out;
}

TEST(KruskalWallis, WithoutMemoryToRank) {
  stats_state st;
  groups_of(st, {{1, 2}, {3, 4}}).answers({"2", "GRP=1", "GRP=2"});
  container_fail_allocation(1, true);
  EXPECT_EQ(0, anova_command(st, " N X"));
  container_fail_allocation(0);
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: out of heap memory  - cannot complete this operation"))
      << st.script.cmd;
  EXPECT_EQ("", st.script.out);
}

TEST(KruskalWallis, WithoutTies) {
  stats_state st;
  groups_of(st, {{1, 2, 3}, {4, 5, 6}}).answers({"2", "GRP = 1", "GRP = 2"});
  EXPECT_EQ(1, anova_command(st, " N X"));
  EXPECT_EQ(
      "\nKruskal-Wallis test with C1 (X) as dependent variable\n"
      "Group A:  Number = 3     Mean rank = 2.00         GRP = 1\n"
      "Group B:  Number = 3     Mean rank = 5.00         GRP = 2\n"
      "\nBetween pairs of groups comparisons of mean ranks\n"
      "(Two-tailed, corrected for multiple comparisons)\n"
      "         A      \n"
      "    Ru-Rv     p   \n"
      "B    3.00  0.0991  \n"
      "\nOverall significance: KW = 3.857,  1 df\np = 0.0495\n",
      st.script.out);
  std::vector<float> vv = st.results(6);
  EXPECT_NEAR(0.049535f, vv[0], 1e-5);
  EXPECT_NEAR(3.857143f, vv[1], 1e-5);
  EXPECT_EQ((std::vector<float>{3, 2, 3, 5}), std::vector<float>(vv.begin() + 2, vv.end()));
}

// Ties: the four 2s share rank 4.5 and H is divided by 1 - 60/720; a
// pairwise p of 0.5 or more is NS.
TEST(KruskalWallis, TiesAndThreeGroups) {
  stats_state st;
  groups_of(st, {{1, 2, 2}, {2, 3, 4}, {1.5f, 3.5f, 2}}).answers({"3", "GRP = 1", "GRP = 2", "GRP = 3"});
  EXPECT_EQ(1, anova_command(st, " N X"));
  EXPECT_EQ(
      "\nKruskal-Wallis test with C1 (X) as dependent variable\n"
      "Group A:  Number = 3     Mean rank = 3.33         GRP = 1\n"
      "Group B:  Number = 3     Mean rank = 6.83         GRP = 2\n"
      "Group C:  Number = 3     Mean rank = 4.83         GRP = 3\n"
      "\nBetween pairs of groups comparisons of mean ranks\n"
      "(Two-tailed, corrected for multiple comparisons)\n"
      "         A               B      \n"
      "    Ru-Rv     p     Ru-Rv     p   \n"
      "B    3.50    NS    \n"
      "C    1.50    NS     -2.00    NS    \n"
      "\nOverall significance: KW (corrected for ties) = 2.691,  2 df\np = 0.2604\n",
      st.script.out);
}

// The figures straight from a ranked table: H with and without the tie
// correction, from the rank sums of a row in two groups.
TEST(KruskalWallis, FromARankedTable) {
  rank_table table;
  ASSERT_TRUE(table.create(6, 2));
  // A = {1, 2, 2}, B = {2, 3, 4}: ranks 1, 3, 3 and 3, 5, 6.
  const float values[] = {1, 2, 2, 2, 3, 4};
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(table.add(values[i], i, i < 3 ? 0 : 1));
  table.sort_and_rank();
  const kruskal_figures f = compute_kruskal(table);
  EXPECT_EQ(6, f.n);
  EXPECT_EQ((std::vector<long>{3, 3}), f.counts);
  EXPECT_DOUBLE_EQ(7.0 / 3, f.mean_ranks[0]);
  EXPECT_DOUBLE_EQ(14.0 / 3, f.mean_ranks[1]);
  EXPECT_TRUE(f.ties);
  // Without ties 12/42 (49/3 + 196/3) - 21 = 7/3; with them divided by 1 - 24/210.
  EXPECT_NEAR(7.0 / 3 / (1 - 24.0 / 210), f.h, 1e-12);
}

}  // namespace
