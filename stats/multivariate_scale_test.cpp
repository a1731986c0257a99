// Multiple regression and Component analysis on 200,000 generated rows of
// columns around 1000 to 10000 (where sums in single precision would drift)
// agree with long-double references computed by other routes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "expr/quorbian_state.h"
#include "stats/component.h"
#include "stats/multiple.h"
#include "stats/multivariate_reference.h"

namespace {

namespace ref = multivariate_reference;

constexpr int rows = 200000, k = 10;

// Built once, on first call, and shared by both tests; EXPECT_TRUE reports a failed build on every
// call, and the tests then run on whatever rows were made.
const data_sheet& sheet() {
  static data_sheet s;
  static const bool made = ref::generate(s, rows, k);
  EXPECT_TRUE(made);
  return s;
}

// Columns 1 to k (C1 to C10) are the predictors, and column k + 1 (C11) is the dependent one.
std::vector<int> predictors() {
  std::vector<int> x;
  for (int j = 1; j <= k; ++j) x.push_back(j);
  return x;
}

TEST(MultivariateScale, RegressionAgreesWithNormalEquations) {
  multiple_fit fit;
  ASSERT_EQ(fit_outcome::done, fit_multiple(sheet(), k + 1, predictors(), fit));
  const ref::regression want = ref::fit(sheet(), k + 1, predictors());
  // Each tolerance scales with the reference value, so 1e-9 means agreement to about nine
  // significant digits.
  EXPECT_NEAR(double(want.a), fit.a, 1e-9 * std::fabs(double(want.a)));
  for (size_t j = 0; j < size_t(k); ++j) {
    EXPECT_NEAR(double(want.b[j]), fit.b[j], 1e-9 * std::fabs(double(want.b[j]))) << "b" << j + 1;
    EXPECT_NEAR(double(want.se[j]), fit.se[j], 1e-9 * double(want.se[j])) << "SE" << j + 1;
  }
  EXPECT_NEAR(double(want.ss_reg), fit.ss_reg, 1e-11 * double(want.ss_reg));
  EXPECT_NEAR(double(want.ms_res), fit.ms_res, 1e-9 * double(want.ms_res));
  EXPECT_NEAR(double(want.f), fit.f, 1e-9 * double(want.f));
  // r is the square root of ss_reg / ss_y, which lies between 0 and 1, so an absolute tolerance is
  // used.
  EXPECT_NEAR(double(want.r), fit.r, 1e-12);
}

TEST(MultivariateScale, ComponentsAgreeWithCovarianceEigenvectors) {
  component_analysis pca;
  ASSERT_EQ(fit_outcome::done, analyse_components(sheet(), predictors(), pca));
  const ref::components want = ref::analyse(sheet(), predictors());
  // Ours are in the order found: sort them as the reference is, largest first.
  std::vector<int> order(size_t(k), 0);
  for (int j = 0; j < k; ++j) order[size_t(j)] = j;
  // After sorting, order[j] is our index of the j-th largest share.
  std::sort(order.begin(), order.end(), [&](int p, int q) { return pca.share[size_t(p)] > pca.share[size_t(q)]; });
  for (size_t j = 0; j < size_t(k); ++j) {
    const int ours = order[j];
    EXPECT_NEAR(double(want.share[j]), pca.share[size_t(ours)], 1e-12) << "component " << j + 1;
    // pca.correlation is flat, indexed variable * k + component; magnitudes are compared because
    // an eigenvector's sign is arbitrary.
    for (size_t i = 0; i < size_t(k); ++i)
      EXPECT_NEAR(std::fabs(double(want.correlation[i][j])), std::fabs(pca.correlation[i * size_t(k) + size_t(ours)]), 1e-9)
          << "variable " << i + 1 << ", component " << j + 1;
  }
}

}  // namespace
