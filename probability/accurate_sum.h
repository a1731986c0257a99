// Sums that stay right however many terms they have. A plain running sum
// loses about one rounding per term; over a million single-precision terms
// that is the third or fourth printed digit, and Σx² − (Σx)²/n loses far
// more when the values vary little against their size. Accumulate with
// these instead:
//
//   compensated_sum s;            // any sum of many terms
//   for (...) s += x;
//   s.value();
//
//   running_moments m;            // count, mean and squared deviations in one pass
//   for (...) m.add(x);
//   m.count(), m.mean(), m.squares(), m.variance();
//
// Where the data can be read twice, the two-pass form is the most accurate:
// the mean from a compensated_sum first, then compensated sums of powers of
// (x − mean).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace decimal_detail {

/// For each exponent field of a float (0 to 255), the most places p (up to
/// 7) at which decimals lie further apart than the floats of that exponent
/// (10^-p above their spacing); -1 where there is none (whole numbers from
/// 2^23 up, infinities and not-a-number).
constexpr auto most_places = [] {
  struct table {
    int8_t places[256];
  } t{};
  for (int e = 0; e < 256; ++e) {
    // The spacing is 2^(e − 150) (2^-149 below the normal numbers): 10^p
    // times it is below 1 when 10^p < 2^(150 − e).
    const int k = e == 0 ? 149 : 150 - e;
    double limit = 1;
    for (int i = 0; i < k; ++i) limit *= 2;
    int most = -1;
    double power = 1;
    for (int q = 0; q <= 7 && e < 255; ++q, power *= 10)
      if (k > 0 && power < limit) most = q;
    t.places[e] = static_cast<int8_t>(most);
  }
  return t;
}();

constexpr double powers_of_ten[8] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};

/// How near the edge of the reals that round to x a decimal must lie, as a
/// share of that half spacing, before the rounded quotient decides whether
/// it reads back: rounding w / 10^p to double moves it far less than this.
constexpr double edge = 0x1p-20;

}  // namespace decimal_detail

/// The number a stored single-precision value stands for, in double: the
/// decimal it was typed or read as, when that has at most 7 places and 7
/// significant digits (or more digits, where no other decimal of as many
/// places reads back as the same float), else the float itself. A value
/// typed or read as 1000.1 is kept as the float 1000.0999756; widening that
/// float as it is puts an error of up to 1e-4 relative into the differences
/// between close values such as 1000.1 and 1000.2, which sums of squares
/// then carry into the figures. Widened through its decimal it is 1000.1 to
/// double precision.
///
/// One step decides it. With p the most places at which decimals lie further
/// apart than the floats of x's size, at most one decimal of p places reads
/// back as x, and when one does it is also the decimal of fewest places that
/// does (a shorter one is one of p places too): x·10^p (exact) rounded to a
/// whole number w, and w / 10^p if that lies within half a float's spacing
/// of x. Every decimal of up to 7 significant digits is found so (no power
/// of two falls where 7 digits would need more places than p). A value of
/// more digits than a float holds, as most computed values are, has no such
/// decimal and stays as stored: of the decimals of more places, several
/// read back as it, and none is more the value typed than the float is.
/// The result never differs from the float by more than half the float's
/// last place.
[[gnu::always_inline]] inline double decimal_value(float x) {
  using namespace decimal_detail;
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  const int places = most_places.places[(bits >> 23) & 0xffu];
  if (places < 0 || x == 0) return x;
  const double scale = powers_of_ten[places];
  const double scaled = static_cast<double>(x) * scale;  // exact: 24 bits times at most 24
  constexpr double shift = 0x1.8p52;                      // adding and taking it away rounds to a whole number
  const double whole = (scaled + shift) - shift;
  const double gap = std::fabs(whole - scaled);
  // Half the spacing to the nearer neighbour: 2^-24 of the power of two at
  // or below x, 2^-25 when x is that power (0 below the normal numbers,
  // which no decimal of 7 places reads back as).
  const double power = std::bit_cast<float>(bits & 0x7f800000u);
  const double half = ((bits & 0x007fffffu) != 0 ? 0x1p-24 : 0x1p-25) * power * scale;
  const double decimal = whole / scale;
  if (std::fabs(gap - half) <= half * edge) [[unlikely]]
    return static_cast<float>(decimal) == x ? decimal : static_cast<double>(x);
  // Either way without a branch: which one it is follows no pattern in
  // computed values.
  const uint64_t take = 0 - static_cast<uint64_t>(gap < half);
  return std::bit_cast<double>((std::bit_cast<uint64_t>(decimal) & take) |
                               (std::bit_cast<uint64_t>(static_cast<double>(x)) & ~take));
}

/// decimal_value for the many values of one column, whose format gives the
/// places its values were typed or read with: the same results, about twice
/// as fast for a value of at most that many places. Such a value is
/// taken in one step: x·10^places is rounded to a whole number w, and w /
/// 10^places is the answer when it lies well inside the interval of reals
/// that round to x. Where |x|·10^places < 2^23 the decimals of that many
/// places lie further apart than that interval is wide, so the one inside
/// it is the only one, and the decimal of fewest places is that same number.
/// Any other value (more places, far larger, zero, subnormal, not finite, or
/// too close to the interval's edge to tell) goes to decimal_value.
class decimal_reader {
 public:
  /// `places` from 0 to 7 (others are taken as the nearest of those).
  explicit decimal_reader(int places) {
    for (int p = 0; p < places && p < 7; ++p) scale_ *= 10;
    // Half the gap from a float to its nearer neighbour is 2^-24 of the
    // power of two at or below it, 2^-25 when it is that power; a little
    // less, so that rounding w / 10^places to double cannot carry it out.
    inside_[0] = 0x1p-25 * (1 - 0x1p-20) * scale_;
    inside_[1] = 0x1p-24 * (1 - 0x1p-20) * scale_;
  }

  double operator()(float x) const {
    const double scaled = static_cast<double>(x) * scale_;  // exact: 24 bits times at most 24
    if (std::fabs(scaled) < 0x1p23) {
      const uint32_t bits = std::bit_cast<uint32_t>(x);
      const uint32_t exponent = bits & 0x7f800000u;
      if (exponent > 0x00800000u) {  // normal, and not the smallest binade
        const double power = std::bit_cast<float>(exponent);  // 2^e <= |x| < 2^(e+1)
        constexpr double shift = 0x1.8p52;  // adding and taking it away rounds to a whole number
        const double whole = (scaled + shift) - shift;
        if (std::fabs(whole - scaled) < inside_[(bits & 0x007fffffu) != 0] * power) return whole / scale_;
      }
    }
    return decimal_value(x);
  }

 private:
  double scale_ = 1;
  double inside_[2];  // by the power of two: below it, the bound on |w − x·10^places|
};

/// A sum of doubles that carries the rounding error of every addition along
/// (Neumaier's form of compensated summation): the result is within about
/// one rounding of the exact sum, whatever the number of terms, their order
/// or their signs. An infinite or not-a-number term makes the sum one too.
class compensated_sum {
 public:
  compensated_sum& operator+=(double x) {
    const double t = sum_ + x;
    if (std::fabs(sum_) >= std::fabs(x))
      carry_ += (sum_ - t) + x;  // the low part of x that t lost
    else
      carry_ += (x - t) + sum_;  // the low part of sum_ that t lost
    sum_ = t;
    return *this;
  }
  /// The sum so far.
  double value() const { return std::isfinite(sum_) ? sum_ + carry_ : sum_; }

 private:
  double sum_ = 0;
  double carry_ = 0;
};

/// The count, the mean and the sum of squared deviations from the mean of
/// values given one at a time (Welford's update), without the cancellation
/// of Σx² − (Σx)²/n: the deviations are taken from a mean that is kept up to
/// date, so values far from zero that vary little keep their spread.
class running_moments {
 public:
  void add(double x) {
    ++n_;
    const double d = x - mean_;
    mean_ += d / static_cast<double>(n_);
    squares_ += d * (x - mean_);
  }
  long count() const { return n_; }
  /// 0 before any value.
  double mean() const { return mean_; }
  /// Σ(x − mean)².
  double squares() const { return squares_; }
  /// The sample variance Σ(x − mean)²/(n − 1); not a number below two values.
  double variance() const { return n_ > 1 ? squares_ / static_cast<double>(n_ - 1) : std::nan(""); }

 private:
  long n_ = 0;
  double mean_ = 0;
  double squares_ = 0;
};
