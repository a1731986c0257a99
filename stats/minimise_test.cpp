#include "stats/minimise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stats/inference_test_util.h"
#include "stats/regress.h"

namespace {

struct minimise_state : stats_state {
  minimise_state() { route_container_messages(*this); }
  float& v(int i) { return sheet.variable(-i); }
  float& vv(int i) { return sheet.variable(-20 - i); }
  /// The first line of the report, from its leading line end to " - function".
  std::string report_head() const {
    const size_t end = script.out.find("\n - function minimised");
    return end == std::string::npos ? std::string() : script.out.substr(0, end + 1);
  }
};

/// The least-squares line of column y on column x over every row, and its
/// residual sum of squares, in double with two passes.
struct line_fit {
  double a = 0, b = 0, rss = 0;
};
line_fit least_squares(const data_sheet& sheet, int x, int y) {
  double sx = 0, sy = 0;
  const int n = sheet.row_count;
  for (int r = 0; r < n; ++r) sx += sheet.cell(r, x), sy += sheet.cell(r, y);
  const double mx = sx / n, my = sy / n;
  double sxy = 0, sxx = 0;
  for (int r = 0; r < n; ++r) {
    sxy += (sheet.cell(r, x) - mx) * (sheet.cell(r, y) - my);
    sxx += (sheet.cell(r, x) - mx) * (sheet.cell(r, x) - mx);
  }
  line_fit f;
  f.b = sxy / sxx;
  f.a = my - f.b * mx;
  for (int r = 0; r < n; ++r) {
    const double e = sheet.cell(r, y) - (f.a + f.b * sheet.cell(r, x));
    f.rss += e * e;
  }
  return f;
}

TEST(Minimise, LinearFitIsRegressLineAndResidualSumOfSquares) {
  minimise_state st;
  st.load(trial_data_path);  // GROUP SEX AGE WEIGHT BEFORE AFTER
  ASSERT_EQ(1, regress_command(st, " BEFORE AFTER"));
  ASSERT_EQ(8, st.result_counter);
  const float regress_b = st.vv(1), regress_a = st.vv(2);
  st.script.out.clear();
  st.answers({"after", "V1 v2"});
  ASSERT_EQ(1, minimise_command(st, " V1 + V2 * before"));
  EXPECT_EQ("\nSigma: ((V1+V2*BEFORE) - C6)POW2\n", st.report_head());

  // The line Regress printed, to its digits; the minimum is the residual sum
  // of squares to the search's tolerance.
  EXPECT_EQ(format_text("%.3f %.3f", double(regress_a), double(regress_b)),
            format_text("%.3f %.3f", double(st.v(1)), double(st.v(2))));
  const line_fit want = least_squares(st.sheet, 5, 6);
  EXPECT_NEAR(want.b, regress_b, 1e-6);
  const int iterations = int(st.vv(9));
  const float minimum = st.vv(10);
  EXPECT_NEAR(want.rss, minimum, 1e-4 * want.rss);
  EXPECT_EQ(10, st.result_counter);  // following Regress's eight
  EXPECT_NE(std::string::npos,
            st.script.out.find(format_text(" - function minimised after %d iterations.\nFinal value: %g\n\n"
                                           "V1            = %g\nv2            = %g\n",
                                           iterations, double(minimum), double(st.v(1)), double(st.v(2)))))
      << st.script.out;
}

// NIST Statistical Reference Datasets, nonlinear regression, Misra1a (lower
// difficulty): y = b1 * (1 - exp(-b2 * x)), 14 observations, typed into
// tests/e2e/minimise/misra1a.dat from the data set's page. Its certified
// values: b1 = 2.3894212918E+02, b2 = 5.5015643181E-04, residual sum of
// squares 1.2455138894E-01; its two starting points (500, 1E-04) and
// (250, 5E-04). b2 is searched in units of 1E-04 (V2 = 10000 b2): the
// search's first step along a variable is 1, which for b2 itself would
// reach exp(1.6 x) and overflow.
TEST(Minimise, NonLinearFitReachesCertifiedValues) {
  const double b1 = 2.3894212918E+02, b2 = 5.5015643181E-04, rss = 1.2455138894E-01;
  for (auto [start1, start2] : {std::pair{500.0f, 1.0f}, std::pair{250.0f, 5.0f}}) {
    minimise_state st;
    st.load("../tests/e2e/minimise/misra1a.dat");  // Y X
    ASSERT_EQ(14, st.sheet.row_count);
    EXPECT_EQ(760, st.sheet.cell(13, 2));
    st.v(1) = start1;
    st.v(2) = start2;
    st.answers({"Y", "V1 V2"});
    ASSERT_EQ(1, minimise_command(st, " V1*(1-EXP(-V2*X/10000))")) << st.script.cmd;
    EXPECT_NEAR(b1, st.v(1), 1e-4 * b1) << start1;
    EXPECT_NEAR(b2, st.v(2) / 10000, 1e-4 * b2) << start1;
    EXPECT_NEAR(rss, st.vv(2), 1e-4 * rss) << start1;
  }
}

TEST(Minimise, SumOverManyRowsStaysExact) {
  // A single-precision sum of this many squared residuals drifts by more
  // than the search's tolerance; the minimum printed must be the residual
  // sum of squares at the variables printed.
  minimise_state st;
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < 5000; ++i) {
    const float x = float(i % 1000) / 100;
    rows.push_back({x, 2 + 3 * x + float((i * 7919) % 1000) / 1000 - 0.5f});
  }
  st.build({"X", "Y"}, rows);
  st.answers({"Y", "V1 V2"});
  ASSERT_EQ(1, minimise_command(st, " V1+V2*X"));
  double rss = 0;
  for (int r = 0; r < st.sheet.row_count; ++r) {
    const double e = st.v(1) + double(st.v(2)) * st.sheet.cell(r, 1) - st.sheet.cell(r, 2);
    rss += e * e;
  }
  EXPECT_NEAR(rss, st.vv(2), 1e-7 * rss);
  const line_fit want = least_squares(st.sheet, 1, 2);
  EXPECT_NEAR(want.rss, st.vv(2), 1e-4 * want.rss);
  EXPECT_NEAR(want.a, st.v(1), 1e-3);
  EXPECT_NEAR(want.b, st.v(2), 1e-3);
}

TEST(Minimise, RosenbrockOnAnEmptySheetReachesOneOne) {
  minimise_state st;
  st.v(1) = -1.2f;
  st.v(2) = 1;
  st.answers({"none", "V1 V2"});
  ASSERT_EQ(1, minimise_command(st, " (1 - V1) POW 2 + 100 * (V2 - V1 POW 2) POW 2"));
  EXPECT_EQ("\n(1-V1)POW2+100*(V2-V1POW2)POW2\n", st.report_head());  // no "Sigma: "
  EXPECT_NEAR(1, st.v(1), 1e-3);
  EXPECT_NEAR(1, st.v(2), 2e-3);
  EXPECT_LT(st.vv(2), 1e-6);
  EXPECT_EQ(2, st.result_counter);
}

TEST(Minimise, NoneInAnySpellingAndAFunctionTypedAtThePrompt) {
  for (const char* none : {"N", "no", "None", "nONE"}) {
    minimise_state st;
    st.build({"A"}, {{1}, {2}, {6}});
    // Typed at the prompt the function keeps its blanks.
    st.answers({"(V1 - A) pow 2", none, "V1"});
    ASSERT_EQ(1, minimise_command(st, "")) << none;
    EXPECT_EQ("Enter function to minimise or fit:\n", st.script.cmd.substr(0, 35));
    EXPECT_EQ("\nSigma: (V1 - A) POW 2\n", st.report_head()) << none;  // Sigma: there are rows
    EXPECT_NEAR(3, st.v(1), 1e-3);
    EXPECT_NEAR(14, st.vv(2), 1e-3);
  }
}

TEST(Minimise, Errors) {
  struct {
    const char* function;
    std::vector<const char*> answers;
    const char* message;  // the command window's last line
    int error;
  } cases[] = {
      {" V1 +", {}, "Error: syntax error ", ERR_SYNTAX},
      {" V1 + A", {"V2"}, "Error: syntax error - must be column, not variable", ERR_SYNTAX},
      {" V1 + A", {"NOTHING"}, "Error: not a column NOTHING", ERR_NOT_A_COLUMN},
      {" V1 + A", {"B C9"}, "Error: not a column C9", ERR_NOT_A_COLUMN},
      {" V1 + A", {"V1 C9"}, "Error: not a column C9", ERR_NOT_A_COLUMN},  // both words are examined
      {" V1 + A", {"   "}, "Error: blank line ", ERR_BLANK_LINE},
      {" V1 + A", {"B", ""}, "Error: blank line ", ERR_BLANK_LINE},
      {" V1 + A", {"B", "V1 A VV3 C1"}, "Error: syntax error C1", ERR_SYNTAX},
      {" V1 + A", {"none", "VX V1"}, "Error: syntax error VX", ERR_SYNTAX},
  };
  for (const auto& c : cases) {
    minimise_state st;
    st.build({"A", "B"}, {{1, 2}, {2, 3}});
    for (const char* a : c.answers) st.answers({a});
    st.vv(1) = 5;
    EXPECT_EQ(0, minimise_command(st, c.function)) << c.function;
    const std::string& cmd = st.script.cmd;
    EXPECT_EQ(c.message, cmd.substr(cmd.rfind('\n') + 1)) << c.function << " / " << cmd;
    EXPECT_EQ(c.error + 1, st.error_flag) << c.message;
    EXPECT_EQ("", st.script.out);
    EXPECT_EQ(std::string::npos, cmd.find("Performing")) << c.message;
    EXPECT_EQ(0, st.v(1));
    EXPECT_EQ(5, st.vv(1));
    EXPECT_EQ(0, st.result_counter);
  }
  // Both bad list words are reported.
  minimise_state st;
  st.build({"A"}, {{1}});
  st.answers({"N", "A V1 B"});
  EXPECT_EQ(0, minimise_command(st, " V1"));
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: syntax error A\nError: syntax error B")) << st.script.cmd;
}

TEST(Minimise, RowsPresentButNoneSelected) {
  minimise_state st;
  st.build({"A"}, {{1}, {2}});
  st.narrow_to(1, 7);
  st.answers({"N", "V1"});
  EXPECT_EQ(0, minimise_command(st, " (V1-A)POW2"));
  EXPECT_EQ(ERR_NO_DATA_ROWS + 1, st.error_flag);
  EXPECT_NE(std::string::npos, st.script.cmd.find("Error: no data rows  - every row is narrowed out"));
  EXPECT_EQ(std::string::npos, st.script.cmd.find("Performing"));
}

TEST(Minimise, PredictedValuesOnlyInSelectedRows) {
  minimise_state st;
  st.build({"X", "Y", "FIT"}, {{1, 1012}, {2, 1022}, {3, 1032}, {4, 999}});
  st.sheet.cell(3, 0) = 0;  // narrowed out: neither fitted nor predicted
  st.sheet.cell(3, 3) = 7;
  st.answers({"Y FIT", "V1 V2"});
  ASSERT_EQ(1, minimise_command(st, " V1+V2*X"));
  EXPECT_NEAR(1002, st.v(1), 1e-2);
  EXPECT_NEAR(10, st.v(2), 1e-3);
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(1012 + 10 * r, st.sheet.cell(r, 3), 1e-2) << r;
  EXPECT_EQ(7, st.sheet.cell(3, 3));
  // Widened before the report; the note at its end.
  EXPECT_EQ("\nWidth of C3 widened to", st.script.out.substr(0, 23));
  const std::string tail = "\nPredicted values entered into C3 (FIT)\n";
  EXPECT_EQ(tail, st.script.out.substr(st.script.out.size() - tail.size()));
}

TEST(Minimise, NoneWithPredictedColumnStoresTheFunction) {
  minimise_state st;
  st.build({"X", "P"}, {{1, 0}, {2, 0}, {6, 0}});
  st.answers({"none P", "V1"});
  // Minimised at V1 = 3, where the function is (X - 3)^2 in each row.
  ASSERT_EQ(1, minimise_command(st, " (X-V1)POW2"));
  ASSERT_NEAR(3, st.v(1), 1e-3);
  const float want[] = {4, 1, 9};
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(want[r], st.sheet.cell(r, 2), 1e-2) << r;
  EXPECT_NE(std::string::npos, st.script.out.find("\nPredicted values entered into C2 (P)\n"));
}

TEST(Minimise, FailuresOnceTheSearchStartedPrintAndRecordNothing) {
  struct {
    const char* function;
    const char* message;
  } cases[] = {
      // Infinite at the start: at once, before any iteration.
      {" 1/V1", "Performing iteration - please wait...\nError: mathematical error in routine POWELL"},
      // No minimum along V1.
      {" V1", "Error: mathematical error in numerical routines. Underflow in MNBRAK"},
      // Finite at the start, not a number anywhere else: no iteration ever
      // improves on it.
      {" 0/(V1=0)", "199 iterations completed\nError: mathematical error in routine POWELL"},
      // A maths error in the function is reported once, not once a row.
      {" -EXP(V1*X)", "Performing iteration - please wait...\nError: mathematical error in exp"},
  };
  for (const auto& c : cases) {
    minimise_state st;
    st.build({"X"}, {{1000}, {2000}, {3000}});
    st.vv(1) = 5;
    st.result_counter = 1;
    st.answers({"N", "V1"});
    EXPECT_EQ(0, minimise_command(st, c.function)) << c.function;
    const std::string& cmd = st.script.cmd;
    ASSERT_GE(cmd.size(), strlen(c.message)) << cmd;
    EXPECT_EQ(c.message, cmd.substr(cmd.size() - strlen(c.message))) << cmd;
    EXPECT_EQ(ERR_MATH + 1, st.error_flag);
    EXPECT_EQ("", st.script.out) << c.function;
    EXPECT_EQ(1, st.result_counter);
    EXPECT_EQ(0, st.vv(2));
  }
}

TEST(Minimise, CtrlCStopsAfterTheCurrentIteration) {
  minimise_state st;
  st.v(1) = -1.2f;
  st.v(2) = 1;
  static int polls;
  polls = 0;
  st.interrupt_check = [](quorbian_state& s) {
    if (++polls == 2) s.interrupt_pending = 1;
  };
  st.answers({"N", "V1 V2"});
  EXPECT_EQ(0, minimise_command(st, " (1-V1)POW2+100*(V2-V1POW2)POW2"));
  const std::string tail = "1 iteration completed\n2 iterations completed\n\nFunction aborted\n";
  ASSERT_GE(st.script.cmd.size(), tail.size());
  EXPECT_EQ(tail, st.script.cmd.substr(st.script.cmd.size() - tail.size()));
  EXPECT_EQ(2, polls);
  EXPECT_EQ("", st.script.out);
  EXPECT_EQ(0, st.result_counter);
  // The variables stay where the search had got to: on the way to (1, 1).
  EXPECT_NE(-1.2f, st.v(1));
  EXPECT_LT(std::hypot(st.v(1) - 1, st.v(2) - 1), std::hypot(-2.2, 0));
}

TEST(Minimise, LongFunctionPrintedWhole) {
  minimise_state st;
  st.build({"X", "Y"}, {{1, 5}, {2, 8}, {3, 11}});
  std::string function = "V1+V2*X";
  while (function.size() < 225) function += "+0*X";
  st.answers({"Y", "V1 V2"});
  ASSERT_EQ(1, minimise_command(st, " " + function));
  const std::string head = "\nSigma: ((" + function + ") - C2)POW2\n";
  ASSERT_GT(head.size(), print_limit);
  EXPECT_EQ(head, st.report_head());
  EXPECT_NEAR(3, st.v(2), 1e-3);
}

TEST(Minimise, WithoutMemory) {
  // Each allocation the command makes fails in turn: every run ends with
  // error 9 and prints and records nothing, until one completes.
  for (long nth = 1;; ++nth) {
    minimise_state st;
    st.build({"X", "Y"}, {{1, 5}, {2, 8}, {3, 11}});
    st.answers({"Y", "V1 V2"});
    container_fail_allocation(nth);
    const int done = minimise_command(st, " V1+V2*X");
    container_fail_allocation(0);
    if (done) {
      EXPECT_GT(nth, 4);
      EXPECT_NEAR(3, st.v(2), 1e-3);
      break;
    }
    EXPECT_EQ(ERR_HEAP + 1, st.error_flag) << nth;
    EXPECT_NE(std::string::npos, st.script.cmd.find("Error: out of heap memory")) << nth;
    EXPECT_EQ("", st.script.out) << nth;
    EXPECT_EQ(0, st.result_counter);
    ASSERT_LT(nth, 1000);
  }
}

}  // namespace
