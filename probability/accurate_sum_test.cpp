#include "probability/accurate_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(CompensatedSum, KeepsWhatAPlainSumLoses) {
  // 1 is below half an ulp of 1e16: a plain sum drops it.
  compensated_sum s;
  for (double x : {1e16, 1.0, -1e16}) s += x;
  EXPECT_EQ(1.0, s.value());

  // Ten million terms of 0.1: the exact sum is n * v to one rounding, while a
  // plain running sum is off in the tenth digit.
  const double v = 0.1;
  const int n = 10000000;
  compensated_sum many;
  for (int i = 0; i < n; ++i) many += v;
  EXPECT_DOUBLE_EQ(n * v, many.value());
}

TEST(CompensatedSum, NonFiniteTermsShowInTheSum) {
  compensated_sum s;
  s += 1;
  s += std::numeric_limits<double>::infinity();
  s += 2;
  EXPECT_EQ(std::numeric_limits<double>::infinity(), s.value());
  s += std::nan("");
  EXPECT_TRUE(std::isnan(s.value()));
}

TEST(RunningMoments, SpreadOfValuesFarFromZero) {
  // Σx² − (Σx)²/n in double gives 0 or a multiple of 512 here.
  running_moments m;
  for (double x : {1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4}) m.add(x);
  EXPECT_EQ(4, m.count());
  EXPECT_EQ(1e9 + 2.5, m.mean());
  EXPECT_DOUBLE_EQ(5.0, m.squares());
  EXPECT_DOUBLE_EQ(5.0 / 3, m.variance());

  running_moments one;
  one.add(7);
  EXPECT_EQ(7, one.mean());
  EXPECT_EQ(0, one.squares());
  EXPECT_TRUE(std::isnan(one.variance()));
}

TEST(DecimalValue, TheDecimalAFloatStandsFor) {
  struct {
    float stored;
    double want;
  } cases[] = {
      {1000.1f, 1000.1},  // the float is 1000.0999755859375
      {0.1f, 0.1},
      {-2.5f, -2.5},
      {12345.678f, 12345.678},
      {0.0001234f, 0.0001234},
      {3e38f, double(3e38f)},         // a whole number already
      {1.0f / 3, double(1.0f / 3)},   // no decimal of up to 7 places reads back as it
      {1e-10f, double(1e-10f)},
  };
  for (auto& c : cases) EXPECT_EQ(c.want, decimal_value(c.stored)) << c.stored;
  EXPECT_TRUE(std::isnan(decimal_value(std::nanf(""))));
  EXPECT_EQ(std::numeric_limits<double>::infinity(), decimal_value(std::numeric_limits<float>::infinity()));
}

}  // namespace
