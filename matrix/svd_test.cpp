/*
 * Tests the svd.h routines. Random matrices of chosen shape, rank and scale are decomposed and
 * checked in four ways: U·W·Vᵀ must rebuild the data, U and V must have orthonormal columns, no
 * singular value may be negative, and the count of rounding-level values must equal the rank
 * deficit. Further tests cover known singular values, the refusal of wide matrices, the iteration
 * limit, zero and identical columns in svd_solve, the threshold of svd_drop_small, standardising
 * in double, and loading from a worksheet or an rv2d. Allocation failures are forced through
 * container_fail_allocation, and the tests check that svd_valid and svd_solve report them.
 */
#include "matrix/svd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "sheet_model/container_test_util.h"
#include "sheet_model/data_sheet.h"

namespace {

using rows = std::vector<std::vector<double>>;

/// An svdmat holding the given rows.
void load(svdmat& s, const rows& data) {
  // The column count is taken from the first row, so data must be non-empty and every row must be
  // as long as the first.
  const int m = int(data.size()), n = int(data[0].size());
  svd_create(s, m, n);
  // A fatal failure inside this void helper returns from load only, so the calling test goes on
  // with the failure recorded.
  ASSERT_TRUE(svd_valid(s));
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) s.a[i][j] = data[size_t(i)][size_t(j)];
}

/// m x n numbers in [-1, 1) of rank `rank` (a product of m x rank and
/// rank x n factors), scaled by `size`.
rows random_matrix(int m, int n, int rank, double size, unsigned seed) {
  // Each shape gets its own seed, so every case gives the same numbers on every run.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  auto filled = [&](int r, int c) {
    rows x(size_t(r), std::vector<double>(size_t(c), 0.0));
    for (auto& row : x)
      for (double& e : row) e = u(gen);
    return x;
  };
  // The product of an m x rank and a rank x n factor has rank at most `rank`; the rank-count check
  // below relies on random entries making it exactly that.
  const rows left = filled(m, rank), right = filled(rank, n);
  rows a(size_t(m), std::vector<double>(size_t(n), 0.0));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[i].size(); ++j)
      for (size_t k = 0; k < right.size(); ++k) a[i][j] += size * left[i][k] * right[k][j];
  return a;
}

/// The largest |element| of (a column-pair product) − (identity) over the
/// columns of m: how far its columns are from orthonormal.
double orthonormality_error(const dmatrix& m) {
  double worst = 0;
  for (int p = 0; p < m.ncols(); ++p)
    for (int q = 0; q < m.ncols(); ++q) {
      double dot = 0;
      for (int r = 0; r < m.nrows(); ++r) dot += m[r][p] * m[r][q];
      // The dot product of columns p and q is compared with 1 when p equals q and with 0
      // otherwise. This checks unit length and mutual orthogonality at once.
      worst = std::max(worst, std::fabs(dot - (p == q ? 1 : 0)));
    }
  return worst;
}

/// The largest |element| of U·W·Vᵀ − A, over the largest |element| of A.
double reconstruction_error(const svdmat& s, const rows& a) {
  double worst = 0, largest = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[0].size(); ++j) {
      double x = 0;
      // Sums column k of U (held in s.a), times w[k], times row j of V, which is column j of Vᵀ.
      for (int k = 0; k < s.w.size(); ++k) x += s.a[int(i)][k] * s.w[k] * s.v[int(j)][k];
      worst = std::max(worst, std::fabs(x - a[i][j]));
      largest = std::max(largest, std::fabs(a[i][j]));
    }
  // The error is relative to the largest element, so the 1e30 and 1e-20 shapes share one bound. An
  // all-zero A falls back to the absolute error.
  return largest > 0 ? worst / largest : worst;
}

TEST(Svd, DecomposesMatricesOfManyShapes) {
  struct shape {
    int m, n, rank;
    double size;
  };
  // Full rank and rank-deficient, square and tall, tiny and large numbers.
  const shape shapes[] = {{1, 1, 1, 1},     {7, 1, 1, 3},        {5, 5, 5, 1},     {6, 3, 3, 1e-20},
                          {40, 7, 7, 1e6},  {40, 7, 3, 1},       {12, 12, 11, 1},  {200, 12, 12, 1},
                          {100, 10, 1, 1},  {30, 6, 6, 1e30},    {9, 9, 5, 1},     {500, 4, 2, 10}};
  unsigned seed = 1;
  for (const shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.m << " x " << sh.n << " of rank " << sh.rank << " size " << sh.size);
    const rows a = random_matrix(sh.m, sh.n, sh.rank, sh.size, seed++);
    svdmat s;
    load(s, a);
    ASSERT_EQ(1, svd_decompose(s));
    EXPECT_EQ(1, s.status);
    EXPECT_LT(reconstruction_error(s, a), 1e-13);
    EXPECT_LT(orthonormality_error(s.v), 1e-13);
    EXPECT_LT(orthonormality_error(s.a), 1e-13);
    double wmax = 0;
    int tiny = 0;
    for (int j = 0; j < sh.n; ++j) {
      EXPECT_GE(s.w[j], 0.0);
      wmax = std::max(wmax, s.w[j]);
    }
    // For example, the 40 x 7 shape of rank 3 must have exactly 4 values below 1e-12 times the
    // largest.
    for (int j = 0; j < sh.n; ++j) tiny += s.w[j] < 1e-12 * wmax;
    EXPECT_EQ(sh.n - sh.rank, tiny) << "singular values at rounding level";
  }
}

TEST(Svd, KnownSingularValues) {
  // Columns orthogonal with lengths 3, 4 and 12: those are the singular values.
  svdmat s;
  // The zero row adds nothing to any column's length. svd_decompose returns values in the order
  // found, hence the sort below.
  load(s, {{3, 0, 0}, {0, 0, 12}, {0, 4, 0}, {0, 0, 0}});
  ASSERT_EQ(1, svd_decompose(s));
  std::vector<double> w(s.w.data(), s.w.data() + 3);
  std::sort(w.begin(), w.end());
  EXPECT_NEAR(3, w[0], 1e-14);
  EXPECT_NEAR(4, w[1], 1e-14);
  EXPECT_NEAR(12, w[2], 1e-14);
}

TEST(Svd, FewerRowsThanColumnsFailsWithoutTouchingTheData) {
  svdmat s;
  // With 2 rows and 3 columns, svd_decompose must refuse before touching a.
  load(s, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(0, svd_decompose(s));
  EXPECT_EQ(0, s.status);
  EXPECT_EQ(2.0, s.a[0][1]);
  EXPECT_EQ(6.0, s.a[1][2]);
}

TEST(Svd, IterationLimitReportsFailure) {
  const rows a = random_matrix(8, 5, 5, 1, 99);
  svdmat s;
  load(s, a);
  s.iteration_limit = 1;  // no QR step allowed: the first value cannot converge
  EXPECT_EQ(0, svd_decompose(s));
  EXPECT_EQ(0, s.status);
  svdmat again;
  load(again, a);
  EXPECT_EQ(1, svd_decompose(again));  // the default limit is ample
}

TEST(Svd, ZeroColumnHasZeroSingularValueAndIsIgnoredBySolve) {
  // y = 2·x1 − x3 exactly; the middle column is zero.
  const rows a = {{1, 0, 2}, {2, 0, -1}, {0, 0, 1}, {3, 0, 0}, {-1, 0, 4}};
  svdmat s;
  load(s, a);
  ASSERT_EQ(1, svd_decompose(s));
  int zeros = 0;
  for (int j = 0; j < 3; ++j) zeros += s.w[j] == 0.0;
  EXPECT_EQ(1, zeros);
  EXPECT_LT(reconstruction_error(s, a), 1e-14);
  // The zero column's column of V is a unit vector, and V is orthonormal, so row 1 of V holds a
  // single ±1 and zeros elsewhere.
  EXPECT_EQ(1.0, std::fabs(s.v[1][0]) + std::fabs(s.v[1][1]) + std::fabs(s.v[1][2]));
  dvector b(5), x;
  for (int i = 0; i < 5; ++i) b[i] = 2 * a[size_t(i)][0] - a[size_t(i)][2];
  ASSERT_EQ(1, svd_solve(s, b, x));
  EXPECT_NEAR(2, x[0], 1e-14);
  // The only direction that involves variable 2 has w = 0, which svd_solve ignores, so the
  // coefficient is exactly 0.
  EXPECT_EQ(0.0, x[1]);
  EXPECT_NEAR(-1, x[2], 1e-14);
}

TEST(Svd, SolveFitsLeastSquaresAndSplitsIdenticalColumns) {
  // Overdetermined: the least-squares line through these four points is
  // 0.9 + 0.54·t.
  svdmat s;
  // The columns are 1 and t. Deviations of t from its mean 2.5 are −1.5, −0.5, 0.5, 1.5, and of y
  // from its mean 2.25 are −0.85, −0.15, 0.15, 0.85. The slope is 2.7 / 5 = 0.54, and the
  // intercept is 2.25 − 0.54·2.5 = 0.9.
  load(s, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
  ASSERT_EQ(1, svd_decompose(s));
  dvector b(4), x;
  const double y[] = {1.4, 2.1, 2.4, 3.1};
  for (int i = 0; i < 4; ++i) b[i] = y[i];
  ASSERT_EQ(1, svd_solve(s, b, x));
  EXPECT_NEAR(0.9, x[0], 1e-14);
  EXPECT_NEAR(0.54, x[1], 1e-14);

  // Two identical columns: one singular value at rounding level, dropped,
  // and the coefficient shared equally between them.
  load(s, {{1, 1}, {2, 2}, {3, 3}});
  ASSERT_EQ(1, svd_decompose(s));
  // tol is a float. The second singular value of two identical columns lies far below 1e-5 times
  // the first, so it is set to 0.
  svd_drop_small(s, 1.0e-5f);
  EXPECT_TRUE(s.w[0] == 0 || s.w[1] == 0);
  dvector b2(3), x2;
  // b is 4 times the shared column. With the dropped direction ignored, the solution splits the 4
  // equally, giving 2 and 2.
  for (int i = 0; i < 3; ++i) b2[i] = 4.0 * (i + 1);
  ASSERT_EQ(1, svd_solve(s, b2, x2));
  EXPECT_NEAR(2, x2[0], 1e-13);
  EXPECT_NEAR(2, x2[1], 1e-13);
}

TEST(Svd, DropSmall) {
  svdmat s;
  svd_create(s, 4, 4);
  const double all_equal[] = {2, 2, 2, 2};
  for (int j = 0; j < 4; ++j) s.w[j] = all_equal[j];
  // No value is strictly below 1e-5·2, so all four stay.
  svd_drop_small(s, 1.0e-5f);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(2.0, s.w[j]);
  const double mixed[] = {1e-6, 1.0, 1.000001e-5, 9.99e-6};
  for (int j = 0; j < 4; ++j) s.w[j] = mixed[j];
  // The largest value is 1.0. Both 1e-6 and 9.99e-6 fall below the threshold and are dropped;
  // 1.000001e-5 lies above it and is kept.
  svd_drop_small(s, 1.0e-5f);
  EXPECT_EQ(0.0, s.w[0]);
  EXPECT_EQ(1.0, s.w[1]);
  EXPECT_EQ(1.000001e-5, s.w[2]);
  EXPECT_EQ(0.0, s.w[3]);
}

TEST(Svd, StandardiseInDoubleWithTwoPasses) {
  // Offset data (the single-precision values of 1000.1 .. 1000.5) and a
  // constant column that is not a round binary number.
  std::vector<float> offset = {1000.1f, 1000.2f, 1000.3f, 1000.4f, 1000.5f};
  rows a;
  for (float x : offset) a.push_back({x, 0.1f, x});
  double mean = 0, squares = 0;
  // The reference mean is summed in double from the widened float cells, which matches how
  // svd_standardise reads a.
  for (float x : offset) mean += x / 5.0;
  // The second pass measures deviations from the finished mean; this is the two-pass variance the
  // sd is checked against.
  for (float x : offset) squares += (x - mean) * (x - mean);
  svdmat s;
  load(s, a);
  svd_standardise(s, 1);
  EXPECT_NEAR(mean, s.mean[0], 1e-12);
  EXPECT_NEAR(std::sqrt(squares / 5), s.sd[0], 1e-12);
  EXPECT_NEAR(0.1414, s.sd[0], 1e-4);
  EXPECT_EQ(double(0.1f), s.mean[1]);
  EXPECT_EQ(0.0, s.sd[1]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(0.0, s.a[i][1]) << "constant column centres to exactly 0";
  EXPECT_NEAR(offset[0] - mean, s.a[0][0], 1e-12);

  load(s, a);
  svd_standardise(s, 2);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR((offset[size_t(i)] - mean) / s.sd[0], s.a[i][2], 1e-12);
    EXPECT_EQ(0.0, s.a[i][1]) << "no division by a zero deviation";
  }
  load(s, a);
  // Mode 0 still sets mean and sd, but it leaves a as loaded.
  svd_standardise(s, 0);
  EXPECT_EQ(double(offset[0]), s.a[0][0]);
  EXPECT_NEAR(mean, s.mean[2], 1e-12);
}

TEST(Svd, LoadRowsTakesTheSelectedRows) {
  data_sheet sheet;
  for (int c = 1; c <= 3; ++c) ASSERT_EQ(1, sheet.insert_column(c));
  for (int r = 0; r < 4; ++r) {
    ASSERT_EQ(1, sheet.insert_row(r));
    for (int c = 1; c <= 3; ++c) sheet.cell(r, c) = float(10 * r + c);
  }
  // Column 0 carries the row selection, so rows 0, 2 and 3 are loaded. Each cell holds 10·row +
  // column, so a[1][0] is row 2, column 3, which is 23.
  sheet.cell(1, 0) = 0;  // row 2 not selected
  const int columns[] = {3, 1};
  svdmat s;
  svd_create(s, sheet.row_count, 2);
  ASSERT_EQ(3, svd_load_rows(s, sheet, 2, columns));
  ASSERT_EQ(3, s.a.nrows());
  EXPECT_EQ(3.0, s.a[0][0]);
  EXPECT_EQ(1.0, s.a[0][1]);
  EXPECT_EQ(23.0, s.a[1][0]);
  EXPECT_EQ(31.0, s.a[2][1]);

  svdmat wrong;
  svd_create(wrong, sheet.row_count, 3);
  // Created with n = 3 but asked for k = 2 columns, so the sizes do not match and nothing is
  // loaded.
  EXPECT_EQ(0, svd_load_rows(wrong, sheet, 2, columns));
}

TEST(Svd, LoadDecomposeFromContainer) {
  rv2d source(4, 2);
  const float values[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 9}};
  rows a;
  for (int i = 0; i < 4; ++i) {
    source[i][0] = values[i][0];
    source[i][1] = values[i][1];
    a.push_back({values[i][0], values[i][1]});
  }
  svdmat s;
  // The single row is deliberate: svd_load_decompose must reallocate a to the source's 4 rows.
  svd_create(s, 1, 2);
  ASSERT_EQ(1, svd_load_decompose(s, source));
  EXPECT_EQ(4, s.a.nrows());
  EXPECT_LT(reconstruction_error(s, a), 1e-14);
  svdmat three;
  svd_create(three, 4, 3);
  // The source has 2 columns, not n = 3, so it is rejected before decomposing.
  EXPECT_EQ(0, svd_load_decompose(three, source));
}

TEST(Svd, AllocationFailuresShowInValidAndSolve) {
  container_messages messages;
  // Failing each of the nine allocations in svd_create in turn must leave one part empty. Each
  // failure adds one message, and the first part, a dmatrix, names its type.
  for (long nth = 1; nth <= 9; ++nth) {
    container_fail_allocation(nth);
    svdmat s;
    svd_create(s, 10, 3);
    container_fail_allocation(0);
    EXPECT_EQ(0, svd_valid(s)) << "allocation " << nth;
  }
  EXPECT_EQ(9u, messages.texts.size());
  EXPECT_EQ("Out of memory in dmatrix", messages.texts[0]);

  svdmat s;
  load(s, random_matrix(5, 2, 2, 1, 7));
  ASSERT_EQ(1, svd_decompose(s));
  dvector b(5), x;
  // svd_solve allocates twice, x and its work vector; failing either one must return 0.
  for (long nth = 1; nth <= 2; ++nth) {
    container_fail_allocation(nth);
    EXPECT_EQ(0, svd_solve(s, b, x)) << "allocation " << nth;
    container_fail_allocation(0);
  }
  EXPECT_EQ(1, svd_solve(s, b, x));
}

}  // namespace
