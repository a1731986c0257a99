#include "probability/accurate_sum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>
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
      {12345.67f, 12345.67},
      {9.999999f, 9.999999},
      {0.0001234f, 0.0001234},
      {8388607.0f, 8388607},
      {3e38f, double(3e38f)},         // a whole number already
      {1.0f / 3, double(1.0f / 3)},   // no decimal of up to 7 places reads back as it
      {1e-10f, double(1e-10f)},
      // Eight digits: found where no other decimal of its places reads back
      // as the same float; 279652.21 and 279652.23 read back as 279652.22
      // does, and 1221.2512 and 1221.2514 as 1221.2513 does.
      {12345.678f, 12345.678},
      {279652.22f, double(279652.22f)},
      {1221.2513f, double(1221.2513f)},
  };
  for (auto& c : cases) EXPECT_EQ(c.want, decimal_value(c.stored)) << c.stored;
  EXPECT_TRUE(std::isnan(decimal_value(std::nanf(""))));
  EXPECT_EQ(std::numeric_limits<double>::infinity(), decimal_value(std::numeric_limits<float>::infinity()));
  EXPECT_TRUE(std::signbit(decimal_value(-0.0f)));
}

// Every decimal of up to 7 significant digits and 7 places comes back from
// the float it is stored as: random ones of every length and place, and the
// largest of each place, next to the powers of two where the floats' spacing
// changes.
TEST(DecimalValue, EveryDecimalOfSevenDigitsComesBack) {
  uint64_t state = 7;
  auto next = [&] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>(state >> 32);
  };
  std::vector<std::pair<long, int>> decimals;  // digits, places
  for (int i = 0; i < 300000; ++i) {
    const long digits = long(next() % 10000000u) / long(std::pow(10, next() % 7));
    decimals.emplace_back(next() % 2 ? digits : -digits, int(next() % 8));
  }
  for (int places = 0; places <= 7; ++places)
    for (long digits = 9999999; digits > 0; digits = digits * 2 / 3) {
      decimals.emplace_back(digits, places);
      decimals.emplace_back(digits - 1, places);
    }
  long wrong = 0;
  for (auto [digits, places] : decimals) {
    const double decimal = double(digits) / std::pow(10.0, places);  // as a program reading the text holds it
    const float stored = float(decimal);
    if (decimal_value(stored) != decimal && ++wrong <= 5)
      ADD_FAILURE() << digits << " at " << places << " places: " << std::hexfloat << decimal_value(stored);
  }
  EXPECT_EQ(0, wrong);
}

// The reader gives decimal_value's very result (the same bits) for every
// float, whatever places it is told: random bit patterns, decimals of 0 to 7
// places over many magnitudes, and the edges (zeros, not finite, subnormal,
// powers of two, two shortest decimals, the size where the one step stops).
TEST(DecimalReader, SameAsDecimalValue) {
  std::vector<float> values = {0.0f, -0.0f, std::nanf(""), INFINITY, -INFINITY, 1e-45f, -1e-40f, 1.17549435e-38f,
                               2.3509887e-38f, 0.5f, 1.0f, 1024.0f, -0.125f, 178616.125f, 1000.1f, 8388607.5f,
                               838860.75f, 838860.8f, 8388608.0f, 3e38f, 1.0f / 3};
  uint64_t state = 20240601;
  auto next = [&] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>(state >> 32);
  };
  for (int i = 0; i < 100000; ++i) values.push_back(std::bit_cast<float>(next()));
  for (int i = 0; i < 100000; ++i) {
    // A decimal of 0 to 7 places, 1 to 9 digits, either sign.
    const int places = int(next() % 8), digits = 1 + int(next() % 9);
    const double whole = double(next() % 1000000000u) / std::pow(10.0, 9 - digits);
    const double decimal = std::trunc(whole) / std::pow(10.0, places);
    values.push_back(float(next() % 2 ? decimal : -decimal));
  }
  for (int places = -1; places <= 8; ++places) {
    const decimal_reader read(places);
    long differ = 0;
    for (float x : values) {
      const double want = decimal_value(x), got = read(x);
      if (std::bit_cast<uint64_t>(want) != std::bit_cast<uint64_t>(got) && !(std::isnan(want) && std::isnan(got)) &&
          ++differ <= 5)
        ADD_FAILURE() << "places " << places << ": " << std::hexfloat << x << " gives " << got << " for " << want;
    }
    EXPECT_EQ(0, differ) << "places " << places;
  }
  // The one step is taken: 1000.1 read with one place is the decimal.
  EXPECT_EQ(1000.1, decimal_reader(1)(1000.1f));
  EXPECT_EQ(-2.5, decimal_reader(3)(-2.5f));
}

}  // namespace
