// Distribution functions behind every p value and confidence limit, and behind
// the expression functions PN, LFACT, PX and PT. Pure functions: none checks
// its arguments or reports an error of its own; logarithms, exponentials and
// powers of bad arguments go through the checked maths functions and their
// hook (checked_math.h).
//
// Work is in double except where a step is single precision; those steps are
// written with float or to_single, since the printed figures depend on them.
#pragma once

/// A double reduced to single precision (round to nearest; out of range
/// gives an infinity).
inline float to_single(double x) { return static_cast<float>(x); }

/// ln Gamma(x) for x > 0, by a six-term Lanczos series (about 2e-10 relative).
double log_gamma(double x);

/// The regularised upper incomplete gamma function Q(a, x) = 1 - P(a, x),
/// good to about 3e-7. When its series or continued fraction has not settled
/// after 100 terms, the last partial result.
double gamma_q(double a, double x);

/// The regularised incomplete beta function I_x(a, b) for 0 <= x <= 1.
double beta_ratio(double a, double b, double x);

/// Probability that chi-squared with df degrees of freedom exceeds chi2.
double chi2_upper(double chi2, double df);

/// Two-tailed probability of Student's t with df degrees of freedom.
double t_two_tailed(double t, double df);

/// Upper-tail probability of F with df1 and df2 degrees of freedom.
double f_upper(double f, double df1, double df2);

/// Phi(z), the standard normal probability below z, by a rational
/// approximation good to about 1e-5.
double normal_cdf(double z);

/// The smaller tail of the standard normal at z: Phi(z) or 1 - Phi(z).
double normal_one_tailed(double z);

/// Kolmogorov's asymptotic probability Q(lambda) = 2 sum (-1)^(j-1)
/// exp(-2 j^2 lambda^2), j = 1, 2, ..., in single precision: the chance that
/// two samples from one distribution differ by D or more, for lambda = D
/// sqrt(n0 n1 / (n0 + n1)). 1 for lambda = 0, and also where the series has
/// not settled within 100 terms (lambda below about 0.03, where Q is 1 to
/// more than four decimals).
float kolmogorov_q(float lambda);

/// The upper-tail point z, 0 <= z <= 4, with 1 - Phi(z) = p, found by
/// bisection in single precision. 99.0 when p <= 1e-8, 0 when p >= 1; 4 when
/// the point lies beyond 4 (p >= 0.5 among them).
float normal_quantile(float p);

/// The t >= 0, at most 6, whose two-tailed probability with df degrees of
/// freedom is p, by bisection in single precision. 99.0 when p <= 1e-8, 0
/// when p >= 1; 6 when the point lies beyond 6.
float t_quantile(float p, float df);
