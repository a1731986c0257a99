// svdmat: a data matrix of observations (rows) by variables (columns) with
// its singular value decomposition A = U·W·Vᵀ, as Multiple regression and
// Component analysis use it: load the selected worksheet rows, centre (and
// perhaps scale) the columns, decompose, drop negligible singular values and
// solve least-squares systems.
//
// Everything is held and computed in double precision, so that the figures do
// not depend on how many rows there are or how the columns are scaled; the
// worksheet's single-precision cells are widened as they are loaded. The data
// matrix is one contiguous block, and decomposing an m x n matrix costs
// O(m·n²) time and no memory beyond what svd_create allocated.
//
//   svdmat s;
//   svd_create(s, sheet.row_count, k);
//   if (!svd_valid(s) || svd_load_rows(s, sheet, k, columns) == 0) ...error 9
//   svd_standardise(s, 1);
//   if (!svd_decompose(s)) ...error 11
#pragma once

#include <memory>

#include "matrix/dense.h"

class data_sheet;
class rv2d;

struct svdmat {
  dmatrix a;     // m x n: the data; after svd_decompose, U (orthonormal columns)
  dvector w;     // the n singular values (W's diagonal), in the order found
  dmatrix v;     // n x n: the right singular vectors as columns (V, not Vᵀ)
  dvector mean;  // column means, set by svd_standardise
  dvector sd;    // column standard deviations (divisor m), set by svd_standardise
  int status = 0;            // 0 after svd_create; 1 or 0: the last svd_decompose
  int iteration_limit = 30;  // iterations per singular value before decomposing fails

  // Work space, allocated by svd_create so that svd_decompose never allocates.
  dmatrix r;       // n x n: the triangular factor, then its left singular vectors
  dmatrix v_work;  // n x n
  dvector work;    // 5n
  std::unique_ptr<int[]> order;  // n: column order of the triangular factor
};

/// Allocates a (m x n), w, v, mean, sd and the work space; status = 0. A part
/// that cannot be allocated is reported in words (container_message) and
/// left empty, which svd_valid then shows.
void svd_create(svdmat& s, int m, int n);

/// 1 when every part svd_create allocated is there with its size (a has at
/// least one element), else 0.
int svd_valid(const svdmat& s);

/// For an svdmat created with m = the worksheet's row count and n = k: copies
/// the cells of the k columns (numbers 1..column_count) of every selected row
/// (row_valid), in row order, into the rows of a, then keeps only the rows
/// loaded. Returns the number of rows loaded; 0 when the sizes do not match.
int svd_load_rows(svdmat& s, const data_sheet& sheet, int k, const int* columns);

/// Sets mean and sd from the columns of a (sums in double, the variance by
/// two passes, never below 0). Mode 1 subtracts the means; mode 2 also
/// divides by the standard deviations, leaving a column that does not vary
/// (sd = 0) at zero; any other mode leaves a unchanged.
void svd_standardise(svdmat& s, int mode);

/// Decomposes a in place: a becomes U, w the singular values (all >= 0), v
/// the matrix V. Returns and stores in status 1, or 0 when a has fewer rows
/// than columns (nothing is done) or a singular value has not converged
/// within iteration_limit (a, w and v then hold nothing usable). A column of
/// a that is exactly zero gets a singular value of exactly 0, and its unit
/// vector as its column of V.
int svd_decompose(svdmat& s);

/// Copies the source into a (reallocating a when its row count differs),
/// then svd_decompose. Returns 0 without decomposing when the source's column
/// count is not n or a cannot be allocated (svd_valid then fails).
int svd_load_decompose(svdmat& s, const rv2d& source);

/// Sets to 0 every singular value strictly below tol times the largest.
void svd_drop_small(svdmat& s, float tol);

/// x = V·W⁺·Uᵀ·b, the least-squares solution of a·x = b ignoring every
/// direction whose singular value is 0. b holds one element per row of a.
/// Returns 1, or 0 when x or the work vector cannot be allocated.
int svd_solve(const svdmat& s, const dvector& b, dvector& x);
