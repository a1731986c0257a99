#include "stats/kendall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "stats/inference_test_util.h"

namespace {

// Reference figures from scipy 1.10, computed once by nonparam_reference.py:
// S = tau-b * sqrt((n0 - n1)(n0 - n2)) from stats.kendalltau, the variance
// of S corrected for ties as (S / z)^2 with z from its asymptotic p value
// (the same variance as the textbook formula), and P and Q from S and the
// number of untied pairs. The one-tailed p comes from the normal
// approximation of the probability library, good to about 1.2e-5, so it is
// compared within that.
constexpr double p_error = 1.2e-5;

TEST(Kendall, TrialReferenceFigures) {
  stats_state st;
  st.load(trial_data_path);
  EXPECT_EQ(1, kendall_command(st, " BEFORE AFTER"));
  EXPECT_EQ(
      "\nRank correlation of C5 (BEFORE) with C6 (AFTER)\n"
      "Kendall's S = P - Q = 553 - 192 = 361\n"
      "Kendall's tau (correlation coefficient) = 0.463\n"
      "Variance of S = 7322.8, corrected normal deviate of S = 4.207\n"
      "One-tailed p = 0.0000\n",
      st.script.out);
  ASSERT_EQ(7, st.result_counter);
  const std::vector<float> want = {553, 192, 361, 0.462820513f, 1.2943494e-05f, 4.206924f, 7322.773819f};
  const std::vector<float> got = st.results(7);
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(want[i], got[i], i == 4 ? p_error : std::fabs(want[i]) * 1e-6) << "VV" << i + 1;

  st.script.out.clear();
  EXPECT_EQ(1, kendall_command(st, " AGE WEIGHT"));
  EXPECT_NE(std::string::npos,
            st.script.out.find("Kendall's S = P - Q = 336 - 428 = -92\n"
                               "Kendall's tau (correlation coefficient) = -0.118\n"
                               "Variance of S = 7349.3, corrected normal deviate of S = 1.061\n"
                               "One-tailed p = 0.1442\n"))
      << st.script.out;
}

// Two yes/no columns: x = row % 2, y = 1 in the first half. From 622 rows
// on, 9n(n - 1)(n - 2) no longer fits 32 bits; the variance must still be
// the formula's (scipy: 15064334.687601 and 26826895.937583).
TEST(Kendall, VarianceOfManyTiedRowsIsTheFormulas) {
  struct {
    int n;
    const char* line;
  } cases[] = {
      {622, "Kendall's S = P - Q = 24025 - 24336 = -311\n"
            "Kendall's tau (correlation coefficient) = -0.002\n"
            "Variance of S = 15064334.7, corrected normal deviate of S = 0.080\n"},
      {754, "Kendall's S = P - Q = 35344 - 35721 = -377\n"
            "Kendall's tau (correlation coefficient) = -0.001\n"
            "Variance of S = 26826895.9, corrected normal deviate of S = 0.073\n"},
  };
  for (auto& c : cases) {
    stats_state st;
    std::vector<std::vector<float>> rows;
    for (int r = 0; r < c.n; ++r) rows.push_back({float(r % 2), r < c.n / 2 ? 1.0f : 0.0f});
    st.build({"X", "Y"}, rows);
    EXPECT_EQ(1, kendall_command(st, " X Y"));
    EXPECT_NE(std::string::npos, st.script.out.find(c.line)) << st.script.out;
  }
}

TEST(Kendall, SmallCases) {
  struct {
    const char* what;
    std::vector<std::vector<float>> rows;
    const char* report;  // the lines after the heading
  } cases[] = {
      {"identical untied columns: Q = 0, S = P = n(n - 1)/2",
       {{3, 3}, {1, 1}, {6, 6}, {2, 2}, {5, 5}, {4, 4}},
       "Kendall's S = P - Q = 15 - 0 = 15\n"
       "Kendall's tau (correlation coefficient) = 1.000\n"
       "Variance of S =  28.3, corrected normal deviate of S = 2.630\n"
       "One-tailed p = 0.0043\n"},
      {"S = 0: z = -1/sqrt(V), p that of |z|",
       {{1, 2}, {2, 4}, {3, 1}, {4, 3}},
       "Kendall's S = P - Q = 3 - 3 = 0\n"
       "Kendall's tau (correlation coefficient) = 0.000\n"
       "Variance of S =   8.7, corrected normal deviate of S = -0.340\n"},
      // The pairs tied in x (1-2, 3-4) count in neither P nor Q, and tau
      // keeps the denominator of all 6 pairs.
      {"pairs tied in x but not in y",
       {{1, 1}, {1, 2}, {2, 3}, {2, 4}},
       "Kendall's S = P - Q = 4 - 0 = 4\n"
       "Kendall's tau (correlation coefficient) = 0.667\n"},
      {"two rows", {{1, 2}, {2, 1}}, "Kendall's S = P - Q = 0 - 1 = -1\n"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build({"X", "Y"}, c.rows);
    EXPECT_EQ(1, kendall_command(st, " C1 C2")) << c.what;
    EXPECT_NE(std::string::npos, st.script.out.find(c.report)) << c.what << "\n" << st.script.out;
  }
  // With S = 0, p is that of |z| = 0.339683: 0.367048 (scipy's norm.cdf).
  stats_state st;
  st.build({"X", "Y"}, cases[1].rows);
  EXPECT_EQ(1, kendall_command(st, " C1 C2"));
  EXPECT_NEAR(0.367048, st.results(5)[4], p_error);
}

TEST(Kendall, TieGroups) {
  // Three equal values make one group of three (not three groups), in the
  // order of their first rows, with the value of that row.
  const std::vector<float> x = {5, 1, 5, 2, 5, 2}, y = {1, 2, 3, 4, 5, 6};
  const kendall_pairs pairs = count_kendall_pairs(x, y);
  EXPECT_EQ((std::vector<tie_group>{{5, 3}, {2, 2}}), pairs.x_ties);
  EXPECT_TRUE(pairs.y_ties.empty());
}

// The pair loop as written first: every pair of rows compared, each tied
// value looked up in its column's list; a group is made by its first row,
// which then counts each further partner once.
kendall_pairs pairs_one_by_one(const std::vector<float>& x, const std::vector<float>& y) {
  kendall_pairs out;
  const std::vector<float>* column[2] = {&x, &y};
  std::vector<tie_group>* list[2] = {&out.x_ties, &out.y_ties};
  for (size_t i = 0; i < x.size(); ++i) {
    bool new_group[2] = {false, false};
    for (size_t j = i + 1; j < x.size(); ++j) {
      bool tied = false;
      for (int c = 0; c < 2; ++c) {
        const float v = (*column[c])[i];
        if (v != (*column[c])[j]) continue;
        tied = true;
        auto found = std::find_if(list[c]->begin(), list[c]->end(), [&](const tie_group& g) { return g.value == v; });
        if (found == list[c]->end()) {
          list[c]->push_back({v, 2});
          new_group[c] = true;
        } else if (new_group[c]) {
          ++found->count;
        }
      }
      if (tied) continue;
      if ((x[i] < x[j] && y[i] < y[j]) || (x[i] > x[j] && y[i] > y[j]))
        ++out.concordant;
      else
        ++out.discordant;
    }
  }
  return out;
}

TEST(Kendall, CountingAgreesWithThePairLoop) {
  std::mt19937 random(20240601);
  // Distinct values per column: heavy ties, a few, hardly any.
  const int levels[][2] = {{2, 3}, {5, 40}, {12, 12}, {100000, 100000}, {1, 7}};
  for (auto& l : levels) {
    std::uniform_int_distribution<int> xs(0, l[0] - 1), ys(0, l[1] - 1);
    std::vector<float> x, y;
    for (int i = 0; i < 1500; ++i) {
      x.push_back(float(xs(random)) - 1);  // -1, 0, ...
      y.push_back(float(ys(random)) * 0.5f);
    }
    const kendall_pairs want = pairs_one_by_one(x, y), got = count_kendall_pairs(x, y);
    EXPECT_EQ(want.concordant, got.concordant) << l[0] << " " << l[1];
    EXPECT_EQ(want.discordant, got.discordant) << l[0] << " " << l[1];
    EXPECT_EQ(want.x_ties, got.x_ties) << l[0] << " " << l[1];
    EXPECT_EQ(want.y_ties, got.y_ties) << l[0] << " " << l[1];
  }
}

TEST(Kendall, PromptsForColumnsAndRemovesBlanks) {
  stats_state st;
  st.build({"X", "Y"}, {{1, 1}, {2, 3}, {3, 2}});
  st.answers({"C 1\n", " c2 \n"});
  EXPECT_EQ(1, kendall_command(st, " X"));
  EXPECT_EQ("Enter two columns to compare (one on each line):\n", st.script.cmd);
  EXPECT_NE(std::string::npos, st.script.out.find("Rank correlation of C1 (X) with C2 (Y)\n"));
}

TEST(Kendall, DataItCannotUse) {
  struct {
    std::vector<std::vector<float>> rows;
    const char* args;
    const char* error;
  } cases[] = {
      {{{1, 2}}, " X Y", "Error: no data rows  - the rank correlation needs at least two rows"},
      {{{1, 2}, {1, 3}, {1, 1}}, " X Y", "Error: bad value  - C1 (X) does not vary"},
      {{{1, 2}, {2, 2}, {3, 2}}, " X Y", "Error: bad value  - C2 (Y) does not vary"},
      {{{1, 2}, {NAN, 3}, {3, 1}}, " X Y", "Error: bad value  - C1 (X) holds a value that is not a number"},
      {{{1, 2}, {2, 3}}, " X Z", "Error: not a column Z"},
      {{{1, 2}, {2, 3}}, " X V1", "Error: not a column V1"},
  };
  for (auto& c : cases) {
    stats_state st;
    st.build({"X", "Y"}, c.rows);
    EXPECT_EQ(0, kendall_command(st, c.args));
    EXPECT_NE(std::string::npos, st.script.cmd.find(c.error)) << st.script.cmd;
    EXPECT_EQ("", st.script.out);
    EXPECT_EQ(0, st.result_counter);
  }
  stats_state empty;
  EXPECT_EQ(0, kendall_command(empty, " C1 C2"));
  EXPECT_EQ(ERR_NO_DATA_ROWS + 1, empty.error_flag);
}

TEST(Kendall, RowsNarrowedOutAreNotUsed) {
  stats_state st;
  st.build({"X", "Y"}, {{1, 1}, {2, 2}, {3, 3}, {4, 0}});
  st.sheet.cell(3, 0) = 0;  // its flag cleared, as Narrow would
  EXPECT_EQ(1, kendall_command(st, " X Y"));
  EXPECT_NE(std::string::npos, st.script.out.find("S = P - Q = 3 - 0 = 3\n"));
}

}  // namespace
