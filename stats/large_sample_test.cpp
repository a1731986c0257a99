// A million generated rows: the commands print what the formulas give when
// worked out without drift (large_sample.h), to every printed digit.
#include <gtest/gtest.h>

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

}  // namespace
