#include "plot/prompts.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Prompts, ThreeSignificantDigits) {
  struct {
    double v;
    const char* want;
  } cases[] = {
      {0.25, "0.250"}, {150, "150"},   {1234, "1234"}, {-0.5, "-0.500"}, {0, "0.00"},
      {1e-6, "0.00"},  {2e-5, "0.0000200"}, {9.99, "10.0"},  {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, three_digits(c.v)) << c.v;
}

TEST(Prompts, NumbersSeparatedByCommas) {
  struct {
    const char* text;
    const char* kinds;
    int want;
    double first, last;  // the first and last values read
  } cases[] = {
      {"1,2,3", "fff", 3, 1, 3},        {" 1 , 2 , 3 ", "fff", 3, 1, 3}, {"1,2", "ddf", 2, 1, 2},
      {"1,2,-0.5", "ddf", 3, 1, -0.5},  {"1;2", "dd", 1, 1, 1},         {"abc", "d", 0, 0, 0},
      {"4x", "d", 1, 4, 4},             {"1,", "dd", 1, 1, 1},          {"", "f", 0, 0, 0},
      {"1,99999999999", "dd", -1, 0, 0}, {"2147483647", "d", 1, 2147483647, 2147483647},
  };
  for (const auto& c : cases) {
    double v[3] = {};
    EXPECT_EQ(c.want, scan_numbers(c.text, c.kinds, v)) << c.text;
    if (c.want > 0) {
      EXPECT_EQ(c.first, v[0]) << c.text;
      EXPECT_EQ(c.last, v[c.want - 1]) << c.text;
    }
  }
  double v[1];
  ASSERT_EQ(1, scan_numbers("1e39", "f", v));  // beyond single precision: infinite
  EXPECT_TRUE(std::isinf(v[0]));
}

TEST(Prompts, AnswersWithinTheirBounds) {
  int value = 3;
  for (const char* bad : {"0", "6", "-1", "abc", "", "99999999999"}) EXPECT_FALSE(read_integer_answer(bad, 1, 5, value)) << bad;
  EXPECT_EQ(3, value);
  EXPECT_TRUE(read_integer_answer("5", 1, 5, value));
  EXPECT_EQ(5, value);

  // XY pairs with 4 columns.
  xy_pair p;
  EXPECT_TRUE(read_pair_answer("1,2", 4, p));
  EXPECT_EQ((xy_pair{0, 1, -1}), p);
  EXPECT_TRUE(read_pair_answer("1,2,-3", 4, p));
  EXPECT_EQ((xy_pair{0, 1, -3}), p);
  EXPECT_TRUE(read_pair_answer("4,3,0", 4, p));
  EXPECT_EQ((xy_pair{3, 2, 0}), p);
  for (const char* bad : {"1,5", "1,2,0.5", "0,1", "1", "1,2,inf", "1,2,5", "2147483648,1"})
    EXPECT_FALSE(read_pair_answer(bad, 4, p)) << bad;

  // Floating title positions: the bounds typed are within them.
  floating_title f{0.25f, 0.5f, 90, "t"};
  EXPECT_EQ("0.250,0.500,90", position_default(f));
  EXPECT_TRUE(read_position_answer("-0.1,0.7", f));
  EXPECT_EQ((floating_title{-0.1f, 0.7f, 0, "t"}), f);
  EXPECT_TRUE(read_position_answer("1.1,-0.1,-270", f));
  EXPECT_EQ(-270, f.rotation);
  for (const char* bad : {"1.2,0", "0,0.8", "0", "nan,0", "0,0,40000"}) EXPECT_FALSE(read_position_answer(bad, f)) << bad;
  EXPECT_EQ((floating_title{1.1f, -0.1f, -270, "t"}), f);
}

TEST(Prompts, AxisAnswers) {
  axis_values a{0.1234567f, 12.345678f, 0.7654321f};
  EXPECT_EQ("0.123,12.3,0.765", axis_default(a));
  EXPECT_TRUE(read_axis_answer("0.123,12.3,0.765", 600, a));  // the default shown: exactly as it was
  EXPECT_EQ(0.1234567f, a.min);
  EXPECT_EQ(12.345678f, a.max);
  for (const char* bad : {"5,5,1", "5,4,1", "0,10,0", "0,10,-1", "0,inf,1", "nan,1,1", "0,10", "x",
                          "-3e38,3e38,1e37", "0,10000,1", "0,1e-38,1e-39"})
    EXPECT_FALSE(read_axis_answer(bad, 600, a)) << bad;
  EXPECT_EQ(0.7654321f, a.inc);
  EXPECT_TRUE(read_axis_answer(" -1 , 1 , 0.002 ", 600, a));  // 1000 steps
  EXPECT_EQ(-1, a.min);
  EXPECT_EQ(0.002f, a.inc);
}
