// For the tests and the benchmark of Multiple regression and Component
// analysis: a generated worksheet of many rows, and reference figures computed
// from its single-precision cells by another route, in long double: the
// normal equations solved by Cholesky's method for the regression, and the
// eigenvalues and eigenvectors of the covariance matrix by Jacobi's method
// for the components.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sheet_model/data_sheet.h"

namespace multivariate_reference {

using real = long double;

/// Fills an empty sheet with `rows` rows of k + 1 columns: C1..Ck correlated
/// predictors around 1000, 2000, ... (so that sums in single precision would
/// drift), C(k+1) a linear function of them plus noise. The same arguments
/// give the same numbers. False when the sheet could not be grown.
inline bool generate(data_sheet& sheet, int rows, int k) {
  for (int c = 1; c <= k + 1; ++c)
    if (!sheet.insert_column(c)) return false;
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  auto uniform = [&] {  // in (0, 1)
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (double((state >> 11) | 1) / 9007199254740992.0);
  };
  auto normal = [&] { return std::sqrt(-2 * std::log(uniform())) * std::cos(6.283185307179586 * uniform()); };
  std::vector<double> z(size_t(k) + 1);
  for (int r = 0; r < rows; ++r) {
    if (!sheet.insert_row(r)) return false;
    for (double& v : z) v = normal();
    double y = 50;
    for (int j = 0; j < k; ++j) {
      const float x = float(1000.0 * (j + 1) + 10 * z[size_t(j)] + 5 * z[size_t(j + 1)]);
      sheet.cell(r, j + 1) = x;
      y += 0.5 * (j + 1) * x;
    }
    sheet.cell(r, k + 1) = float(y + 20 * normal());
  }
  return true;
}

/// The selected cells of the columns with their means, and the matrix of
/// sums of products of the centred columns.
struct centred {
  std::vector<real> mean;
  std::vector<std::vector<float>> data;  // per column, as stored
  std::vector<std::vector<real>> products;
  real at(size_t column, size_t row) const { return real(data[column][row]) - mean[column]; }
  centred(const data_sheet& sheet, const std::vector<int>& columns) {
    const size_t k = columns.size();
    data.assign(k, {});
    mean.assign(k, 0);
    for (size_t j = 0; j < k; ++j) {
      for (int r = 0; r < sheet.row_count; ++r)
        if (sheet.row_valid(r)) data[j].push_back(sheet.cell(r, columns[j]));
      for (float v : data[j]) mean[j] += v;
      mean[j] /= real(data[j].size());
    }
    products.assign(k, std::vector<real>(k, 0));
    std::vector<real> row(k);
    for (size_t i = 0; i < data[0].size(); ++i) {
      for (size_t p = 0; p < k; ++p) row[p] = at(p, i);
      for (size_t p = 0; p < k; ++p)
        for (size_t q = 0; q <= p; ++q) products[p][q] += row[p] * row[q];
    }
    for (size_t p = 0; p < k; ++p)
      for (size_t q = 0; q < p; ++q) products[q][p] = products[p][q];
  }
};

/// Solves a·x = b for a symmetric positive definite a (Cholesky).
inline std::vector<real> cholesky_solve(std::vector<std::vector<real>> a, std::vector<real> b) {
  const size_t n = b.size();
  for (size_t j = 0; j < n; ++j) {
    for (size_t k = 0; k < j; ++k) a[j][j] -= a[j][k] * a[j][k];
    a[j][j] = std::sqrt(a[j][j]);
    for (size_t i = j + 1; i < n; ++i) {
      for (size_t k = 0; k < j; ++k) a[i][j] -= a[i][k] * a[j][k];
      a[i][j] /= a[j][j];
    }
  }
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = 0; k < i; ++k) b[i] -= a[i][k] * b[k];
    b[i] /= a[i][i];
  }
  for (size_t i = n; i-- > 0;) {
    for (size_t k = i + 1; k < n; ++k) b[i] -= a[k][i] * b[k];
    b[i] /= a[i][i];
  }
  return b;
}

struct regression {
  real a = 0, ss_reg = 0, ms_res = 0, f = 0, r = 0;
  std::vector<real> b, se;
};

/// The least-squares fit of column y on the columns x.
inline regression fit(const data_sheet& sheet, int y, const std::vector<int>& x) {
  std::vector<int> all = x;
  all.push_back(y);
  const centred c(sheet, all);
  const size_t k = x.size();
  const real n = real(c.data[0].size());
  std::vector<std::vector<real>> sxx(k, std::vector<real>(k));
  std::vector<real> sxy(k);
  for (size_t p = 0; p < k; ++p) {
    for (size_t q = 0; q < k; ++q) sxx[p][q] = c.products[p][q];
    sxy[p] = c.products[p][k];
  }
  regression out;
  out.b = cholesky_solve(sxx, sxy);
  out.a = c.mean[k];
  for (size_t j = 0; j < k; ++j) out.a -= out.b[j] * c.mean[j];
  real ss_res = 0;
  for (size_t i = 0; i < c.data[k].size(); ++i) {
    real e = c.at(k, i);
    for (size_t j = 0; j < k; ++j) e -= out.b[j] * c.at(j, i);
    ss_res += e * e;
  }
  const real ss_y = c.products[k][k];
  out.ss_reg = ss_y - ss_res;
  out.ms_res = ss_res / (n - real(k) - 1);
  out.f = (out.ss_reg / real(k)) / out.ms_res;
  out.r = std::sqrt(out.ss_reg / ss_y);
  for (size_t i = 0; i < k; ++i) {
    std::vector<real> unit(k, 0);
    unit[i] = 1;
    out.se.push_back(std::sqrt(out.ms_res * cholesky_solve(sxx, unit)[i]));
  }
  return out;
}

struct components {
  std::vector<real> share;                     // largest first
  std::vector<std::vector<real>> correlation;  // [variable][component]
};

/// The principal components of the centred, unscaled columns.
inline components analyse(const data_sheet& sheet, const std::vector<int>& columns) {
  const centred c(sheet, columns);
  const size_t k = columns.size();
  std::vector<std::vector<real>> a = c.products, v(k, std::vector<real>(k, 0));
  for (size_t i = 0; i < k; ++i) v[i][i] = 1;
  for (int sweep = 0; sweep < 100; ++sweep) {
    real off = 0;
    for (size_t p = 0; p < k; ++p)
      for (size_t q = p + 1; q < k; ++q) off += a[p][q] * a[p][q];
    if (off == 0) break;
    for (size_t p = 0; p < k; ++p)
      for (size_t q = p + 1; q < k; ++q) {
        if (a[p][q] == 0) continue;
        const real theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const real t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const real cs = 1 / std::sqrt(t * t + 1), sn = t * cs;
        for (size_t i = 0; i < k; ++i) {  // columns p, q
          const real x = a[i][p], y = a[i][q];
          a[i][p] = cs * x - sn * y;
          a[i][q] = sn * x + cs * y;
        }
        for (size_t i = 0; i < k; ++i) {  // rows p, q
          const real x = a[p][i], y = a[q][i];
          a[p][i] = cs * x - sn * y;
          a[q][i] = sn * x + cs * y;
        }
        for (size_t i = 0; i < k; ++i) {
          const real x = v[i][p], y = v[i][q];
          v[i][p] = cs * x - sn * y;
          v[i][q] = sn * x + cs * y;
        }
      }
  }
  std::vector<size_t> order(k);
  for (size_t j = 0; j < k; ++j) order[j] = j;
  std::sort(order.begin(), order.end(), [&](size_t p, size_t q) { return a[p][p] > a[q][q]; });
  real total = 0;
  for (size_t j = 0; j < k; ++j) total += a[j][j];
  components out;
  out.correlation.assign(k, std::vector<real>(k));
  for (size_t j = 0; j < k; ++j) {
    const real lambda = a[order[j]][order[j]];
    out.share.push_back(lambda / total);
    for (size_t i = 0; i < k; ++i)
      out.correlation[i][j] = v[i][order[j]] * std::sqrt(lambda) / std::sqrt(c.products[i][i]);
  }
  return out;
}

}  // namespace multivariate_reference
