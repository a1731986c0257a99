#include "stats/regress.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphfile/graph_file.h"
#include "stats/inference_test_util.h"

namespace {

// Reference figures from scipy 1.10, computed once (the trial's by
// inference_reference.py; the small examples likewise: stats.linregress; Fisher's
// limits as tanh(atanh(r) -+ 1.959964 / sqrt(n - 3)); the gradient's as
// b -+ stats.t.ppf(0.975, n - 2) * stderr).
const std::vector<std::vector<float>> small = {{1, 2}, {2, 4}, {3, 5}, {4, 4}, {5, 5}};

TEST(Regress, ReportWithoutLimits) {
  stats_state st;
  st.build({"X", "Y"}, small);
  EXPECT_EQ(1, regress_command(st, " C1 C2"));
  EXPECT_EQ(
      "\nLinear regression using C1 (X) and C2 (Y)\n"
      "Regression of C2 on C1: C2 = 2.200 + 0.600 * C1\n"
      "Correlation coefficient r = 0.775\n"
      "SE(b)= 0.283 Significance: t = 2.121, 3 df\np = 0.1240\n",
      st.script.out);
  // b, a, r, the two empty slots of r's limits, p, t, SE(b).
  ASSERT_EQ(8, st.result_counter);
  std::vector<float> vv = st.results(8);
  std::vector<float> want = {0.6f, 2.2f, 0.774597f, 0, 0, 0.124027f, 2.121320f, 0.282843f};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(want[i], vv[i], 2e-5) << "VV" << i + 1;
}

TEST(Regress, ReportWithLimits) {
  stats_state st;
  st.build({"X", "Y"}, small);
  st.confidence_percent = 95;
  EXPECT_EQ(1, regress_command(st, " X Y"));
  EXPECT_EQ(
      "\nLinear regression using C1 (X) and C2 (Y)\n"
      "Regression of C2 on C1: C2 = 2.200 + 0.600 * C1\n"
      "Correlation coefficient r = 0.775\n"
      "95.0% confidence limits for r: -0.340 and 0.984\n"
      "SE(b)= 0.283 Significance: t = 2.121, 3 df\np = 0.1240\n"
      "95.0% confidence limits for gradient: -0.300 and 1.500\n",
      st.script.out);
  ASSERT_EQ(10, st.result_counter);
  std::vector<float> vv = st.results(10);
  EXPECT_NEAR(0.984236, vv[3], 1e-4);
  EXPECT_NEAR(-0.340082, vv[4], 1e-4);
  EXPECT_NEAR(1.500132, vv[8], 1e-4);
  EXPECT_NEAR(-0.300132, vv[9], 1e-4);
}

TEST(Regress, NegativeSlopeGivesNegativeR) {
  stats_state st;
  st.build({"X", "Y"}, {{1, 10}, {2, 8}, {3, 7}, {4, 3}, {5, 1}});
  EXPECT_EQ(1, regress_command(st, " C1 C2"));
  EXPECT_NE(std::string::npos, st.script.out.find("C2 = 12.700 + -2.300 * C1\nCorrelation coefficient r = -0.983\n"));
  EXPECT_NE(std::string::npos, st.script.out.find("p = 0.0028\n"));
}

TEST(Regress, PredictedValuesAndWidening) {
  stats_state st;
  st.build({"X", "Y", "FIT"}, {{1, 2000, 7}, {2, 4000, 7}, {3, 5000, 7}, {4, 4000, 7}, {5, 5000, 7}, {9, 1, 7}});
  st.sheet.cell(5, 0) = 0;  // narrowed out: used by nothing, keeps its value
  EXPECT_EQ(1, regress_command(st, " C1 C2 fit"));
  EXPECT_NE(std::string::npos, st.script.out.find("C2 = 2200.000 + 600.000 * C1\n"));
  const std::string tail = "\nWidth of C3 widened to 4\n\nPredicted values entered into fit\n";
  ASSERT_GE(st.script.out.size(), tail.size());
  EXPECT_EQ(tail, st.script.out.substr(st.script.out.size() - tail.size()));
  std::vector<float> fit;
  for (int r = 0; r < 6; ++r) fit.push_back(st.sheet.cell(r, 3));
  EXPECT_EQ((std::vector<float>{2800, 3400, 4000, 4600, 5200, 7}), fit);
  EXPECT_EQ(4, st.sheet.headers[3].width());
}

TEST(Regress, PromptsForColumns) {
  stats_state st;
  st.build({"X", "Y", "P"}, small);
  st.answers({"C1 C3", "C2 P extra"});  // first word of the first line, two of the second
  EXPECT_EQ(1, regress_command(st, " C1"));
  EXPECT_EQ(
      "Enter two columns to compare (one on each line), and optional third\n"
      "column to enter predicted values into:\n",
      st.script.cmd);
  EXPECT_NE(std::string::npos, st.script.out.find("Predicted values entered into P\n"));
  EXPECT_FLOAT_EQ(2.8f, st.sheet.cell(0, 3));
}

TEST(Regress, PerfectFit) {
  stats_state st;
  st.build({"X", "Y"}, {{1, 2}, {2, 4}, {3, 6}, {4, 8}});
  st.confidence_percent = 95;
  EXPECT_EQ(1, regress_command(st, " C1 C2"));
  EXPECT_EQ(
      "\nLinear regression using C1 (X) and C2 (Y)\n"
      "Regression of C2 on C1: C2 = 0.000 + 2.000 * C1\n"
      "Correlation coefficient r = 1.000\n"
      "95.0% confidence limits for r: 1.000 and 1.000\n"
      "SE(b)= 0.000 Significance: t =   inf, 2 df\np = 0.0000\n"
      "95.0% confidence limits for gradient: 2.000 and 2.000\n",
      st.script.out);
  EXPECT_EQ(0, st.error_flag);
}

// Values far from zero that vary little, as typed (1000.1, not the float
// 1000.0999756): squared in single precision they gave b = 14.247, r = 1.000
// and t = inf. The figures are R 4.x's for the same decimal text:
//   x <- c(1000.1, 1000.2, 1000.3, 1000.4, 1000.5, 1000.6)
//   y <- c(1, 3, 2, 5, 4, 7); f <- lm(y ~ x); summary(f); confint(f)
//   cor.test(x, y)$conf.int
// a = -10285.64761905, b = 10.28571429, SE(b) = 2.623805203,
// t = 3.920151647, p = 0.01724548115, r = 0.890769 (limits 0.2858592602
// and 0.9880531721), gradient limits 3.000863174 and 17.5705654.
TEST(Regress, OffsetDataAgreeWithR) {
  stats_state st;
  st.build({"X", "Y"}, {{1000.1f, 1}, {1000.2f, 3}, {1000.3f, 2}, {1000.4f, 5}, {1000.5f, 4}, {1000.6f, 7}});
  set_column_format(st.sheet.headers[1], 6, 1);
  st.confidence_percent = 95;
  EXPECT_EQ(1, regress_command(st, " X Y"));
  EXPECT_EQ(
      "\nLinear regression using C1 (X) and C2 (Y)\n"
      "Regression of C2 on C1: C2 = -10285.648 + 10.286 * C1\n"
      "Correlation coefficient r = 0.891\n"
      "95.0% confidence limits for r: 0.286 and 0.988\n"
      "SE(b)= 2.624 Significance: t = 3.920, 4 df\np = 0.0172\n"
      "95.0% confidence limits for gradient: 3.001 and 17.571\n",
      st.script.out);
  std::vector<float> vv = st.results(10);
  EXPECT_NEAR(10.28571429, vv[0], 1e-5);
  EXPECT_NEAR(-10285.64761905, vv[1], 1e-2);
  EXPECT_NEAR(0.890769, vv[2], 1e-6);
  EXPECT_NEAR(0.01724548115, vv[5], 1e-7);
  EXPECT_NEAR(3.920151647, vv[6], 1e-5);
  EXPECT_NEAR(2.623805203, vv[7], 1e-5);
  // The same whatever format the columns have: the decimals are found
  // either way.
  stats_state plain;
  plain.build({"X", "Y"}, {{1000.1f, 1}, {1000.2f, 3}, {1000.3f, 2}, {1000.4f, 5}, {1000.5f, 4}, {1000.6f, 7}});
  plain.confidence_percent = 95;
  EXPECT_EQ(1, regress_command(plain, " X Y"));
  EXPECT_EQ(st.script.out, plain.script.out);
}

// Values that differ by a few units in 2^24 (their single-precision squares
// could not tell them apart), and values whose squares overflow single
// precision: sums of squares of deviations in double hold both. r as R's
// cor() gives it: 0.9819805061 and -0.1348399725.
TEST(Regress, ValuesFarFromOrdinary) {
  struct {
    std::vector<std::vector<float>> rows;
    const char* line;
  } cases[] = {
      {{{16777216, 1}, {16777218, 2}, {16777220, 4}}, "Correlation coefficient r = 0.982\n"},
      {{{1, 3e38f}, {2, -3e38f}, {3, 3e38f}, {4, 1}}, "Correlation coefficient r = -0.135\n"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build({"A", "B"}, c.rows);
    EXPECT_EQ(1, regress_command(st, " A B"));
    EXPECT_NE(std::string::npos, st.script.out.find(c.line)) << st.script.out;
  }
}

TEST(Regress, ThreeRowsHaveNoLimitsForR) {
  stats_state st;
  st.build({"X", "Y"}, {{1, 2}, {2, 5}, {3, 5}});
  st.confidence_percent = 95;
  EXPECT_EQ(1, regress_command(st, " C1 C2"));
  EXPECT_NE(std::string::npos, st.script.out.find("r = 0.866\n(Confidence limits for r need at least four rows)\n"));
  EXPECT_EQ(0.0f, st.results(5)[3]);
  EXPECT_EQ(0.0f, st.results(5)[4]);
}

TEST(Regress, UncorrelatedColumns) {
  stats_state st;
  // r is exactly 0: SE(b) is then the spread of y over that of x, not 0 / 0.
  st.build({"X", "Y"}, {{1, 1}, {2, 3}, {3, 1}});
  EXPECT_EQ(1, regress_command(st, " C1 C2"));
  EXPECT_NE(std::string::npos, st.script.out.find("r = 0.000\nSE(b)= 1.155 Significance: t = 0.000, 1 df\np = 1.0000\n"));
}

TEST(Regress, GraphFiles) {
  in_temp_directory dir;
  struct {
    const char* args;
    const char* file;
  } cases[] = {{" G C1 C2", "GRAPH.ME"}, {" GMYFILE C1 C2", "MYFILE"}, {" G1 C1 C2", "GRAPH.ME"}};
  for (auto& c : cases) {
    stats_state st;
    st.build({"X", "Y"}, {{1, 2}, {2, 4.5f}, {3, 5}, {4, 4}});
    st.sheet.cell(3, 0) = 0;
    EXPECT_EQ(1, regress_command(st, c.args)) << c.args;
    EXPECT_EQ(
        "PARMS:S\nTITLE:Correlation of X and Y\nTITLEV:\nTITLEC:\nTITLEG:\nTITLEG:X\nTITLEG:Y\n"
        "1.000000,2.000000\n2.000000,4.500000\n3.000000,5.000000\n"
        "DATATYPE:XY1,2\n",
        in_temp_directory::read(c.file))
        << c.args;
    EXPECT_TRUE(st.script.graphs.empty());  // not from the keyboard
    // The graph program reads it as a scatter of C2 against C1.
    graph_tables tables;
    std::string message;
    ASSERT_TRUE(read_graph_path(c.file, tables, message)) << message;
    EXPECT_EQ(CHART_SCATTER, tables.chart);
    EXPECT_EQ(LAYOUT_XY, tables.layout);
    EXPECT_EQ((std::vector<xy_pair>{{0, 1, -1}}), tables.pairs);
    EXPECT_EQ((std::vector<std::vector<float>>{{1, 2}, {2, 4.5f}, {3, 5}}), tables.rows);
    std::filesystem::remove(c.file);
  }
}

TEST(Regress, GraphShownFromTheKeyboard) {
  in_temp_directory dir;
  stats_state st;
  st.script.keyboard = true;
  st.build({"GROUP", "Y"}, small);
  // A column labelled GROUP is a column, not the graph option.
  EXPECT_EQ(1, regress_command(st, " GROUP Y"));
  EXPECT_TRUE(st.script.graphs.empty());
  EXPECT_EQ(1, regress_command(st, " g GROUP Y"));
  EXPECT_EQ(std::vector<std::string>{"GRAPH.ME"}, st.script.graphs);
  EXPECT_NE(std::string::npos, st.script.cmd.find("Press any key to view graph"));
}

TEST(Regress, Errors) {
  in_temp_directory dir;
  struct {
    const char* args;
    std::vector<std::vector<float>> rows;
    const char* message;
  } cases[] = {
      {" C1 C2", {}, "Error: no data rows "},
      {" C1 C9", small, "Error: not a column C9"},
      {" V1 C2", small, "Error: not a column V1"},
      {" C1 C2 C4", small, "Error: not a column C4"},
      {" G C1 X", small, "Error: not a column X"},
      {" C1 C2", {{1, 2}, {2, 3}}, "Error: no data rows  - the regression needs at least three rows"},
      {" C1 C2", {{1, 2}, {1, 3}, {1, 4}}, "Error: bad value  - C1 (A) does not vary"},
      {" C1 C2", {{1, 2}, {2, 2}, {3, 2}}, "Error: bad value  - C2 (B) does not vary"},
      {" C1 C2", {{1, 1}, {std::nanf(""), 2}, {3, 4}},
       "Error: bad value  - C1 (A) row 2 is missing"},
      {" Gnodir/out C1 C2", small, "Error: could not open file nodir/out"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build({"A", "B"}, c.rows);
    EXPECT_EQ(0, regress_command(st, c.args)) << c.args;
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.message)) << c.args << "\n" << st.script.cmd;
    EXPECT_EQ("", st.script.out) << c.args;
    EXPECT_FALSE(std::filesystem::exists("GRAPH.ME")) << c.args;
  }
}

// The blood-pressure trial against scipy 1.10, as above, written with the
// command's formats.
TEST(Regress, TrialReferenceFigures) {
  struct {
    const char* args;
    const char* report;
  } cases[] = {
      {" BEFORE AFTER",
       "\nLinear regression using C5 (BEFORE) and C6 (AFTER)\n"
       "Regression of C6 on C5: C6 = -0.479 + 0.947 * C5\n"
       "Correlation coefficient r = 0.646\n"
       "95.0% confidence limits for r: 0.419 and 0.797\n"
       "SE(b)= 0.181 Significance: t = 5.220, 38 df\np = 0.0000\n"
       "95.0% confidence limits for gradient: 0.580 and 1.314\n"},
      {" AGE BEFORE",
       "\nLinear regression using C3 (AGE) and C5 (BEFORE)\n"
       "Regression of C5 on C3: C5 = 134.824 + 0.358 * C3\n"
       "Correlation coefficient r = 0.459\n"
       "95.0% confidence limits for r: 0.172 and 0.674\n"
       "SE(b)= 0.112 Significance: t = 3.183, 38 df\np = 0.0029\n"
       "95.0% confidence limits for gradient: 0.130 and 0.585\n"},
      {" WEIGHT AGE",
       "\nLinear regression using C4 (WEIGHT) and C3 (AGE)\n"
       "Regression of C3 on C4: C3 = 69.456 + -0.216 * C4\n"
       "Correlation coefficient r = -0.244\n"
       "95.0% confidence limits for r: -0.516 and 0.073\n"
       "SE(b)= 0.139 Significance: t = -1.550, 38 df\np = 0.1294\n"
       "95.0% confidence limits for gradient: -0.497 and 0.066\n"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.load(trial_data_path);
    st.confidence_percent = 95;
    EXPECT_EQ(1, regress_command(st, c.args));
    EXPECT_EQ(c.report, st.script.out);
  }
  // Beyond the printed digits: p of AFTER on BEFORE is 6.68e-6.
  stats_state st;
  st.load(trial_data_path);
  EXPECT_EQ(1, regress_command(st, " BEFORE AFTER"));
  EXPECT_NEAR(6.68e-6, st.results(6)[5], 0.01e-6);
}

}  // namespace
