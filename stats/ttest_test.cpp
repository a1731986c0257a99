/*
 * Tests ttest_command through the stats_state harness: each case builds a worksheet, queues the
 * answers its prompts will read, runs the command, and checks the return value, the prompts and
 * errors in script.cmd, the report in script.out and the figures recorded as results. It covers
 * the paired and unpaired forms, prompted columns, narrowed rows, each error report, values near
 * the largest float, and reference figures for the trial data set. Every failing case must leave
 * script.out empty and error_flag set.
 */
#include "stats/ttest.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stats/inference_test_util.h"

namespace {

TEST(Ttest, PairedExample) {
  stats_state st;
  st.build({"A", "B"}, {{1, 2}, {2, 4}, {3, 5}, {4, 6}});
  // P is a leading part of PAIRED and no column is labelled P, so the test is paired; the
  // differences B - A are 1, 2, 2, 2, with mean 1.75, sd 0.5 and se 0.5 / 2 = 0.25, so t = 7 on 3
  // degrees of freedom.
  EXPECT_EQ(1, ttest_command(st, " P C1 C2"));
  EXPECT_EQ(
      "\nComparing C1 (A) and C2 (B)\n"
      "Paired t test, 3 degrees of freedom: t = 7.000\nTwo-tailed p = 0.0060\n"
      "Mean difference 1.750\n",
      st.script.out);
  // p, t, mean difference; nothing more without confidence limits.
  EXPECT_EQ(3, st.result_counter);
  // results(3) gives the three recorded figures in the order they were recorded, so p comes first.
  EXPECT_NEAR(0.005986, st.results(3)[0], 1e-5);  // scipy ttest_rel
  EXPECT_FLOAT_EQ(7.0f, st.results(3)[1]);
  EXPECT_FLOAT_EQ(1.75f, st.results(3)[2]);
}

TEST(Ttest, PairedLimitsAndPromptedColumns) {
  stats_state st;
  st.build({"A", "B"}, {{1, 2}, {2, 4}, {3, 5}, {4, 6}});
  // A confidence percent makes the command also print and record limits for the mean difference.
  st.confidence_percent = 95;
  // With no columns after the keyword the command prompts, and the two answers are read as C1 and
  // the column labelled B.
  st.answers({"c 1", " B "});  // blanks anywhere are dropped
  EXPECT_EQ(1, ttest_command(st, " paired\n"));
  EXPECT_EQ("Enter two columns to compare (one on each line):\n", st.script.cmd);
  // t(0.05, 3) = 3.182: 1.75 -+ 3.182 * 0.25.
  EXPECT_NE(std::string::npos, st.script.out.find("95.0% confidence limits for mean difference:  0.95 and  2.55\n"));
  ASSERT_EQ(6, st.result_counter);  // p, t, md, upper, lower, L
  std::vector<float> vv = st.results(6);
  // The upper limit is recorded before the lower: 1.75 + 0.7955 = 2.5455 and 1.75 - 0.7955 =
  // 0.9545.
  EXPECT_NEAR(2.5455, vv[3], 1e-3);
  EXPECT_NEAR(0.9545, vv[4], 1e-3);
  EXPECT_FLOAT_EQ(95.0f, vv[5]);
}

TEST(Ttest, UnpairedExample) {
  stats_state st;
  st.build({"X"}, {{1}, {2}, {3}, {4}, {5}, {6}});
  // The label X also names C1. C1<4 selects rows 1 to 3 (mean 2) and X>3 selects rows 4 to 6 (mean
  // 5); each group has variance 1, so se = sqrt(1/3 + 1/3) = 0.8165 and t = -3 / 0.8165 = -3.674
  // on 3 + 3 - 2 = 4 degrees of freedom.
  st.answers({"c1<4", "X>3"});
  EXPECT_EQ(1, ttest_command(st, " C1"));
  // Each group condition is asked for on its own prompt line.
  EXPECT_EQ("Enter condition for first group:  \nEnter condition for second group:  ", st.script.cmd);
  EXPECT_EQ(
      "\nStudying C1 (X)\n"
      "Mean  2.00 if C1<4\n"
      "Mean  5.00 if X>3\n"
      "Unpaired t test, 4 degrees of freedom: t = -3.674\n"
      "Two-tailed p = 0.0213 (Assumes equal variances)\n"
      "Mean difference -3.000\n"
      "Comparison of means, standardised normal deviate: d = -3.674\n"
      "Two-tailed p = 0.0002 (Does not assume equal variances)\n",
      st.script.out);
  // m2, m1, p, t, md, two empty limit slots, p', z.
  ASSERT_EQ(9, st.result_counter);
  std::vector<float> vv = st.results(9);
  EXPECT_FLOAT_EQ(5, vv[0]);
  EXPECT_FLOAT_EQ(2, vv[1]);
  EXPECT_NEAR(0.021312, vv[2], 1e-5);  // scipy ttest_ind
  EXPECT_NEAR(-3.674235, vv[3], 1e-5);
  EXPECT_FLOAT_EQ(-3, vv[4]);
  // Without a confidence percent, the two limit slots are still recorded, as 0, so p' and z keep
  // positions 8 and 9.
  EXPECT_EQ(0, vv[5]);
  EXPECT_EQ(0, vv[6]);
  EXPECT_NEAR(0.000239, vv[7], 2e-6);  // 2 * Phi(-3.674)
  EXPECT_NEAR(-3.674235, vv[8], 1e-5);
}

TEST(Ttest, ColumnLabelledPIsUnpaired) {
  stats_state st;
  st.build({"P"}, {{1}, {2}, {3}, {4}, {5}, {6}});
  st.answers({"P<4", "P>3"});
  // Because P names a column here, it is not taken as the paired keyword.
  EXPECT_EQ(1, ttest_command(st, " P"));
  EXPECT_NE(std::string::npos, st.script.out.find("Studying C1 (P)"));
}

TEST(Ttest, NarrowedRowsAreNeverUsed) {
  stats_state st;
  // The last row would change every figure, but it is narrowed out.
  st.build({"A", "B"}, {{1, 2}, {2, 4}, {3, 5}, {4, 6}, {0, 100}});
  // Column 0 holds the row flags, and 0 leaves row 5 out.
  st.sheet.cell(4, 0) = 0;
  EXPECT_EQ(1, ttest_command(st, " P C1 C2"));
  EXPECT_NE(std::string::npos, st.script.out.find("3 degrees of freedom: t = 7.000"));

  st.script.out.clear();
  // Only rows 1 and 2 meet C1<=2, with B values 2 and 4, giving mean 3; counting row 5 as well
  // would give 106 / 3.
  st.answers({"C1>0", "C1<=2"});  // the narrowed row meets the second condition
  EXPECT_EQ(1, ttest_command(st, " B"));
  EXPECT_NE(std::string::npos, st.script.out.find("Mean  3.00 if C1<=2"));
}

// Each case must fail with return 0, put its message in script.cmd, set error_flag and print
// nothing. The float case checks that near-equal single-precision sums still count as "do not
// vary".
TEST(Ttest, Errors) {
  struct {
    const char* args;
    std::vector<std::vector<float>> rows;
    std::vector<const char*> answers;
    const char* message;
  } cases[] = {
      {" P C1 C2", {}, {}, "Error: no data rows "},
      {" P C1 C9", {{1, 2}, {2, 3}}, {}, "Error: not a column C9"},
      {" P V1 C2", {{1, 2}, {2, 3}}, {}, "Error: not a column V1"},
      {" C7", {{1, 2}, {2, 3}}, {}, "Error: not a column C7"},
      {"", {{1, 2}, {2, 3}}, {"C3"}, "Error: not a column C3"},
      {" C1", {{1, 2}, {2, 3}}, {"C1 >", "C1<3"}, "Error: syntax error "},
      {" P C1 C2", {{1, 2}}, {}, "Error: no data rows  - the paired test needs at least two rows"},
      {" P C1 C2", {{1, 2}, {5, 6}, {7, 8}}, {}, "Error: bad value  - the differences do not vary"},
      {" P C1 C1", {{1, 2}, {5, 6}, {7, 8}}, {}, "Error: bad value  - the differences do not vary"},
      {" C1", {{1, 0}, {2, 0}, {3, 0}}, {"C1<2", "C1>=2"},
       "Error: no data rows  - the first group needs at least two rows"},
      {" C1", {{1, 0}, {2, 0}, {3, 0}}, {"C1>0", "C1>5"},
       "Error: no data rows  - the second group needs at least two rows"},
      {" C1", {{1, 1}, {1, 1}, {2, 2}, {2, 2}}, {"C2=1", "C2=2"},
       "Error: bad value  - the values do not vary within the groups"},
      // Fractions that single-precision sums do not cancel exactly are
      // still seen to be equal.
      {" C1", {{0.1f, 1}, {0.1f, 1}, {0.1f, 1}, {0.7f, 2}, {0.7f, 2}}, {"C2=1", "C2=2"},
       "Error: bad value  - the values do not vary within the groups"},
      {" P C1 C2", {{1, 2}, {std::nanf(""), 3}, {3, 5}}, {},
       "Error: bad value  - a difference is not a number"},
      {" C1", {{1, 1}, {std::nanf(""), 1}, {1, 2}, {2, 2}}, {"C2=1", "C2=2"},
       "Error: bad value  - a value of the groups is not a number"},
  };
  // A fresh state for each case keeps one case's error_flag and queued answers from reaching the
  // next.
  for (auto& c : cases) {
    stats_state st;
    st.build({"A", "B"}, c.rows);
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(0, ttest_command(st, c.args)) << c.args;
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.message)) << c.args << "\n" << st.script.cmd;
    EXPECT_NE(0, st.error_flag);
    EXPECT_EQ("", st.script.out) << c.args;
  }
}

// Values near the largest single-precision number have squares far beyond
// it; in double they are figures like any others.
TEST(Ttest, ValuesNearTheLargestFloat) {
  stats_state st;
  // In double, the differences are about 3e38, -3e38 and 3e38: the mean is 1e38, the sd is
  // sqrt(12) * 1e38 and the se is 2e38, so t = 0.5 on 2 degrees of freedom.
  st.build({"A", "B"}, {{1, 3e38f}, {2, -3e38f}, {3, 3e38f}});
  EXPECT_EQ(1, ttest_command(st, " P C1 C2"));
  EXPECT_NE(std::string::npos, st.script.out.find("t = 0.500\nTwo-tailed p = 0.6667\n")) << st.script.out;


  stats_state groups;
  // Group 1 {3e38, -3e38} has mean 0 and a huge variance against group 2 {1, 2}, so t rounds to
  // -0.000 and p to 1.
  groups.build({"A", "B"}, {{3e38f, 1}, {-3e38f, 1}, {1, 2}, {2, 2}});
  groups.answers({"C2=1", "C2=2"});
  EXPECT_EQ(1, ttest_command(groups, " C1"));
  EXPECT_NE(std::string::npos, groups.script.out.find("t = -0.000\nTwo-tailed p = 1.0000 ")) << groups.script.out;
}

// The blood-pressure trial against reference figures computed once with
// scipy 1.10 by inference_reference.py (stats.ttest_rel, stats.ttest_ind with equal_var=True,
// stats.t.ppf(0.975, df) for the limits; the normal deviate is Welch's
// statistic with stats.norm.sf for its p and 1.959964 for its limits),
// written with the command's formats.
TEST(Ttest, TrialReferenceFigures) {
  stats_state st;
  st.load(trial_data_path);
  // The paired, narrowed and unpaired figures below all assume these 40 rows.
  ASSERT_EQ(40, st.sheet.row_count);
  st.confidence_percent = 95;

  EXPECT_EQ(1, ttest_command(st, " P BEFORE AFTER"));
  EXPECT_EQ(
      "\nComparing C5 (BEFORE) and C6 (AFTER)\n"
      "Paired t test, 39 degrees of freedom: t = -5.395\nTwo-tailed p = 0.0000\n"
      "Mean difference -8.625\n"
      "95.0% confidence limits for mean difference: -11.86 and -5.39\n",
      st.script.out);
  // Only p is checked numerically here, because the printed 0.0000 hides it.
  EXPECT_NEAR(3.58e-6, st.results(1)[0], 0.01e-6);  // p = 0.00000358

  st.script.out.clear();
  st.narrow_to(1, 2);  // the control group alone
  EXPECT_EQ(1, ttest_command(st, " P BEFORE AFTER"));
  EXPECT_EQ(
      "\nComparing C5 (BEFORE) and C6 (AFTER)\n"
      "Paired t test, 19 degrees of freedom: t = -0.948\nTwo-tailed p = 0.3551\n"
      "Mean difference -1.700\n"
      "95.0% confidence limits for mean difference: -5.45 and  2.05\n",
      st.script.out);

  st.script.out.clear();
  st.narrow_to(1, 1);
  EXPECT_EQ(1, ttest_command(st, " P BEFORE AFTER"));
  EXPECT_NE(std::string::npos,
            st.script.out.find("t = -10.416\nTwo-tailed p = 0.0000\nMean difference -15.550\n"
                               "95.0% confidence limits for mean difference: -18.67 and -12.43\n"));

  st.script.out.clear();
  // Setting every row flag back to 1 undoes the narrowing, so the unpaired test groups all 40 rows
  // by GROUP: 20 + 20 - 2 = 38 degrees of freedom.
  for (int r = 0; r < st.sheet.row_count; ++r) st.sheet.cell(r, 0) = 1;
  st.answers({"GROUP=1", "GROUP=2"});
  EXPECT_EQ(1, ttest_command(st, " AFTER"));
  EXPECT_EQ(
      "\nStudying C6 (AFTER)\n"
      "Mean 138.85 if GROUP=1\n"
      "Mean 151.80 if GROUP=2\n"
      "Unpaired t test, 38 degrees of freedom: t = -3.516\n"
      "Two-tailed p = 0.0012 (Assumes equal variances)\n"
      "Mean difference -12.950\n"
      "95.0% confidence limits for mean difference: -20.41 and -5.49\n"
      "Comparison of means, standardised normal deviate: d = -3.516\n"
      "Two-tailed p = 0.0004 (Does not assume equal variances)\n"
      "95.0% confidence limits for mean difference: -20.17 and -5.73\n",
      st.script.out);
  // With limits, 11 figures are recorded; p stays at index 2 and p' at index 7, as in the unpaired
  // layout without limits.
  std::vector<float> vv = st.results(11);
  EXPECT_NEAR(0.00115031, vv[2], 1e-7);
  // The command's normal distribution is a rational approximation good to
  // about 1e-5: 0.00044035 here, the same printed figure.
  EXPECT_NEAR(0.00043742, vv[7], 1e-5);
}

}  // namespace
