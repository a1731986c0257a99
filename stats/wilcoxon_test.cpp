#include "stats/wilcoxon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stats/inference_test_util.h"

namespace {

// Reference figures from scipy 1.10, computed once by nonparam_reference.py:
// two groups by stats.mannwhitneyu (asymptotic, no continuity correction; T0
// = U + n0(n0 + 1)/2, rank sums also by stats.rankdata), the signed test by
// stats.wilcoxon (zero_method "wilcox", correction, approx; T+ and T- by
// rankdata); each variance as ((T - E) / z)^2 from the z of its p value. The
// one-tailed p comes from the normal approximation of the probability
// library, good to about 1.2e-5, so it is compared within that.
constexpr double p_error = 1.2e-5;

void expect_results(const stats_state& st, const std::vector<double>& want, size_t p_slot) {
  ASSERT_EQ(int(want.size()), st.result_counter);
  const std::vector<float> got = st.results(int(want.size()));
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(want[i], got[i], i == p_slot ? p_error : std::fabs(want[i]) * 1e-6) << "VV" << i + 1;
}

TEST(Wilcoxon, TwoGroupsReferenceFigures) {
  stats_state st;
  st.load(trial_data_path);
  st.answers({"GROUP=1\n", "group=2\n"});
  EXPECT_EQ(1, wilcoxon_command(st, " AFTER"));
  EXPECT_EQ("Enter condition for first group:   \nEnter condition for second group:   ", st.script.cmd);
  EXPECT_EQ(
      "\nWilcoxon's comparison of two groups using C6 (AFTER)\n"
      "Number   (%)     Sum of ranks   Expected   Group\n"
      "    20  (50.0%)  T0   297.5     410.0     GROUP=1\n"
      "    20  (50.0%)  T1   522.5     410.0     GROUP=2\n"
      "Variance:  1363.590     (Sum-expected)/sd:  -3.047\n"
      "One-tailed p = 0.0012\n",
      st.script.out);
  // n0, T0, E0, n1, T1, E1, p, z, V.
  expect_results(st, {20, 297.5, 410, 20, 522.5, 410, 0.0011573564, -3.046566, 1363.589744}, 6);
}

TEST(Wilcoxon, SignedReferenceFigures) {
  stats_state st;
  st.load(trial_data_path);
  ASSERT_EQ(1, st.sheet.insert_column(7));
  st.sheet.headers[7].label = "CHANGE";
  for (int r = 0; r < st.sheet.row_count; ++r) st.sheet.cell(r, 7) = st.sheet.cell(r, 6) - st.sheet.cell(r, 5);
  EXPECT_EQ(1, wilcoxon_command(st, " S CHANGE"));
  // One patient's change is 0: 39 of the 40 are ranked.
  EXPECT_EQ(
      "\nWilcoxon's signed rank sum test using C7 (CHANGE)\n"
      "n' = 39   T+ = 81.0   T- = 699.0\n"
      "Variance (corrected for ties) = 5127.1\n"
      "Standardised normal deviate with continuity correction = 4.308\n"
      "One-tailed p = 0.0000\n",
      st.script.out);
  // n', T+, T-, V, p, z.
  expect_results(st, {39, 81, 699, 5127.125, 8.2211792e-06, 4.308422}, 4);

  st.script.out.clear();
  st.narrow_to(1, 2);  // the control group
  EXPECT_EQ(1, wilcoxon_command(st, " sign C7"));
  EXPECT_NE(std::string::npos, st.script.out.find("n' = 19   T+ = 75.0   T- = 115.0\n"
                                                  "Variance (corrected for ties) = 614.2\n"
                                                  "Standardised normal deviate with continuity correction = 0.787\n"
                                                  "One-tailed p = 0.2157\n"))
      << st.script.out;
}

TEST(Wilcoxon, SmallCases) {
  struct {
    const char* what;
    std::vector<float> values;
    const char* args;
    std::vector<const char*> answers;
    const char* report;  // the lines after the heading
  } cases[] = {
      // Without ties V = n0 n1 (N + 1)/12 = 3 * 2 * 6 / 12.
      {"two groups without ties", {1, 4, 2, 5, 3}, " C1", {"C1<4\n", "C1>3\n"},
       "     3  (60.0%)  T0     6.0      9.0     C1<4\n"
       "     2  (40.0%)  T1     9.0      6.0     C1>3\n"
       "Variance:  3.000     (Sum-expected)/sd:  -1.732\n"},
      // Row 2 (value 2) meets both conditions: ranks 1, 2.5, 2.5, 4, 5.
      {"a row in both groups is ranked twice", {1, 2, 3, 4}, " C1", {"C1<=2\n", "C1>=2\n"},
       "     2  (40.0%)  T0     3.5      6.0     C1<=2\n"
       "     3  (60.0%)  T1    11.5      9.0     C1>=2\n"},
      // Without ties V = n'(n' + 1)(2n' + 1)/24 = 4 * 5 * 9 / 24; the zeros
      // are dropped, so n' counts 4 of the 6.
      {"signed: zeros dropped", {3, 0, -1, 4, 0, 2}, " s C1", {},
       "n' = 4   T+ =  9.0   T- =  1.0\n"
       "Variance (corrected for ties) =   7.5\n"
       "Standardised normal deviate with continuity correction = 1.278\n"},
      {"signed: prompts for the column", {1, -2, 3}, " S", {"c 1\n"},
       "n' = 3   T+ =  4.0   T- =  2.0\n"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build_column("X", c.values);
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(1, wilcoxon_command(st, c.args)) << c.what << "\n" << st.script.cmd;
    EXPECT_NE(std::string::npos, st.script.out.find(c.report)) << c.what << "\n" << st.script.out;
  }
}

TEST(Wilcoxon, SignedWordThatIsAColumnIsTheTwoGroupTest) {
  stats_state st;
  st.build_column("S", {1, 2, 3});
  st.answers({"S<2\n", "S>=2\n"});
  EXPECT_EQ(1, wilcoxon_command(st, " S"));
  EXPECT_NE(std::string::npos, st.script.out.find("Wilcoxon's comparison of two groups using C1 (S)\n"));
}

// At 30,000 items a rank sum is past what single precision holds to its
// unit: 1..30000, the first 15,000 rows against the rest.
TEST(Wilcoxon, RankSumsExactAtThirtyThousandRows) {
  stats_state st;
  std::vector<float> values;
  for (int r = 1; r <= 30000; ++r) values.push_back(float(r));
  st.build_column("X", values);
  st.answers({"X<=15000\n", "X>15000\n"});
  EXPECT_EQ(1, wilcoxon_command(st, " X"));
  EXPECT_NE(std::string::npos, st.script.out.find("T0  112507500.0     225007500.0     X<=15000\n")) << st.script.out;
  EXPECT_NE(std::string::npos, st.script.out.find("T1  337507500.0     225007500.0     X>15000\n"));
}

TEST(Wilcoxon, DataItCannotUse) {
  struct {
    std::vector<float> values;
    const char* args;
    std::vector<const char*> answers;
    const char* error;
  } cases[] = {
      {{0, 0, -0.0f}, " S X", {}, "Error: no data rows  - C1 holds no difference other than 0"},
      {{1, 2, 3}, " X", {"X>5\n", "X>0\n"}, "Error: no data rows  - the first group has no rows"},
      {{1, 2, 3}, " X", {"X>0\n", "X>5\n"}, "Error: no data rows  - the second group has no rows"},
      {{4, 4, 4}, " X", {"ROW=1\n", "ROW>1\n"}, "Error: bad value  - all values of the two groups are equal"},
      {{1, NAN, 3}, " X", {"ROW<3\n", "ROW>=3\n"}, "Error: bad value  - a value of C1 in the first group is not a number"},
      {{1, NAN, 3}, " S X", {}, "Error: bad value  - a value of C1 is not a number"},
      {{1, 2, 3}, " Y", {}, "Error: not a column Y"},
      {{1, 2, 3}, " X", {"X>\n", "X>0\n"}, "Error: syntax error"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build_column("X", c.values);
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(0, wilcoxon_command(st, c.args));
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.error)) << st.script.cmd;
    EXPECT_EQ("", st.script.out);
    EXPECT_EQ(0, st.result_counter);
  }
  stats_state empty;
  EXPECT_EQ(0, wilcoxon_command(empty, " S C1"));
  EXPECT_EQ(ERR_NO_DATA_ROWS + 1, empty.error_flag);
}

}  // namespace
