// A million generated rows: the commands print what the formulas give when
// worked out without drift (large_sample.h), to every printed digit. Single
// precision loses the third or fourth digit here: Basics printed variance
// 99.8460 for 99.9007, the paired t 200.464 for 200.333.
#include <gtest/gtest.h>

#include "stats/anova.h"
#include "stats/basics.h"
#include "stats/inference_test_util.h"
#include "stats/large_sample.h"
#include "stats/ttest.h"

namespace {

class LargeSample : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    st = new stats_state;
    ASSERT_TRUE(make_large_sample(st->sheet, 1000000));
    st->confidence_percent = 95;
  }
  static void TearDownTestSuite() { delete st; }
  void SetUp() override {
    st->script.out.clear();
    st->script.cmd.clear();
  }
  static stats_state* st;
};
stats_state* LargeSample::st = nullptr;

TEST_F(LargeSample, Basics) {
  EXPECT_EQ(1, basics_command(*st, " X\n"));
  EXPECT_EQ(expected_basics(st->sheet, 95), st->script.out);
  EXPECT_EQ("", st->script.cmd);
}

TEST_F(LargeSample, PairedTest) {
  EXPECT_EQ(1, ttest_command(*st, " P X Y\n"));
  EXPECT_EQ(expected_paired(st->sheet, 95), st->script.out);
}

TEST_F(LargeSample, UnpairedTest) {
  st->answers({"G = 1", "G = 2"});
  EXPECT_EQ(1, ttest_command(*st, " X\n"));
  EXPECT_EQ(expected_unpaired(st->sheet, 1, 2, 95), st->script.out);
}

TEST_F(LargeSample, Anova) {
  st->answers({"3", "G = 1", "G = 2", "G = 3"});
  EXPECT_EQ(1, anova_command(*st, " X\n"));
  EXPECT_EQ(expected_anova(st->sheet), st->script.out);
}

TEST_F(LargeSample, KruskalWallis) {
  st->answers({"3", "G = 1", "G = 2", "G = 3"});
  EXPECT_EQ(1, anova_command(*st, " N X\n"));
  EXPECT_EQ(expected_kruskal(st->sheet), st->script.out);
}

}  // namespace
