#include "probability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "checked_math.h"

namespace {

// Collects the names the maths hook is given while it lives.
struct math_errors {
  std::vector<std::string> names;
  math_error_handler previous;
  math_errors() {
    previous = set_math_error_hook({[](void* self, const char* name) {
                                      static_cast<math_errors*>(self)->names.push_back(name);
                                    },
                                    this});
  }
  ~math_errors() { set_math_error_hook(previous); }
};

// The reference values below come from probability/reference_values.py: mpmath's
// exact special functions at 30 digits, independent of the approximations
// used here. Tolerances are those the algorithms give: the six-term gamma
// series about 2e-10, the gamma and beta iterations stop at a relative change
// of 3e-7, the bisections stop at a step below 1e-5, and the rational normal
// approximation with its published coefficients is off by up to 1.14e-5 (at
// z = 0.5, computed with mpmath from the same formula in exact arithmetic).
constexpr double normal_error = 1.2e-5;

TEST(Probability, LogGamma) {
  struct { double x, want; } cases[] = {
      {0.5, 0.57236494292470009},  {1, 0.0},
      {1.5, -0.12078223763524522}, {2, 0.0},
      {3.7, 1.4280723266653879},   {11, 15.104412573075515},
      {50, 144.56574394634489},    {171.3, 708.11494703899682},
      {1000, 5905.2204232091812},
  };
  for (auto& c : cases) EXPECT_NEAR(c.want, log_gamma(c.x), 2e-10 * std::fmax(1.0, c.want)) << c.x;
}

TEST(Probability, GammaQ) {
  struct { double a, x, want; } cases[] = {
      {0.5, 0.1, 0.65472084601857703},  {0.5, 1.92, 0.050043521248705099},
      {1, 0.5, 0.60653065971263342},    {1, 3, 0.049787068367863943},
      {2.5, 1, 0.84914503608460964},    {2.5, 7, 0.015609416100266915},
      {5, 4.5, 0.53210357637471548},    {5, 12, 0.0076003906810669955},
      {10, 9, 0.58740824433194141},     {25, 40, 0.0044826565655732046},
      {50, 30, 0.99948110853745197},
  };
  for (auto& c : cases) EXPECT_NEAR(c.want, gamma_q(c.a, c.x), 1e-6) << c.a << " " << c.x;
  EXPECT_EQ(1.0, gamma_q(3, 0));   // the series gives P = 0
  EXPECT_EQ(1.0, gamma_q(3, -1));  // and so for any x <= 0
}

TEST(Probability, BetaRatio) {
  struct { double a, b, x, want; } cases[] = {
      {0.5, 0.5, 0.3, 0.36901011956554538}, {5, 0.5, 0.4, 0.0030940866862108938},
      {2, 3, 0.2, 0.1808},                  {2, 3, 0.9, 0.9963},
      {10, 4, 0.7, 0.420605645761},         {0.5, 7, 0.05, 0.59486849525302589},
      {30, 30, 0.5, 0.5},                   {1, 1, 0.37, 0.37},
  };
  for (auto& c : cases) EXPECT_NEAR(c.want, beta_ratio(c.a, c.b, c.x), 1e-6) << c.a << " " << c.b << " " << c.x;
  EXPECT_EQ(0.0, beta_ratio(2, 3, 0));
  EXPECT_EQ(1.0, beta_ratio(2, 3, 1));
}

TEST(Probability, Distributions) {
  struct { double x, df, want; } chi2[] = {
      {3.841, 1, 0.050013683763956705}, {5.991, 2, 0.050011615026579081},
      {11.07, 5, 0.050009618622405488}, {0.5, 3, 0.91889141165467586},
      {30, 20, 0.069853660699409768},   {150, 120, 0.033073480911304668},
  };
  for (auto& c : chi2) EXPECT_NEAR(c.want, chi2_upper(c.x, c.df), 1e-6) << c.x << " " << c.df;
  EXPECT_EQ(1.0, chi2_upper(0, 4));

  struct { double t, df, want; } t2[] = {
      {2.228, 10, 0.050011771817111383}, {12.706, 1, 0.050000802358133186},
      {1, 1, 0.5},                        {0.5, 4, 0.64332996318186327},
      {3.5, 30, 0.0014768074376442531},   {-2.0, 7, 0.085619328562976077},
      {1.96, 1000, 0.050273184955748714},
  };
  for (auto& c : t2) EXPECT_NEAR(c.want, t_two_tailed(c.t, c.df), 1e-6) << c.t << " " << c.df;
  EXPECT_EQ(1.0, t_two_tailed(0, 10));

  struct { double f, df1, df2, want; } f[] = {
      {3.89, 2, 12, 0.049857414449464652}, {1, 3, 3, 0.5},
      {2.5, 4, 20, 0.075146629635274659},  {0.3, 5, 2, 0.87975748905363685},
      {10, 1, 30, 0.0035685233088176838},
  };
  for (auto& c : f) EXPECT_NEAR(c.want, f_upper(c.f, c.df1, c.df2), 1e-6) << c.f;
  for (double df : {1.0, 4.0, 17.0}) EXPECT_NEAR(0.5, f_upper(1, df, df), 1e-7) << df;
}

TEST(Probability, NormalCdf) {
  struct { double z, want; } cases[] = {
      {0, 0.5},     {0.5, 0.6914624612740131}, {1, 0.84134474606854295},
      {1.96, 0.97500210485177957}, {-1.96, 0.024997895148220434},
      {2.5, 0.99379033467422386},  {-3, 0.0013498980316300945},
      {4, 0.99996832875816688},    {-0.1, 0.46017216272297102},
  };
  for (auto& c : cases) {
    EXPECT_NEAR(c.want, normal_cdf(c.z), normal_error) << c.z;
    double tail = std::fmin(c.want, 1 - c.want);
    EXPECT_NEAR(tail, normal_one_tailed(c.z), normal_error) << c.z;
  }
  // Far out the density underflows quietly to an exact 0 or 1.
  math_errors errors;
  EXPECT_EQ(1.0, normal_cdf(60));
  EXPECT_EQ(0.0, normal_cdf(-60));
  EXPECT_TRUE(errors.names.empty());
}

// Reference values: scipy 1.10, stats.kstwobign.sf(lambda), the limiting
// distribution of sqrt(n0 n1 / (n0 + n1)) D (printed by
// stats/nonparam_reference.py).
TEST(Probability, KolmogorovQ) {
  struct { float lambda; double want; } cases[] = {
      {0, 1},   {0.02f, 1.0}, {0.2f, 0.999999999999495}, {0.5f, 0.9639452436648751},
      {0.8f, 0.5441424115741981}, {1, 0.26999967167735456}, {1.3581f, 0.0499996304316674},
      {2, 0.0006709252557796953}, {3, 3.045995948942526e-08}, {50, 0},
  };
  math_errors errors;  // the terms of a large lambda underflow quietly
  for (auto& c : cases) EXPECT_NEAR(c.want, kolmogorov_q(c.lambda), 1e-6) << c.lambda;
  EXPECT_TRUE(errors.names.empty());
}

TEST(Probability, NormalQuantile) {
  struct { float p; double want; } cases[] = {
      {0.025f, 1.9599639845400542}, {0.05f, 1.6448536269514727},
      {0.1f, 1.2815515655446005},   {0.3f, 0.52440051270804078},
      {0.005f, 2.5758293035489008}, {0.0001f, 3.7190164854556806},
  };
  // An error e in probability is e / density in z.
  for (auto& c : cases) {
    double density = std::exp(-c.want * c.want / 2) / std::sqrt(2 * M_PI);
    EXPECT_NEAR(c.want, normal_quantile(c.p), normal_error / density + 2e-5) << c.p;
  }
  // The caps: tiny p, p of one or more, and points beyond 4.
  EXPECT_EQ(99.0f, normal_quantile(1e-9f));
  EXPECT_EQ(99.0f, normal_quantile(0.0f));
  EXPECT_EQ(0.0f, normal_quantile(1.0f));
  EXPECT_EQ(0.0f, normal_quantile(1.5f));
  EXPECT_EQ(4.0f, normal_quantile(0.6f));
  EXPECT_EQ(4.0f, normal_quantile(0.5f));
  float far = normal_quantile(1e-6f);  // the true point is 4.75
  EXPECT_LE(far, 4.0f);
  EXPECT_GT(far, 3.9999f);
}

TEST(Probability, TQuantile) {
  struct { float p, df; double want; } cases[] = {
      {0.05f, 10.0f, 2.2281388519862747}, {0.01f, 20.0f, 2.8453397097861085},
      {0.05f, 5.0f, 2.5705818356363155},  {0.2f, 3.0f, 1.6377443536962101},
      {0.05f, 100.0f, 1.9839715185235523},
  };
  for (auto& c : cases) EXPECT_NEAR(c.want, t_quantile(c.p, c.df), 2e-5) << c.p << " " << c.df;
  EXPECT_EQ(6.0f, t_quantile(0.05f, 1.0f));  // 12.706 lies beyond the cap
  EXPECT_EQ(99.0f, t_quantile(1e-9f, 10.0f));
  EXPECT_EQ(0.0f, t_quantile(1.0f, 10.0f));
}

TEST(CheckedMath, ReportsDomainAndRangeErrorsAndGoesOn) {
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    double (*f)(double);
    double x;
    const char* name;  // nullptr: no report
  } cases[] = {
      {checked_log, 0, "log"},       {checked_log, -1, "log"},     {checked_log, 1, nullptr},
      {checked_log10, 0, "log10"},   {checked_log10, 100, nullptr}, {checked_exp, 1000, "exp"},
      {checked_exp, -1000, nullptr}, {checked_exp, 1, nullptr},    {checked_sqrt, -1, "sqrt"},
      {checked_asin, 2, "asin"},     {checked_acos, -1.5, "acos"}, {checked_asin, 0.5, nullptr},
      {checked_sin, inf, "sin"},     {checked_cos, inf, "cos"},    {checked_tan, inf, "tan"},
      {checked_atan, inf, nullptr},  {checked_log, std::nan(""), nullptr},
  };
  for (auto& c : cases) {
    math_errors errors;
    c.f(c.x);
    if (c.name) {
      ASSERT_EQ(1u, errors.names.size()) << c.name << " " << c.x;
      EXPECT_EQ(c.name, errors.names[0]);
    } else {
      EXPECT_TRUE(errors.names.empty()) << c.x << " " << (errors.names.empty() ? "" : errors.names[0]);
    }
  }
  // The library's own result comes back.
  math_errors errors;
  EXPECT_EQ(-inf, checked_log(0));
  EXPECT_TRUE(std::isnan(checked_asin(2)));
  EXPECT_EQ(inf, checked_exp(1000));
  EXPECT_TRUE(std::isnan(checked_pow(-8, 1.0 / 3)));
  EXPECT_EQ(inf, checked_pow(0, -1));
  EXPECT_EQ(8.0, checked_pow(2, 3));
  EXPECT_EQ(0.0, checked_pow(10, -400));  // underflow is no error
  std::vector<std::string> want = {"log", "asin", "exp", "pow", "pow"};
  EXPECT_EQ(want, errors.names);
}

TEST(CheckedMath, ProbabilityFunctionsReportThroughTheHook) {
  math_errors errors;
  log_gamma(-6);  // ln of a negative argument inside the series
  EXPECT_EQ(std::vector<std::string>{"log"}, errors.names);
}

}  // namespace
