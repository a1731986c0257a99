#include "stats/multiple.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sheet_model/container_test_util.h"
#include "stats/inference_test_util.h"
#include "stats/regress.h"

namespace {

// The Longley data (NIST Statistical Reference Datasets, linear regression,
// "Longley": 16 years of US employment and six predictors), typed from the
// published table; the end-to-end case of that name runs it on the program.
const char* longley_path = "../tests/e2e/multiple/longley.dat";

/// Runs "Multiple" with the line, the count and the columns as answers.
int run(stats_state& st, const char* line, const char* count, std::initializer_list<const char*> columns) {
  st.answers({count});
  st.answers(columns);
  return multiple_command(st, line);
}

// Reference figures from R 4.2 (lm), computed once, for the small example on
// the data below as typed (y of 3.1, not the float 3.0999999):
//   A <- 1:7; B <- c(2, 1, 4, 3, 6, 5, 8)
//   Y <- c(3.1, 3.9, 8.2, 8.8, 13.1, 13.9, 17.5); summary(lm(Y ~ A + B))
// F is 1836.15938 (the single-precision y gave 1836.160).
const std::vector<std::vector<float>> small = {{1, 2, 3.1f}, {2, 1, 3.9f}, {3, 4, 8.2f}, {4, 3, 8.8f},
                                               {5, 6, 13.1f}, {6, 5, 13.9f}, {7, 8, 17.5f}};

TEST(Multiple, Report) {
  stats_state st;
  st.build({"A", "B", "Y"}, small);
  EXPECT_EQ(1, run(st, " C3", "2", {"C1", "B"}));
  EXPECT_EQ(
      "Input number of independent variables:   \n"
      "Input 2 columns (one on each line):\n",
      st.script.cmd);
  EXPECT_EQ(
      "\nMultiple linear regression with C3 (Y) as dependent variable\n"
      "Regression equation:\n"
      "C3 =   -0.058\n"
      "          +  1.628 * C1         SE(b) = 0.092\n"
      "          +  0.804 * C2         SE(b) = 0.082\n"
      "Variance ratio F = (170.063/2)/0.046 = 1836.159 df = 2,4  \np = 0.0000\n\n"
      "Multiple correlation coefficient R = 0.999\n"
      "Significance of each measure (4 degrees of freedom):\n"
      "C1:  t = 17.755  p = 0.0001\n"
      "C2:  t = 9.785  p = 0.0006\n",
      st.script.out);
  // R in VV1, the intercept in VV2, the coefficients from VV3.
  ASSERT_EQ(1, st.result_counter);
  std::vector<float> vv = st.results(5);
  EXPECT_NEAR(0.999455829473469, vv[0], 1e-6);
  EXPECT_NEAR(-0.0577380952380927, vv[1], 1e-6);
  EXPECT_NEAR(1.62797619047619, vv[2], 1e-6);
  EXPECT_NEAR(0.804166666666667, vv[3], 1e-6);
  EXPECT_EQ(0.0f, vv[4]);

  multiple_fit fit;
  ASSERT_EQ(fit_outcome::done, fit_multiple(st.sheet, 3, {1, 2}, fit));
  EXPECT_NEAR(0.0916917869105411, fit.se[0], 1e-12);
  EXPECT_NEAR(17.754874731196168, fit.t[0], 1e-9);
  EXPECT_NEAR(1.18384177296441e-06, fit.p_f, 1e-12);
}

TEST(Multiple, OneColumnAgreesWithRegress) {
  struct data {
    const char* name;
    std::vector<std::vector<float>> rows;  // none: the trial's data file
    int x, y;
  };
  const data sets[] = {
      {"rising", {{1, 2}, {2, 4}, {3, 5}, {4, 4}, {5, 5}}, 1, 2},
      {"falling", {{1, 10}, {2, 8}, {3, 7}, {4, 3}, {5, 1}}, 1, 2},
      {"trial: weight on age", {}, 3, 4},
  };
  for (const data& d : sets) {
    SCOPED_TRACE(d.name);
    stats_state simple, multiple;
    for (stats_state* s : {&simple, &multiple}) {
      if (d.rows.empty())
        s->load(trial_data_path);
      else
        s->build({"X", "Y"}, d.rows);
    }
    const std::string x = format_text("C%d", d.x);
    ASSERT_EQ(1, regress_command(simple, format_text(" %s C%d", x.c_str(), d.y)));
    ASSERT_EQ(1, run(multiple, format_text(" C%d", d.y).c_str(), "1", {x.c_str()}));
    const std::vector<float> r = simple.results(8), m = multiple.results(3);
    EXPECT_NEAR(r[0], m[2], 1e-5 * std::fabs(r[0])) << "b";
    EXPECT_NEAR(r[1], m[1], 1e-5 * std::fabs(r[1])) << "a";
    EXPECT_NEAR(std::fabs(r[2]), m[0], 1e-6) << "R = |r|";
    // Regress prints SE(b), t and p: the same figures.
    const std::string& out = multiple.script.out;
    EXPECT_NE(std::string::npos, out.find(format_text("SE(b) = %5.3f\n", r[7]))) << out;
    EXPECT_NE(std::string::npos, out.find(format_text("%s:  t = %5.3f  p = %6.4f\n", x.c_str(), r[6], r[5]))) << out;
  }
}

TEST(Multiple, LongleyAgreesWithTheCertifiedValues) {
  stats_state st;
  st.load(longley_path);
  ASSERT_EQ(16, st.sheet.row_count);
  // NIST's certified values, for the data as published. The worksheet
  // stores them in single precision, which moves the exact answer of these
  // ill-conditioned data (the predictors are nearly collinear): R's lm on the
  // stored floats (88.2 is 88.1999969482422) gives an intercept of
  // -3482258.12986460 and a first coefficient of 15.0616702591503, and the
  // report printed the intercept as -3482258.130 and the sums of squares as
  // 184172401.871/92936.014. The values read as typed give the certified
  // figures.
  struct reference {
    double b, se;
  };
  const reference want[] = {
      {15.0618722713733, 84.9149257747669},   {-0.0358191792925910, 0.0334910077722432},
      {-2.02022980381683, 0.488399681651699}, {-1.03322686717359, 0.214274163161675},
      {-0.0511041056535807, 0.226073200069370}, {1829.15146461355, 455.478499142212},
  };
  multiple_fit fit;
  ASSERT_EQ(fit_outcome::done, fit_multiple(st.sheet, 1, {2, 3, 4, 5, 6, 7}, fit));
  EXPECT_NEAR(-3482258.63459582, fit.a, 1e-9 * 3482258);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(want[i].b, fit.b[i], 1e-9 * std::fabs(want[i].b)) << "b" << i + 1;
    EXPECT_NEAR(want[i].se, fit.se[i], 1e-9 * want[i].se) << "SE" << i + 1;
  }
  EXPECT_NEAR(184172401.944494, fit.ss_reg, 1e-6);
  EXPECT_NEAR(836424.055505915 / 9, fit.ms_res, 1e-7);

  EXPECT_EQ(1, run(st, " EMPLOY", "6", {"DEFLAT", "GNP", "UNEMP", "ARMED", "POPUL", "YEAR"}));
  EXPECT_NE(std::string::npos,
            st.script.out.find("C1 = -3482258.635\n"
                               "          + 15.062 * C2         SE(b) = 84.915\n"
                               "          + -0.036 * C3         SE(b) = 0.033\n"
                               "          + -2.020 * C4         SE(b) = 0.488\n"
                               "          + -1.033 * C5         SE(b) = 0.214\n"
                               "          + -0.051 * C6         SE(b) = 0.226\n"
                               "          + 1829.151 * C7         SE(b) = 455.478\n"
                               "Variance ratio F = (184172401.944/6)/92936.006 = 330.285 df = 6,9  \n"))
      << st.script.out;
}

// The Longley data with every value rounded to one decimal, as a data file
// holds them, through the whole command: R's lm on the same text agrees to
// every printed digit. From R 4.x:
//   d <- as.data.frame(lapply(longley, round, 1)); names(d) <- ...
//   m <- lm(EMPLOYED ~ ., d); summary(m); anova(m)
// intercept -3612.72967953, b 0.0110619539476 (SE 0.0833766578240),
// -0.0382459473182 (0.0338832475175), -0.0206217693933 (0.00497659342471),
// -0.0105359624584 (0.00212715383255), -0.0501452632565 (0.225412541433),
// 1.89663764213 (0.457576590183); t 0.132674470724, -1.128756837681,
// -4.143752087715, -4.953079696049, -0.222459952484, 4.144962139281;
// p 0.897369806371, 0.288188539792, 0.002507590561, 0.000787965126,
// 0.828922231636, 0.002503077969; regression sum of squares 185.5194,
// residual mean square 0.09007066, F 343.2849, R 0.9978224.
TEST(Multiple, LongleyToOneDecimalAgreesWithR) {
  stats_state st;
  st.build({"DEFLATOR", "GNP", "UNEMP", "ARMED", "POP", "YEAR", "EMPLOYED"},
           {{83, 234.3f, 235.6f, 159, 107.6f, 1947, 60.3f},       {88.5f, 259.4f, 232.5f, 145.6f, 108.6f, 1948, 61.1f},
            {88.2f, 258.1f, 368.2f, 161.6f, 109.8f, 1949, 60.2f}, {89.5f, 284.6f, 335.1f, 165, 110.9f, 1950, 61.2f},
            {96.2f, 329, 209.9f, 309.9f, 112.1f, 1951, 63.2f},    {98.1f, 347, 193.2f, 359.4f, 113.3f, 1952, 63.6f},
            {99, 365.4f, 187, 354.7f, 115.1f, 1953, 65},          {100, 363.1f, 357.8f, 335, 116.2f, 1954, 63.8f},
            {101.2f, 397.5f, 290.4f, 304.8f, 117.4f, 1955, 66},   {104.6f, 419.2f, 282.2f, 285.7f, 118.7f, 1956, 67.9f},
            {108.4f, 442.8f, 293.6f, 279.8f, 120.4f, 1957, 68.2f}, {110.8f, 444.5f, 468.1f, 263.7f, 122, 1958, 66.5f},
            {112.6f, 482.7f, 381.3f, 255.2f, 123.4f, 1959, 68.7f}, {114.2f, 502.6f, 393.1f, 251.4f, 125.4f, 1960, 69.6f},
            {115.7f, 518.2f, 480.6f, 257.2f, 127.9f, 1961, 69.3f}, {116.9f, 554.9f, 400.7f, 282.7f, 130.1f, 1962, 70.6f}});
  for (int c = 1; c <= 7; ++c) set_column_format(st.sheet.headers[size_t(c)], 8, 1);
  EXPECT_EQ(1, run(st, " EMPLOYED", "6", {"C1", "C2", "C3", "C4", "C5", "C6"}));
  EXPECT_EQ(
      "\nMultiple linear regression with C7 (EMPLOYED) as dependent variable\n"
      "Regression equation:\n"
      "C7 = -3612.730\n"
      "          +  0.011 * C1         SE(b) = 0.083\n"
      "          + -0.038 * C2         SE(b) = 0.034\n"
      "          + -0.021 * C3         SE(b) = 0.005\n"
      "          + -0.011 * C4         SE(b) = 0.002\n"
      "          + -0.050 * C5         SE(b) = 0.225\n"
      "          +  1.897 * C6         SE(b) = 0.458\n"
      "Variance ratio F = (185.519/6)/0.090 = 343.285 df = 6,9  \np = 0.0000\n\n"
      "Multiple correlation coefficient R = 0.998\n"
      "Significance of each measure (9 degrees of freedom):\n"
      "C1:  t = 0.133  p = 0.8974\n"
      "C2:  t = -1.129  p = 0.2882\n"
      "C3:  t = -4.144  p = 0.0025\n"
      "C4:  t = -4.953  p = 0.0008\n"
      "C5:  t = -0.222  p = 0.8289\n"
      "C6:  t = 4.145  p = 0.0025\n",
      st.script.out);
}

TEST(Multiple, IdenticalAndConstantColumns) {
  // y = 1 + 2·x; C2 repeats x; C3 is constant.
  const std::vector<std::vector<float>> rows = {{1, 1, 0.1f, 3.5f}, {2, 2, 0.1f, 4.5f}, {3, 3, 0.1f, 7.5f},
                                                {4, 4, 0.1f, 8.5f}, {5, 5, 0.1f, 11.5f}};
  {
    stats_state st;
    st.build({"X", "X2", "K", "Y"}, rows);
    EXPECT_EQ(1, run(st, " C4", "2", {"C1", "C2"}));
    EXPECT_EQ(0, st.error_flag);
    // The dropped direction leaves each a half share of the slope of 2.
    EXPECT_NE(std::string::npos, st.script.out.find("+  1.000 * C1") ) << st.script.out;
    EXPECT_NE(std::string::npos, st.script.out.find("+  1.000 * C2")) << st.script.out;
    EXPECT_NE(std::string::npos, st.script.out.find("R = 0.985\n")) << st.script.out;
  }
  {
    stats_state st;
    st.build({"X", "X2", "K", "Y"}, rows);
    EXPECT_EQ(1, run(st, " C4", "1", {"C3"}));
    EXPECT_EQ(
        "\nMultiple linear regression with C4 (Y) as dependent variable\n"
        "Regression equation:\n"
        "C4 =    7.100\n"
        "          +  0.000 * C3         SE(b) = 0.000\n"
        "Variance ratio F = (0.000/1)/13.733 = 0.000 df = 1,3  \np = 1.0000\n\n"
        "Multiple correlation coefficient R = 0.000\n"
        "Significance of each measure (3 degrees of freedom):\n"
        "C3:  t = 0.000  p = 1.0000\n",
        st.script.out);
  }
  {
    stats_state st;
    st.build({"X", "X2", "K", "Y"}, rows);
    EXPECT_EQ(1, run(st, " C4", "2", {"C3", "C1"}));
    EXPECT_NE(std::string::npos, st.script.out.find("+  2.000 * C1")) << st.script.out;
    EXPECT_NE(std::string::npos, st.script.out.find("C3:  t = 0.000  p = 1.0000\n")) << st.script.out;
  }
}

TEST(Multiple, PredictedValues) {
  // Rows whose flag is off keep their old value; the predictions may go into
  // the dependent column itself.
  const std::vector<std::vector<float>> rows = {{1, 3000, 7}, {2, 5000, 7}, {3, 7500, 7}, {4, 9000, 7}, {9, 0, 7}};
  stats_state st;
  st.build({"X", "Y", "P"}, rows);
  st.sheet.cell(4, 0) = 0;
  EXPECT_EQ(1, run(st, " C2 p", "1", {"C1"}));
  const std::string tail = "\nWidth of C3 widened to 4\n\nPredicted values entered into p\n";
  ASSERT_GE(st.script.out.size(), tail.size());
  EXPECT_EQ(tail, st.script.out.substr(st.script.out.size() - tail.size()));
  const float want[] = {3050, 5100, 7150, 9200, 7};  // 1000 + 2050·x
  for (int r = 0; r < 5; ++r) EXPECT_EQ(want[r], st.sheet.cell(r, 3)) << "row " << r + 1;

  EXPECT_EQ(1, run(st, " C2 C2", "1", {"C1"}));
  for (int r = 0; r < 4; ++r) EXPECT_EQ(want[r], st.sheet.cell(r, 2)) << "row " << r + 1;
  EXPECT_EQ(0.0f, st.sheet.cell(4, 2));
}

TEST(Multiple, PromptsForTheColumns) {
  stats_state st;
  st.build({"X", "Y"}, {{1, 2}, {2, 4}, {3, 5}, {4, 4}});
  st.answers({"Y", "1", "X"});
  EXPECT_EQ(1, multiple_command(st, ""));
  EXPECT_EQ(
      "\nMultiple linear regression -  enter column for dependent variable \n"
      "and optional second column for predicted values:\n"
      "Input number of independent variables:   \n"
      "Input 1 columns (one on each line):\n",
      st.script.cmd);
  EXPECT_NE(std::string::npos, st.script.out.find("C2 =    2.000\n          +  0.700 * C1"));
}

TEST(Multiple, Errors) {
  const std::vector<std::vector<float>> rows = {{1, 2, 5}, {2, 3, 5}, {3, 5, 5}, {4, 4, 5}};
  struct {
    const char* line;
    std::vector<const char*> answers;
    std::vector<std::vector<float>> rows;
    const char* message;
  } cases[] = {
      {" C1", {"1", "C2"}, {}, "Error: no data rows "},
      {" C9", {}, rows, "Error: not a column C9"},
      {" V1", {}, rows, "Error: not a column V1"},
      {" C1 C4", {}, rows, "Error: not a column C4"},
      {"", {""}, rows, "Error: not a column "},
      {" C1", {""}, rows, "Error: blank line "},
      {" C1", {"two"}, rows, "Error: blank line two"},
      {" C1", {"0"}, rows, "Error: bad value  - 0 columns: at least 1 are needed"},
      {" C1", {"-2"}, rows, "Error: bad value  - -2 columns: at least 1 are needed"},
      {" C1", {"4"}, rows, "Error: bad value  - 4 columns: the worksheet has 3"},
      {" C1", {"99999999999999999999"}, rows, "Error: bad value  - 1000000000 columns: the worksheet has 3"},
      {" C1", {"2", "C2", "C7"}, rows, "Error: not a column C7"},
      {" C1", {"2", "C2", "C3"}, {{1, 2, 3}, {2, 3, 1}, {3, 5, 2}}, "Error: no data rows  - the regression needs at least 4 rows"},
      {" C3", {"1", "C2"}, rows, "Error: bad value  - C3 (C) does not vary"},
      {" C1", {"1", "C2"}, {{1, 2}, {2, std::nanf("")}, {3, 4}}, "Error: bad value  - C2 (B) row 2 is missing"},
      {" C1", {"1", "C2"}, {{1, 2}, {2, INFINITY}, {3, 4}}, "Error: bad value  - C2 (B) row 2 is infinite"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build({"A", "B", "C"}, c.rows);
    for (const char* a : c.answers) st.answers({a});
    EXPECT_EQ(0, multiple_command(st, c.line)) << c.message;
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.message)) << c.message << "\n" << st.script.cmd;
    EXPECT_EQ("", st.script.out) << c.message;
    EXPECT_EQ(0.0f, st.results(3)[1]) << c.message;
  }
  // No row selected.
  stats_state st;
  st.build({"A", "B", "C"}, rows);
  st.narrow_to(1, 99);
  EXPECT_EQ(0, run(st, " C1", "1", {"C2"}));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: no data rows  - the regression needs at least 3 rows"));
}

TEST(Multiple, OutOfMemoryAtEveryAllocation) {
  // Each allocation of the fit fails in turn: error 9, nothing printed or
  // recorded, until the command completes.
  container_messages messages;
  for (long nth = 1;; ++nth) {
    ASSERT_LT(nth, 50) << "never completed";
    stats_state st;
    st.build({"A", "B", "C"}, small);
    st.answers({"2", "C1", "C2"});
    container_fail_allocation(nth);
    const int done = multiple_command(st, " C3");
    container_fail_allocation(0);
    if (done) break;
    EXPECT_NE(std::string::npos, st.script.cmd.find("Error: out of heap memory  - cannot complete this command"))
        << nth << "\n" << st.script.cmd;
    EXPECT_EQ("", st.script.out) << nth;
  }
}

}  // namespace
