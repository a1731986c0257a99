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

#include <cmath>

/// The number a stored single-precision value stands for, in double: the
/// decimal with the fewest places (up to 7) that reads back as the same
/// float, else the float itself. A value typed or read as 1000.1 is kept as
/// the float 1000.0999756; widening that float as it is puts an error of
/// up to 1e-4 relative into the differences between close values such as
/// 1000.1 and 1000.2, which sums of squares then carry into the figures.
/// Widened through its decimal it is 1000.1 to double precision. The result
/// never differs from the float by more than half the float's last place.
inline double decimal_value(float x) {
  double scale = 1;
  for (int places = 0; places <= 7; ++places, scale *= 10) {
    // x * scale is exact (24 bits times at most 24), so the rounding is
    // the decimal's, and the quotient is the double nearest to it.
    const double candidate = std::round(static_cast<double>(x) * scale) / scale;
    if (static_cast<float>(candidate) == x) return candidate;
  }
  return x;
}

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
