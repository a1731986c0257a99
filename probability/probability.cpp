#include "probability.h"

#include <cmath>

#include "checked_math.h"

double log_gamma(double x) {
  static const double c[6] = {76.18009173, -86.50532033, 24.01409822,
                              -1.231739516, 0.00120858003, -0.00000536382};
  double y = x - 1.0;
  double tmp = y + 5.5;
  tmp -= (y + 0.5) * checked_log(tmp);
  double ser = 1.0;
  for (double cj : c) {
    y += 1.0;
    ser += cj / y;
  }
  return checked_log(2.50662827465 * ser) - tmp;
}

namespace {

constexpr int ITMAX = 100;
constexpr double EPS = 3.0e-7;

// exp(-x + a ln x - ln Gamma(a)), the factor both gamma evaluations share.
double gamma_factor(double a, double x) {
  return checked_exp(-x + a * checked_log(x) - log_gamma(a));
}

// P(a, x) by its series.
double gamma_p_series(double a, double x) {
  if (x <= 0.0) return 0.0;
  double ap = a;
  double del = 1.0 / a;
  double sum = del;
  for (int n = 1; n <= ITMAX; ++n) {
    ap += 1.0;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * EPS) break;
  }
  return sum * gamma_factor(a, x);
}

// Q(a, x) by its continued fraction, through the three-term recurrences.
double gamma_q_fraction(double a, double x) {
  double gold = 0.0, g = 0.0;
  double a0 = 1.0, a1 = x, b0 = 0.0, b1 = 1.0, fac = 1.0;
  for (int n = 1; n <= ITMAX; ++n) {
    double ana = n - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    double anf = n * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0.0) {
      fac = 1.0 / a1;
      g = b1 * fac;
      if (std::fabs((g - gold) / g) < EPS) break;
      gold = g;
    }
  }
  return gamma_factor(a, x) * g;
}

// The continued fraction of the incomplete beta function.
double beta_fraction(double a, double b, double x) {
  double qab = a + b, qap = a + 1.0, qam = a - 1.0;
  double am = 1.0, bm = 1.0, az = 1.0;
  double bz = 1.0 - qab * x / qap;
  for (int m = 1; m <= ITMAX; ++m) {
    double tem = 2.0 * m;
    double d = m * (b - m) * x / ((qam + tem) * (a + tem));
    double ap = az + d * am;
    double bp = bz + d * bm;
    d = -(a + m) * (qab + m) * x / ((qap + tem) * (a + tem));
    double app = ap + d * az;
    double bpp = bp + d * bz;
    double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    if (std::fabs(az - aold) < EPS * std::fabs(az)) break;
  }
  return az;
}

// Bisection in single precision for a root of f between 0 and x2. There is
// no check that the interval brackets a root: when it does not, the result is
// the end the search started from.
template <typename F>
float bisect(F f, float x2) {
  const float x1 = 0.0f;
  float f1 = f(x1);
  (void)f(x2);  // evaluated, as the search always has, and not used
  float step, root;
  if (f1 < 0.0f) {
    step = x2 - x1;
    root = x1;
  } else {
    step = x1 - x2;
    root = x2;
  }
  for (int i = 0; i < 40; ++i) {
    step /= 2.0f;
    float xmid = root + step;
    float fmid = f(xmid);
    if (fmid <= 0.0f) root = xmid;
    if (std::fabs(step) < 1.0e-5f || fmid == 0.0f) break;
  }
  return root;
}

}  // namespace

double gamma_q(double a, double x) {
  if (x < a + 1.0) return 1.0 - gamma_p_series(a, x);
  return gamma_q_fraction(a, x);
}

double beta_ratio(double a, double b, double x) {
  double bt = 0.0;
  if (x != 0.0 && x != 1.0)
    bt = checked_exp(log_gamma(a + b) - log_gamma(a) - log_gamma(b) + a * checked_log(x) +
                     b * checked_log(1.0 - x));
  if (x < (a + 1.0) / (a + b + 2.0)) return bt * beta_fraction(a, b, x) / a;
  return 1.0 - bt * beta_fraction(b, a, 1.0 - x) / b;
}

double chi2_upper(double chi2, double df) { return gamma_q(df / 2.0, chi2 / 2.0); }

double t_two_tailed(double t, double df) { return beta_ratio(df / 2.0, 0.5, df / (df + t * t)); }

double f_upper(double f, double df1, double df2) {
  return beta_ratio(df2 / 2.0, df1 / 2.0, df2 / (df2 + df1 * f));
}

double normal_cdf(double z) {
  const float a1 = 0.4361836f, a2 = -0.1201676f, a3 = 0.9372980f;
  float t = to_single(1.0 / (1.0 + 0.33267 * std::fabs(z)));
  double density = checked_pow(0.367879, z * z / 2.0) * 0.3989423;
  float poly = a1 + t * (a2 + t * a3);
  double q = density * t * poly;
  return z < 0.0 ? q : 1.0 - q;
}

double normal_one_tailed(double z) {
  double p = normal_cdf(z);
  return p <= 0.5 ? p : 1.0 - p;
}

float kolmogorov_q(float lambda) {
  if (lambda == 0) return 1;
  const float a2 = -2 * lambda * lambda;
  float factor = 2, sum = 0, previous = 0;
  for (int j = 1; j <= 100; ++j) {
    // Underflow to 0 is the right term for a large lambda: no checked exp.
    const float term = factor * std::exp(a2 * float(j * j));
    sum += term;
    if (std::fabs(term) <= 0.001f * previous || std::fabs(term) < 1.0e-8f * sum) return sum;
    factor = -factor;
    previous = std::fabs(term);
  }
  return 1;
}

float normal_quantile(float p) {
  if (p <= 1.0e-8) return 99.0f;
  if (p >= 1.0f) return 0.0f;
  const float target = 1.0f - p;
  return bisect([target](float z) { return to_single(normal_cdf(z) - target); }, 4.0f);
}

float t_quantile(float p, float df) {
  if (p <= 1.0e-8) return 99.0f;
  if (p >= 1.0f) return 0.0f;
  return bisect([p, df](float t) { return to_single(t_two_tailed(t, df) - p); }, 6.0f);
}
