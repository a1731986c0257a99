#include "stats/component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphfile/graph_file.h"
#include "sheet_model/container_test_util.h"
#include "stats/inference_test_util.h"

namespace {

// The arrest rates of the 50 US states in 1973 (murder, assault and rape per
// 100,000 residents, and the percentage living in towns; McNeil, Interactive
// Data Analysis, 1977, from the Statistical Abstract of the United States),
// also run by the end-to-end case "component".
const char* arrests_path = "../tests/e2e/component/usarrests.dat";

/// How often the correlation table of a report holds the piece.
size_t count_text(const std::string& report, const std::string& piece) {
  const std::string text = report.substr(std::min(report.find("Correlations"), report.size()));
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

/// Runs "Component" with the line and the answers.
int run(stats_state& st, const char* line, std::initializer_list<const char*> answers) {
  st.answers(answers);
  return component_command(st, line);
}

const std::vector<std::vector<float>> small = {{2, 1}, {4, 3}, {6, 2}, {8, 5}, {10, 4}, {7, 9}};

TEST(Component, ReportAndColumns) {
  stats_state st;
  st.build({"A", "B"}, small);
  EXPECT_EQ(1, run(st, "", {"2", "A", "C2", "0"}));
  EXPECT_EQ(
      "\n- Principal component analysis -\nEnter number of columns to analyse:  \n"
      "Input 2 columns (one on each line):\n"
      "Input lower limit of contribution to variance to include component\n"
      "into main table (0 for all, 1 for none):  ",
      st.script.cmd);
  // R's prcomp of these columns: shares 0.759845 and 0.240155; correlations
  // A 0.875792, 0.482689 and B 0.867485, -0.497464 (a component's sign is
  // arbitrary).
  EXPECT_EQ(
      "\nIncluding largest 2 components into table"
      "\nPrincipal component analysis\nContribution to overall variance:\n"
      "  Co1       Co2    \n"
      "  0.7598    0.2402  \n"
      "\nCorrelations between components and variables:\n\n                "
      "  Co1       Co2     "
      "\nC1   A          0.8758    0.4827 "
      "\nC2   B          0.8675   -0.4975 "
      "\n",
      st.script.out);
  ASSERT_EQ(4, st.sheet.column_count);
  EXPECT_EQ("Co1", st.sheet.headers[3].label);
  EXPECT_EQ("Co2", st.sheet.headers[4].label);
  EXPECT_EQ(4, st.sheet.headers[3].decimals());
  // The scores, against R's (with the same signs, as the correlations show).
  const double pc1[] = {-5.07553219035371, -2.24724421342896, -1.51913048054869,
                        2.00921557772422,  2.73732931060449,  4.09536199600266};
  const double pc2[] = {-0.774650950941368, -0.802706602473471, 1.311495467337067,
                        0.569353908690750,  2.683555978501289,  -2.987047801114268};
  for (int r = 0; r < 6; ++r) {
    EXPECT_NEAR(pc1[r], st.sheet.cell(r, 3), 1e-5) << "row " << r + 1;
    EXPECT_NEAR(pc2[r], st.sheet.cell(r, 4), 1e-5) << "row " << r + 1;
  }
  ASSERT_EQ(2, st.result_counter);
  EXPECT_NEAR(0.759844946694504, st.results(2)[0], 1e-7);
  EXPECT_NEAR(0.240155053305496, st.results(2)[1], 1e-7);
}

TEST(Component, AgreesWithCovarianceFormComponents) {
  stats_state st;
  st.load(arrests_path);
  ASSERT_EQ(50, st.sheet.row_count);
  component_analysis pca;
  ASSERT_EQ(fit_outcome::done, analyse_components(st.sheet, {1, 2, 3, 4}, pca));
  // R 4.2: prcomp(USArrests) (centred, not scaled) on the values rounded to
  // single precision: sdev² / Σ sdev², and cor(data, scores), by component in
  // R's order (largest first).
  const double shares[] = {0.965534220828924705, 0.027817336569701218, 0.005799534767452913,
                           0.000848907833921242};
  const double correlation[4][4] = {
      {0.801743787439453, -0.1462569019696376, 0.11903188258604672, -0.56713951445522470},
      {0.999935273324767, -0.0100209330247099, -0.00526159224381268, 0.00116004711012603},
      {0.268039147248161, 0.9591515022657812, -0.08991029422709723, -0.00997748644550648},
      {0.671865481978039, 0.3045663711005078, 0.67488410302268187, 0.01917152076271017}};
  double sum = 0;
  for (int j = 0; j < 4; ++j) {
    sum += pca.share[size_t(j)];
    // Ours come in the order the decomposition finds them: match by share.
    int match = 0;
    for (int q = 1; q < 4; ++q)
      if (std::fabs(shares[q] - pca.share[size_t(j)]) < std::fabs(shares[match] - pca.share[size_t(j)])) match = q;
    EXPECT_NEAR(shares[match], pca.share[size_t(j)], 1e-12) << "component " << j + 1;
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(std::fabs(correlation[i][match]), std::fabs(pca.correlation[size_t(i * 4 + j)]), 1e-12)
          << "variable " << i + 1 << ", component " << j + 1;
  }
  EXPECT_NEAR(1.0, sum, 1e-15);
  for (int i = 0; i < 4; ++i) {
    double squares = 0;
    for (int j = 0; j < 4; ++j) squares += pca.correlation[size_t(i * 4 + j)] * pca.correlation[size_t(i * 4 + j)];
    EXPECT_NEAR(1.0, squares, 1e-12) << "variable " << i + 1;
  }
}

TEST(Component, LimitDecidesTheColumnsMade) {
  struct {
    const char* limit;
    int made;
  } cases[] = {{"1", 0}, {"1.5", 0}, {"0", 4}, {"", 4}, {"-1", 4}, {"0.5", 1}, {"0.02", 2}, {"0.0008", 4}};
  for (auto& c : cases) {
    stats_state st;
    st.load(arrests_path);
    st.sheet.cell(0, 0) = 0;  // Alabama left out: its cells stay 0
    EXPECT_EQ(1, run(st, " 4", {"C1", "C2", "C3", "C4", c.limit})) << c.limit;
    EXPECT_EQ(4 + c.made, st.sheet.column_count) << c.limit;
    EXPECT_NE(std::string::npos, st.script.out.find(format_text("\nIncluding largest %d components into table\n", c.made)))
        << c.limit << st.script.out;
    for (int col = 5; col <= st.sheet.column_count; ++col) EXPECT_EQ(0.0f, st.sheet.cell(0, col)) << c.limit;
  }
  // All the variance in one component: a limit of 1 still makes none.
  stats_state st;
  st.build({"A", "B"}, {{1, 2}, {2, 4}, {3, 6}, {5, 10}});
  EXPECT_EQ(1, run(st, " 2", {"A", "B", "1"}));
  EXPECT_EQ(2, st.sheet.column_count);
  const std::vector<float> shares = st.results(2);
  EXPECT_NEAR(1.0f, std::max(shares[0], shares[1]), 1e-7);
  EXPECT_NEAR(0.0f, std::min(shares[0], shares[1]), 1e-7);
  EXPECT_EQ(2u, count_text(st.script.out, " 1.0000 ")) << "each variable is its component\n" << st.script.out;
}

TEST(Component, OffsetAndConstantColumns) {
  // Values near 1000 that vary by tenths, a column that moves with them, and
  // a constant column: the first two correlate fully with one component, the
  // constant column's component has no variance and its correlations are 0.
  stats_state st;
  st.build({"OFF", "WITH", "K"},
           {{1000.1f, 1, 7.3f}, {1000.2f, 1.2f, 7.3f}, {1000.3f, 1.4f, 7.3f}, {1000.4f, 1.6f, 7.3f}, {1000.5f, 1.8f, 7.3f}});
  component_analysis pca;
  ASSERT_EQ(fit_outcome::done, analyse_components(st.sheet, {1, 2, 3}, pca));
  for (int i = 0; i < 2; ++i) {
    double largest = 0;
    for (int j = 0; j < 3; ++j) largest = std::max(largest, std::fabs(pca.correlation[size_t(i * 3 + j)]));
    EXPECT_NEAR(1.0, largest, 1e-6) << "variable " << i + 1;
  }
  for (int j = 0; j < 3; ++j) EXPECT_EQ(0.0, pca.correlation[size_t(6 + j)]);
  EXPECT_EQ(1, std::count(pca.share.begin(), pca.share.end(), 0.0)) << "exactly no variance";

  EXPECT_EQ(1, run(st, " 3", {"C1", "C2", "C3", "1"}));
  const std::string& out = st.script.out;
  EXPECT_EQ(std::string::npos, out.find("nan")) << out;
  EXPECT_NE(std::string::npos, out.find("\nC3   K          0.0000    0.0000    0.0000 \n")) << out;
  EXPECT_EQ(2u, count_text(out, " 1.0000 ")) << out;
}

TEST(Component, Errors) {
  const std::vector<std::vector<float>> rows = {{1, 2, 5}, {2, 3, 5}, {3, 5, 5}, {4, 4, 5}};
  struct {
    const char* line;
    std::vector<const char*> answers;
    std::vector<std::vector<float>> rows;
    const char* message;
  } cases[] = {
      {" 1", {"C1", "0"}, {}, "Error: no data rows "},
      {"", {""}, rows, "Error: blank line "},
      {" many", {}, rows, "Error: blank line many"},
      {" 0", {}, rows, "Error: bad value  - 0 columns: at least 1 are needed"},
      {" 4", {}, rows, "Error: bad value  - 4 columns: the worksheet has 3"},
      {" G 1", {}, rows, "Error: bad value  - 1 columns: at least 2 are needed"},
      {" 2", {"C1", "X"}, rows, "Error: not a column X"},
      {" 1", {"C3", "0"}, rows, "Error: bad value  - none of the columns varies"},
      {" 2", {"C1", "C2", "0"}, {{1, 2}, {std::nanf(""), 3}, {3, 1}}, "Error: bad value  - C1 (A) holds a value that is not a finite number"},
      {" 3", {"C1", "C2", "C3", "0"}, {{1, 2, 3}, {2, 1, 5}}, "Error: mathematical error in matrix decomposition - cannot complete this command"},
      {" Gnodir/out 2", {"C1", "C2"}, rows, "Error: could not open file nodir/out"},
  };
  for (auto& c : cases) {
    in_temp_directory dir;
    stats_state st;
    st.build({"A", "B", "C"}, c.rows);
    const int columns = st.sheet.column_count;
    for (const char* a : c.answers) st.answers({a});
    EXPECT_EQ(0, component_command(st, c.line)) << c.message;
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.message)) << c.message << "\n" << st.script.cmd;
    EXPECT_EQ("", st.script.out) << c.message;
    EXPECT_EQ(columns, st.sheet.column_count) << c.message;
  }
  stats_state st;
  st.build({"A", "B", "C"}, rows);
  st.narrow_to(1, 99);
  EXPECT_EQ(0, run(st, " 2", {"C1", "C2", "0"}));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: no data rows  - no rows are selected"));
}

TEST(Component, MultiplePlot) {
  in_temp_directory dir;
  struct {
    const char* line;
    std::vector<const char*> answers;
    const char* file;
    const char* prompt;
    int k;
    const char* datatype;
  } cases[] = {
      {" G 3", {"C1", "B", "C3"}, "GRAPH.ME", "", 3, "DATATYPE:XY1,2,3\n"},
      {" gMYFILE", {"2", "C1", "C2"}, "MYFILE", "\n- Multiplot graph -\n Enter number of columns to graph:  \n", 2,
       "DATATYPE:XY1,2,0\n"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build({"A", "B", "C"}, {{1, 2, 3}, {4, 5.5f, 6}, {7, 8, 9}});
    st.sheet.cell(1, 0) = 0;  // not selected: not plotted
    for (const char* a : c.answers) st.answers({a});
    EXPECT_EQ(1, component_command(st, c.line)) << c.line;
    const int k = c.k;
    EXPECT_EQ(format_text("%sInput %d columns (one on each line):\n", c.prompt, k), st.script.cmd);
    std::string want = "PARMS:S\nTITLE:Multiple plot\nTITLEV:\nTITLEC:\nTITLEG:\nTITLEG:A\nTITLEG:B\n";
    want += k == 3 ? "TITLEG:C\n1.000000,2.000000,3.000000\n7.000000,8.000000,9.000000\n"
                   : "1.000000,2.000000\n7.000000,8.000000\n";
    want += c.datatype;
    EXPECT_EQ(want, in_temp_directory::read(c.file)) << c.line;
    EXPECT_EQ("", st.script.out);
    graph_tables tables;
    std::string message;
    ASSERT_TRUE(read_graph_path(c.file, tables, message)) << message;
    EXPECT_EQ(CHART_SCATTER, tables.chart);
    EXPECT_EQ(LAYOUT_XY, tables.layout);
    EXPECT_EQ(size_t(1), tables.pairs.size());
  }
  // From the keyboard the graph program starts at once, without a key.
  stats_state st;
  st.script.keyboard = true;
  st.build({"A", "B"}, {{1, 2}, {3, 4}});
  EXPECT_EQ(1, run(st, " G 2", {"A", "B"}));
  EXPECT_EQ(std::vector<std::string>{"GRAPH.ME"}, st.script.graphs);
  EXPECT_EQ(std::string::npos, st.script.cmd.find("Press any key"));
}

TEST(Component, OutOfMemoryAtEveryAllocation) {
  // Each allocation fails in turn until the command completes. A failure in
  // the analysis is error 9 with nothing printed; one while making the
  // component columns stops making them, but the report is printed.
  container_messages messages;
  bool column_failure_seen = false;
  for (long nth = 1;; ++nth) {
    ASSERT_LT(nth, 100) << "never completed";
    stats_state st;
    st.build({"A", "B"}, small);
    st.answers({"C1", "C2", "0"});
    container_fail_allocation(nth);
    const int done = component_command(st, " 2");
    container_fail_allocation(0);
    if (done) break;
    if (st.script.cmd.find("Error: out of heap memory  - cannot include all values") != std::string::npos) {
      column_failure_seen = true;
      EXPECT_NE(std::string::npos, st.script.out.find("Principal component analysis")) << nth;
      EXPECT_LT(st.sheet.column_count, 4) << nth;
    } else {
      EXPECT_NE(std::string::npos, st.script.cmd.find("Error: out of heap memory  - cannot complete this command"))
          << nth << "\n" << st.script.cmd;
      EXPECT_EQ("", st.script.out) << nth;
    }
  }
  EXPECT_TRUE(column_failure_seen);
}

}  // namespace
