/*
 * Checks the Multiple regression command and fit_multiple against figures worked out elsewhere: a
 * small two-predictor example from R, single-column fits against Regress, and the Longley data at
 * close to double precision. Further cases cover collinear and constant columns, fitted values
 * written to a column (the dependent one included), the prompts for an empty command line, each
 * input error and failed allocations. Each test builds a fresh stats_state and queues answers in
 * the order the command reads them. It then compares the command window (script.cmd), the report
 * (script.out), the VV results and the worksheet cells.
 */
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
  // The count is queued before the columns because the command reads the count line first and then
  // one line per column; the dependent column comes from line, so no answer is queued for it.
  st.answers({count});
  st.answers(columns);
  return multiple_command(st, line);
}

// Reference figures from R 4.2 (lm), computed once: for the small example on
// the data below, y in single precision.
const std::vector<std::vector<float>> small = {{1, 2, 3.1f}, {2, 1, 3.9f}, {3, 4, 8.2f}, {4, 3, 8.8f},
                                               {5, 6, 13.1f}, {6, 5, 13.9f}, {7, 8, 17.5f}};

TEST(Multiple, Report) {
  stats_state st;
  st.build({"A", "B", "Y"}, small);
  EXPECT_EQ(1, run(st, " C3", "2", {"C1", "B"}));
  // Only the prompts go to the command window; the report goes to script.out.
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
      "Variance ratio F = (170.063/2)/0.046 = 1836.160 df = 2,4  \np = 0.0000\n\n"
      "Multiple correlation coefficient R = 0.999\n"
      "Significance of each measure (4 degrees of freedom):\n"
      "C1:  t = 17.755  p = 0.0001\n"
      "C2:  t = 9.785  p = 0.0006\n",
      st.script.out);
  // R in VV1, the intercept in VV2, the coefficients from VV3.
  ASSERT_EQ(1, st.result_counter);
  // Four results are recorded (R, the intercept and two coefficients), so reading a fifth shows
  // that nothing was written past them.
  std::vector<float> vv = st.results(5);
  EXPECT_NEAR(0.99945582968358, vv[0], 1e-6);
  EXPECT_NEAR(-0.0577380855878193, vv[1], 1e-6);
  EXPECT_NEAR(1.6279761592547093, vv[2], 1e-6);
  EXPECT_NEAR(0.8041666944821678, vv[3], 1e-6);
  EXPECT_EQ(0.0f, vv[4]);

  multiple_fit fit;
  // Calling the fit directly gives the unrounded figures that the report prints to three or four
  // places.
  ASSERT_EQ(fit_outcome::done, fit_multiple(st.sheet, 3, {1, 2}, fit));
  EXPECT_NEAR(0.0916917691520618, fit.se[0], 1e-12);
  EXPECT_NEAR(17.754877829381513, fit.t[0], 1e-9);
  EXPECT_NEAR(1.18384085902181e-06, fit.p_f, 1e-9);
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
    // Each command gets its own state, so both see the same untouched worksheet.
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
    // Regress records eight results and Multiple three for k = 1. The indices pair b as r[0] with
    // m[2], a as r[1] with m[1], and r as r[2] with R in m[0].
    const std::vector<float> r = simple.results(8), m = multiple.results(3);
    EXPECT_NEAR(r[0], m[2], 1e-5 * std::fabs(r[0])) << "b";
    EXPECT_NEAR(r[1], m[1], 1e-5 * std::fabs(r[1])) << "a";
    // R is a square root and so never negative; on the falling data, where r is negative, it must
    // equal |r|.
    EXPECT_NEAR(std::fabs(r[2]), m[0], 1e-6) << "R = |r|";
    // Regress prints SE(b), t and p: the same figures.
    const std::string& out = multiple.script.out;
    // SE(b), t and p come from Regress's r[7], r[6] and r[5], printed in Multiple's own formats.
    EXPECT_NE(std::string::npos, out.find(format_text("SE(b) = %5.3f\n", r[7]))) << out;
    EXPECT_NE(std::string::npos, out.find(format_text("%s:  t = %5.3f  p = %6.4f\n", x.c_str(), r[6], r[5]))) << out;
  }
}

TEST(Multiple, LongleyAgreesWithADoublePrecisionFit) {
  stats_state st;
  st.load(longley_path);
  ASSERT_EQ(16, st.sheet.row_count);
  // Reference: R's lm on the worksheet's values, each rounded to single
  // precision as the worksheet stores it (88.2 is 88.1999969482422).
  // NIST's certified values are for the decimal data; storing them in single
  // precision moves the exact answer (the data are ill-conditioned: the
  // predictors are nearly collinear), e.g. the intercept from
  // -3482258.63459582 to -3482258.12986460 and the first coefficient from
  // 15.0618722713733 to 15.0616702591503. Printed to the report's digits, only
  // the intercept (…8.635 against …8.130) and the sum of squares (…401.944
  // against …401.871) differ.
  struct reference {
    double nist, single, nist_se, single_se;
  };
  const reference want[] = {
      {15.0618722713733, 15.0616702591503, 84.9149257747669, 84.9148623972464},
      {-0.0358191792925910, -0.0358191249703806, 0.0334910077722432, 0.0334909886391368},
      {-2.02022980381683, -2.02022912277894, 0.488399681651699, 0.488399471064427},
      {-1.03322686717359, -1.03322668341554, 0.214274163161675, 0.214274140311688},
      {-0.0511041056535807, -0.0511044763026192, 0.226073200069370, 0.226073072467065},
      {1829.15146461355, 1829.15122702402, 455.478499142212, 455.478469214452},
  };
  multiple_fit fit;
  // EMPLOY in column 1 is fitted on columns 2 to 7. Tolerances of 1e-9 relative hold only if the
  // fit stays close to double precision despite the nearly collinear predictors.
  ASSERT_EQ(fit_outcome::done, fit_multiple(st.sheet, 1, {2, 3, 4, 5, 6, 7}, fit));
  EXPECT_NEAR(-3482258.12986460, fit.a, 1e-9 * 3482258);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(want[i].single, fit.b[i], 1e-9 * std::fabs(want[i].single)) << "b" << i + 1;
    EXPECT_NEAR(want[i].single_se, fit.se[i], 1e-9 * want[i].single_se) << "SE" << i + 1;
  }
  EXPECT_NEAR(184172401.870684, fit.ss_reg, 1e-6);
  // The residual mean square uses df = 16 − 6 − 1 = 9.
  EXPECT_NEAR(836424.129316436 / 9, fit.ms_res, 1e-7);

  // The same fit is run through the command with columns named by label; the printed intercept
  // must be the single-precision reference, …8.130, not …8.635.
  EXPECT_EQ(1, run(st, " EMPLOY", "6", {"DEFLAT", "GNP", "UNEMP", "ARMED", "POPUL", "YEAR"}));
  EXPECT_NE(std::string::npos,
            st.script.out.find("C1 = -3482258.130\n"
                               "          + 15.062 * C2         SE(b) = 84.915\n"
                               "          + -0.036 * C3         SE(b) = 0.033\n"
                               "          + -2.020 * C4         SE(b) = 0.488\n"
                               "          + -1.033 * C5         SE(b) = 0.214\n"
                               "          + -0.051 * C6         SE(b) = 0.226\n"
                               "          + 1829.151 * C7         SE(b) = 455.478\n"
                               "Variance ratio F = (184172401.871/6)/92936.014 = 330.285 df = 6,9  \n"))
      << st.script.out;
}

TEST(Multiple, IdenticalAndConstantColumns) {
  // y = 1 + 2·x; C2 repeats x; C3 is constant.
  const std::vector<std::vector<float>> rows = {{1, 1, 0.1f, 3.5f}, {2, 2, 0.1f, 4.5f}, {3, 3, 0.1f, 7.5f},
                                                {4, 4, 0.1f, 8.5f}, {5, 5, 0.1f, 11.5f}};
  {
    stats_state st;
    st.build({"X", "X2", "K", "Y"}, rows);
    // C1 and C2 hold the same values, so one direction is dropped, and the solution splits the
    // slope of 2 evenly between them.
    EXPECT_EQ(1, run(st, " C4", "2", {"C1", "C2"}));
    // Dropping a direction is not an error.
    EXPECT_EQ(0, st.error_flag);
    // The dropped direction leaves each a half share of the slope of 2.
    EXPECT_NE(std::string::npos, st.script.out.find("+  1.000 * C1") ) << st.script.out;
    EXPECT_NE(std::string::npos, st.script.out.find("+  1.000 * C2")) << st.script.out;
    EXPECT_NE(std::string::npos, st.script.out.find("R = 0.985\n")) << st.script.out;
  }
  {
    stats_state st;
    st.build({"X", "X2", "K", "Y"}, rows);
    // C3 is constant, so its spread is 0 and its coefficient is 0, with SE 0, t 0 and p 1. The
    // intercept is ȳ = 35.5 / 5 = 7.1. The residual mean square is the whole sum of squares, 41.2,
    // over 5 − 1 − 1 = 3 degrees of freedom: 13.733.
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
    // A constant column listed first leaves the other's coefficient alone: C1 still gets the slope
    // of 2.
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
  // Clearing row 5's flag leaves the fit to rows 1 to 4. There x̄ = 2.5, ȳ = 6125, Sxy = 10250 and
  // Sxx = 5, so b = 2050 and a = 6125 − 2050 × 2.5 = 1000.
  st.sheet.cell(4, 0) = 0;
  EXPECT_EQ(1, run(st, " C2 p", "1", {"C1"}));
  // The prediction column was typed as "p", and the note echoes it as typed.
  const std::string tail = "\nWidth of C3 widened to 4\n\nPredicted values entered into p\n";
  ASSERT_GE(st.script.out.size(), tail.size());
  EXPECT_EQ(tail, st.script.out.substr(st.script.out.size() - tail.size()));
  const float want[] = {3050, 5100, 7150, 9200, 7};  // 1000 + 2050·x
  for (int r = 0; r < 5; ++r) EXPECT_EQ(want[r], st.sheet.cell(r, 3)) << "row " << r + 1;

  // This run predicts into the dependent column C2. The fit still uses C2's values as they were,
  // and row 5, whose flag is off, keeps its 0.
  EXPECT_EQ(1, run(st, " C2 C2", "1", {"C1"}));
  for (int r = 0; r < 4; ++r) EXPECT_EQ(want[r], st.sheet.cell(r, 2)) << "row " << r + 1;
  EXPECT_EQ(0.0f, st.sheet.cell(4, 2));
}

TEST(Multiple, PromptsForTheColumns) {
  stats_state st;
  st.build({"X", "Y"}, {{1, 2}, {2, 4}, {3, 5}, {4, 4}});
  // With an empty command line the command first asks for the dependent column, so three answers
  // are queued.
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
    // Each message is looked for with find, so any prompts printed before it do not affect the
    // match.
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
      {" C1", {"1", "C2"}, {{1, 2}, {2, std::nanf("")}, {3, 4}}, "Error: bad value  - C2 (B) holds a value that is not a finite number"},
      {" C1", {"1", "C2"}, {{1, 2}, {2, INFINITY}, {3, 4}}, "Error: bad value  - C2 (B) holds a value that is not a finite number"},
  };
  for (auto& c : cases) {
    stats_state st;
    // A case with no rows builds an empty worksheet, so it fails at the first check before any
    // answer is read.
    st.build({"A", "B", "C"}, c.rows);
    for (const char* a : c.answers) st.answers({a});
    EXPECT_EQ(0, multiple_command(st, c.line)) << c.message;
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.message)) << c.message << "\n" << st.script.cmd;
    EXPECT_EQ("", st.script.out) << c.message;
    // results(3)[1] is VV2, where a completed run would record the intercept, so it must still be
    // 0.
    EXPECT_EQ(0.0f, st.results(3)[1]) << c.message;
  }
  // No row selected.
  stats_state st;
  st.build({"A", "B", "C"}, rows);
  // Per the comment above, no row is selected while row_count stays 4, so the first check passes
  // and usable_data reports the need for k + 2 = 3 rows.
  st.narrow_to(1, 99);
  EXPECT_EQ(0, run(st, " C1", "1", {"C2"}));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: no data rows  - the regression needs at least 3 rows"));
}

TEST(Multiple, OutOfMemoryAtEveryAllocation) {
  // Each allocation of the fit fails in turn: error 9, nothing printed or
  // recorded, until the command completes.
  container_messages messages;
  for (long nth = 1;; ++nth) {
    // The bound stops the loop if the command never completes.
    ASSERT_LT(nth, 50) << "never completed";
    stats_state st;
    st.build({"A", "B", "C"}, small);
    st.answers({"2", "C1", "C2"});
    // Allocation number nth fails during the run; the call with 0 afterwards restores normal
    // allocation before the next state is built.
    container_fail_allocation(nth);
    const int done = multiple_command(st, " C3");
    container_fail_allocation(0);
    // The first nth that completes has passed every allocation the fit makes, so the loop ends
    // there.
    if (done) break;
    EXPECT_NE(std::string::npos, st.script.cmd.find("Error: out of heap memory  - cannot complete this command"))
        << nth << "\n" << st.script.cmd;
    EXPECT_EQ("", st.script.out) << nth;
  }
}

}  // namespace
