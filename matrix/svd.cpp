#include "matrix/svd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sheet_model/data_sheet.h"

// How the decomposition goes. A tall m x n matrix A is first reduced by n
// Householder reflections to A = Q·R with R triangular (n x n): two passes
// down the rows per column, which is where the O(m·n²) time goes. R is then
// decomposed by Golub and Reinsch's method, R = U_R·W·Vᵀ: Householder
// bidiagonalisation, accumulation of the transformations, and implicitly
// shifted QR steps on the bidiagonal form. Finally U = Q·U_R is formed in
// the place of A, again in two passes per column and one more for the
// product. Columns of R that are exactly zero (a column of A that was zero:
// a constant column, once centred) are moved to the end before the
// bidiagonalisation, where they stay zero and give singular values of
// exactly 0 instead of values near rounding level.

namespace {

/// sqrt(p² + q²) without overflow or underflow on the way.
double hypotenuse(double p, double q) {
  const double ap = std::fabs(p), aq = std::fabs(q);
  if (ap > aq) {
    const double t = aq / ap;
    return ap * std::sqrt(1 + t * t);
  }
  if (aq != 0) {
    const double t = ap / aq;
    return aq * std::sqrt(1 + t * t);
  }
  return 0;
}

/// Columns j and k of m become c·(column j) + s·(column k) and
/// c·(column k) − s·(column j).
void rotate_columns(dmatrix& m, int j, int k, double c, double s) {
  for (int r = 0; r < m.nrows(); ++r) {
    double* row = m[r];
    const double x = row[j], y = row[k];
    row[j] = c * x + s * y;
    row[k] = c * y - s * x;
  }
}

/// The plane rotation (c, s) that takes (y, z) to (r, 0).
struct rotation {
  double c = 1, s = 0, r = 0;
  rotation(double y, double z) {
    r = hypotenuse(y, z);
    if (r != 0) c = y / r, s = z / r;
  }
};

// ------------------------------------------------------------ A = Q·R

/// Householder triangularisation of the m x n matrix a (m >= n) in place. R
/// goes to r (cleared below the diagonal). Reflection i keeps its vector in
/// column i of a from row i down and its factor in beta[i]; the reflection is
/// I − beta·v·vᵀ, and beta = 0 means none (the column was already zero).
/// `dots` is work space of n.
void triangularise(dmatrix& a, dmatrix& r, double* beta, double* dots) {
  const int m = a.nrows(), n = a.ncols();
  for (int i = 0; i < n; ++i) std::fill(r[i], r[i] + n, 0.0);
  for (int i = 0; i < n; ++i) {
    // One pass: the products of column i with itself and the later columns.
    std::fill(dots + i, dots + n, 0.0);
    for (int k = i; k < m; ++k) {
      const double* row = a[k];
      const double x = row[i];
      if (x != 0)
        for (int j = i; j < n; ++j) dots[j] += x * row[j];
    }
    double* top = a[i];
    const double norm = std::sqrt(dots[i]);
    if (norm == 0) {
      beta[i] = 0;
      for (int j = i; j < n; ++j) r[i][j] = top[j];
      continue;
    }
    const double x0 = top[i];
    const double alpha = x0 > 0 ? -norm : norm;  // what the column becomes
    const double v0 = x0 - alpha;                // |v0| = |x0| + norm
    beta[i] = 1 / (norm * std::fabs(v0));
    // vᵀ·(column j) = dots[j] − x0·a[i][j] + v0·a[i][j]; held as beta times it.
    for (int j = i + 1; j < n; ++j) dots[j] = beta[i] * (dots[j] - alpha * top[j]);
    // Second pass: apply the reflection to the later columns.
    for (int k = i; k < m; ++k) {
      double* row = a[k];
      const double vk = k == i ? v0 : row[i];
      if (vk != 0)
        for (int j = i + 1; j < n; ++j) row[j] -= vk * dots[j];
    }
    r[i][i] = alpha;
    for (int j = i + 1; j < n; ++j) r[i][j] = top[j];
    top[i] = v0;
  }
}

/// Replaces the reflection vectors in a by U = Q·U_R, where Q is the product
/// of the reflections (its first n columns) and U_R the n x n matrix u.
/// `sums` is work space of n.
void form_u(dmatrix& a, const double* beta, const dmatrix& u, double* sums) {
  const int m = a.nrows(), n = a.ncols();
  // Q, built backwards: column i is the reflection i applied to e_i, and the
  // later columns, already built, get reflection i applied to them.
  for (int i = n - 1; i >= 0; --i) {
    const double b = beta[i];
    if (b == 0) {
      for (int k = 0; k < m; ++k) a[k][i] = k == i ? 1 : 0;
      continue;
    }
    const double v0 = a[i][i];
    std::fill(sums + i + 1, sums + n, 0.0);
    for (int k = i; k < m; ++k) {
      const double* row = a[k];
      const double vk = row[i];
      if (vk != 0)
        for (int j = i + 1; j < n; ++j) sums[j] += vk * row[j];
    }
    for (int j = i + 1; j < n; ++j) sums[j] *= b;
    for (int k = i; k < m; ++k) {
      double* row = a[k];
      const double vk = row[i];
      for (int j = i + 1; j < n; ++j) row[j] -= vk * sums[j];
      row[i] = (k == i ? 1 : 0) - b * v0 * vk;
    }
    for (int k = 0; k < i; ++k) a[k][i] = 0;
  }
  // U = Q·U_R, a row at a time.
  for (int k = 0; k < m; ++k) {
    double* row = a[k];
    for (int c = 0; c < n; ++c) {
      double t = 0;
      for (int j = 0; j < n; ++j) t += row[j] * u[j][c];
      sums[c] = t;
    }
    std::memcpy(row, sums, sizeof(double) * size_t(n));
  }
}

// ------------------------------------------------------------ Golub-Reinsch on R

/// A vector inside a matrix: `len` elements `step` apart.
struct strided {
  double* p;
  ptrdiff_t step;
  int len;
  double& operator[](int i) const { return p[i * step]; }
};

/// Householder reflection P = I + x·xᵀ/h taking the vector to (d, 0, ..., 0).
/// The vector is first divided by the sum of its absolute values ("scale"),
/// and is replaced by x. Returns h, with `d` set; h = 0 (and d = 0) when the
/// vector is zero and no reflection is needed.
double make_reflection(const strided& x, double& d) {
  double scale = 0;
  for (int i = 0; i < x.len; ++i) scale += std::fabs(x[i]);
  d = 0;
  if (scale == 0) return 0;
  double s = 0;
  for (int i = 0; i < x.len; ++i) {
    x[i] /= scale;
    s += x[i] * x[i];
  }
  const double f = x[0];
  const double g = -std::copysign(std::sqrt(s), f);
  x[0] = f - g;
  d = scale * g;
  return f * g - s;
}

/// y = P·y for the reflection (x, h) of make_reflection.
void apply_reflection(const strided& x, double h, const strided& y) {
  double s = 0;
  for (int i = 0; i < x.len; ++i) s += x[i] * y[i];
  const double f = s / h;
  for (int i = 0; i < x.len; ++i) y[i] += f * x[i];
}

/// The state of the Golub-Reinsch decomposition of the n x n matrix u.
struct bidiagonal {
  dmatrix& u;       // the matrix; its left singular vectors at the end
  dmatrix& v;       // the right singular vectors
  double* d;        // diagonal: the singular values at the end
  double* e;        // e[i] is element (i-1, i); e[0] = 0
  double* h_left;   // the reflections' h, per column
  double* h_right;  // and per row
  int n;
  double anorm = 0;

  strided column(int i) { return {&u[i][i], n, n - i}; }
  strided column_below(int i, int j) { return {&u[i][j], n, n - i}; }  // column j from row i
  strided row(int i) { return {&u[i][i + 1], 1, n - i - 1}; }
  strided row_from(int i, int j) { return {&u[i][j], 1, n - j}; }  // row i from column j

  bool negligible(double x) const { return std::fabs(x) + anorm == anorm; }

  /// Left and right reflections turn u into bidiagonal form (d, e).
  void reduce() {
    e[0] = 0;
    for (int i = 0; i < n; ++i) {
      h_left[i] = make_reflection(column(i), d[i]);
      if (h_left[i] != 0)
        for (int j = i + 1; j < n; ++j) apply_reflection(column(i), h_left[i], column_below(i, j));
      h_right[i] = 0;
      if (i + 1 < n) {
        h_right[i] = make_reflection(row(i), e[i + 1]);
        if (h_right[i] != 0)
          for (int j = i + 1; j < n; ++j) apply_reflection(row(i), h_right[i], row_from(j, i + 1));
      }
      anorm = std::max(anorm, std::fabs(d[i]) + std::fabs(e[i]));
    }
  }

  /// v = P_0·P_1·...·P_(n-2), the right reflections, built backwards.
  void accumulate_right() {
    for (int i = 0; i < n; ++i) {
      std::fill(v[i], v[i] + n, 0.0);
      v[i][i] = 1;
    }
    for (int i = n - 2; i >= 0; --i) {
      if (h_right[i] == 0) continue;
      for (int j = i + 1; j < n; ++j) apply_reflection(row(i), h_right[i], {&v[i + 1][j], n, n - i - 1});
    }
  }

  /// u = Q_0·Q_1·...·Q_(n-1), the left reflections, built backwards in the
  /// place of their vectors (after accumulate_right, which needs the rows).
  void accumulate_left() {
    for (int i = n - 1; i >= 0; --i) {
      std::fill(u[i] + i + 1, u[i] + n, 0.0);
      const double h = h_left[i];
      if (h == 0) {
        for (int k = i; k < n; ++k) u[k][i] = k == i ? 1 : 0;
        continue;
      }
      for (int j = i + 1; j < n; ++j) apply_reflection(column(i), h, column_below(i, j));
      const double f = u[i][i] / h;
      for (int k = i + 1; k < n; ++k) u[k][i] *= f;
      u[i][i] = 1 + u[i][i] * f;
    }
  }

  /// With d[l-1] negligible: rotations of row l-1 against rows l..k carry
  /// e[l] away until what is left of it is negligible.
  void cancel(int l, int k) {
    double f = e[l];
    e[l] = 0;
    for (int i = l; i <= k; ++i) {
      if (negligible(f)) break;
      const rotation g(d[i], f);
      d[i] = g.r;
      rotate_columns(u, i, l - 1, g.c, g.s);
      if (i < k) {
        f = -g.s * e[i + 1];
        e[i + 1] *= g.c;
      }
    }
  }

  /// One implicitly shifted QR step on the block l..k (Golub and Kahan): the
  /// shift is the eigenvalue of the trailing 2 x 2 of BᵀB nearer its last
  /// element; a bulge introduced at the top is chased down to the bottom.
  void qr_step(int l, int k) {
    const double dk = d[k], dk1 = d[k - 1], ek = e[k], ek1 = k - 1 > l ? e[k - 1] : 0;
    const double t11 = dk1 * dk1 + ek1 * ek1, t12 = dk1 * ek, t22 = dk * dk + ek * ek;
    const double delta = (t11 - t22) / 2;
    const double root = delta + std::copysign(hypotenuse(delta, t12), delta);
    const double shift = root != 0 ? t22 - t12 * t12 / root : t22;
    double y = d[l] * d[l] - shift, z = d[l] * e[l + 1];
    for (int j = l; j < k; ++j) {
      // A rotation of columns j, j+1 zeroes z against y ...
      const rotation right(y, z);
      if (j > l) e[j] = right.r;
      const double dj = d[j], ej1 = e[j + 1], dj1 = d[j + 1];
      d[j] = right.c * dj + right.s * ej1;
      e[j + 1] = right.c * ej1 - right.s * dj;
      double bulge = right.s * dj1;
      d[j + 1] = right.c * dj1;
      rotate_columns(v, j, j + 1, right.c, right.s);
      // ... and leaves a bulge below the diagonal, which a rotation of rows
      // j, j+1 moves to the right of the super-diagonal.
      const rotation left(d[j], bulge);
      d[j] = left.r;
      const double e1 = e[j + 1], d1 = d[j + 1];
      e[j + 1] = left.c * e1 + left.s * d1;
      d[j + 1] = left.c * d1 - left.s * e1;
      rotate_columns(u, j, j + 1, left.c, left.s);
      if (j + 1 < k) {
        bulge = left.s * e[j + 2];
        e[j + 2] *= left.c;
        y = e[j + 1];
        z = bulge;
      }
    }
  }

  /// Diagonalises the bidiagonal form; false when a singular value has not
  /// converged within `limit` iterations.
  bool diagonalise(int limit) {
    for (int k = n - 1; k >= 0; --k) {
      for (int iteration = 1;; ++iteration) {
        int l = k;
        bool d_negligible = false;
        for (; l > 0; --l) {
          if (negligible(e[l])) break;
          if (negligible(d[l - 1])) {
            d_negligible = true;
            break;
          }
        }
        if (d_negligible) cancel(l, k);
        if (l == k) {
          if (d[k] < 0) {
            d[k] = -d[k];
            for (int i = 0; i < n; ++i) v[i][k] = -v[i][k];
          }
          break;
        }
        if (iteration >= limit) return false;
        qr_step(l, k);
      }
    }
    return true;
  }
};

/// Moves the columns of r that are exactly zero to the end, keeping the order
/// of the rest; order[c] is the original number of column c. `row` is work
/// space of n.
void zero_columns_last(dmatrix& r, int* order, double* row) {
  const int n = r.ncols();
  auto zero = [&](int c) {
    for (int i = 0; i < n; ++i)
      if (r[i][c] != 0) return false;
    return true;
  };
  int next = 0;
  for (int c = 0; c < n; ++c)
    if (!zero(c)) order[next++] = c;
  if (next == n) {
    for (int c = 0; c < n; ++c) order[c] = c;
    return;
  }
  for (int c = 0, z = next; c < n; ++c)
    if (zero(c)) order[z++] = c;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < n; ++c) row[c] = r[i][order[c]];
    std::memcpy(r[i], row, sizeof(double) * size_t(n));
  }
}

}  // namespace

void svd_create(svdmat& s, int m, int n) {
  s.a.set_size(m, n);
  s.w.set_size(n);
  s.v.set_size(n, n);
  s.mean.set_size(n);
  s.sd.set_size(n);
  s.r.set_size(n, n);
  s.v_work.set_size(n, n);
  s.work.set_size(5 * n);
  s.order.reset(n >= 0 ? container_new_array<int>(size_t(n) + 1) : nullptr);
  if (!s.order) container_message("Out of memory in svdmat");
  s.status = 0;
}

int svd_valid(const svdmat& s) {
  const int n = s.a.ncols();
  return s.a.nrows() > 0 && n > 0 && s.w.size() == n && s.v.nrows() == n && s.v.ncols() == n &&
         s.mean.size() == n && s.sd.size() == n && s.r.nrows() == n && s.v_work.nrows() == n &&
         s.work.size() == 5 * n && s.order != nullptr;
}

int svd_load_rows(svdmat& s, const data_sheet& sheet, int k, const int* columns) {
  if (s.a.nrows() != sheet.row_count || s.a.ncols() != k || s.w.size() != k || s.v.nrows() != k ||
      s.v.ncols() != k)
    return 0;
  int loaded = 0;
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    double* row = s.a[loaded++];
    for (int j = 0; j < k; ++j) row[j] = sheet.cell(r, columns[j]);
  }
  s.a.keep_rows(loaded);
  return loaded;
}

void svd_standardise(svdmat& s, int mode) {
  const int m = s.a.nrows(), n = s.a.ncols();
  double* sum = s.work.data();
  double* drift = sum + n;  // Σ(x − mean), which is 0 but for rounding
  double* squares = drift + n;
  std::fill(sum, sum + 3 * n, 0.0);
  for (int i = 0; i < m; ++i) {
    const double* row = s.a[i];
    for (int j = 0; j < n; ++j) sum[j] += row[j];
  }
  for (int j = 0; j < n; ++j) s.mean[j] = m > 0 ? sum[j] / m : 0;
  const bool centre = mode == 1 || mode == 2;
  for (int i = 0; i < m; ++i) {
    double* row = s.a[i];
    for (int j = 0; j < n; ++j) {
      const double x = row[j] - s.mean[j];
      drift[j] += x;
      squares[j] += x * x;
      if (centre) row[j] = x;
    }
  }
  for (int j = 0; j < n; ++j) {
    const double variance = m > 0 ? (squares[j] - drift[j] * drift[j] / m) / m : 0;
    s.sd[j] = variance > 0 ? std::sqrt(variance) : 0;
  }
  if (mode != 2) return;
  for (int i = 0; i < m; ++i) {
    double* row = s.a[i];
    for (int j = 0; j < n; ++j)
      if (s.sd[j] > 0) row[j] /= s.sd[j];
  }
}

int svd_decompose(svdmat& s) {
  s.status = 0;
  const int m = s.a.nrows(), n = s.a.ncols();
  if (m < n || !svd_valid(s)) return 0;
  double* beta = s.work.data();
  double* e = beta + n;
  double* h_left = e + n;
  double* h_right = h_left + n;
  double* scratch = h_right + n;

  triangularise(s.a, s.r, beta, scratch);
  zero_columns_last(s.r, s.order.get(), scratch);
  bidiagonal b{s.r, s.v_work, s.w.data(), e, h_left, h_right, n};
  b.reduce();
  b.accumulate_right();
  b.accumulate_left();
  if (!b.diagonalise(s.iteration_limit)) return 0;
  // V's rows back in the order of a's columns.
  for (int c = 0; c < n; ++c) std::memcpy(s.v[s.order[c]], s.v_work[c], sizeof(double) * size_t(n));
  form_u(s.a, beta, s.r, scratch);
  s.status = 1;
  return 1;
}

int svd_load_decompose(svdmat& s, const rv2d& source) {
  s.status = 0;
  if (source.ncols() != s.w.size()) return 0;
  if (s.a.nrows() != source.nrows() || s.a.ncols() != source.ncols())
    if (!s.a.set_size(source.nrows(), source.ncols())) return 0;
  for (int i = 0; i < source.nrows(); ++i)
    for (int j = 0; j < source.ncols(); ++j) s.a[i][j] = source[i][j];
  return svd_decompose(s);
}

void svd_drop_small(svdmat& s, float tol) {
  double wmax = 0;
  for (int j = 0; j < s.w.size(); ++j)
    if (s.w[j] > wmax) wmax = s.w[j];
  const double floor = double(tol) * wmax;
  for (int j = 0; j < s.w.size(); ++j)
    if (s.w[j] < floor) s.w[j] = 0;
}

int svd_solve(const svdmat& s, const dvector& b, dvector& x) {
  const int m = s.a.nrows(), n = s.a.ncols();
  dvector t(n);
  if (t.size() != n || !x.set_size(n)) return 0;
  for (int i = 0; i < m; ++i) {
    const double* row = s.a[i];
    const double bi = b[i];
    for (int j = 0; j < n; ++j) t[j] += row[j] * bi;
  }
  for (int j = 0; j < n; ++j) t[j] = s.w[j] != 0 ? t[j] / s.w[j] : 0;
  for (int j = 0; j < n; ++j) {
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += s.v[j][k] * t[k];
    x[j] = sum;
  }
  return 1;
}
