// dvector and dmatrix: vectors and matrices of doubles in one contiguous
// block each, for the matrix algebra. Like the worksheet's containers they
// never throw: an allocation that fails (or that the allocation seam refuses)
// is reported in words through container_message and leaves the object
// empty, and the caller sees a size of 0.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "sheet_model/containers.h"

namespace dense_detail {
/// n cleared doubles, or null after "Out of memory in <what>".
inline std::unique_ptr<double[]> allocate(size_t n, const char* what) {
  std::unique_ptr<double[]> p(container_new_array<double>(n == 0 ? 1 : n));
  if (!p) {
    char text[80];
    std::snprintf(text, sizeof text, "Out of memory in %s", what);
    container_message(text);
  }
  return p;
}
}  // namespace dense_detail

/// A vector of n doubles.
class dvector {
 public:
  dvector() = default;
  /// n cleared elements; on failure the message and an empty vector.
  explicit dvector(int n) { set_size(n); }

  /// Drops the old contents and makes n cleared elements. Returns 1, or 0
  /// after "Out of memory in dvector" (the vector is then empty).
  int set_size(int n) {
    data_.reset();
    n_ = 0;
    if (n < 0) return 0;
    data_ = dense_detail::allocate(size_t(n), "dvector");
    if (!data_) return 0;
    n_ = n;
    return 1;
  }
  int size() const { return n_; }
  double* data() { return data_.get(); }
  const double* data() const { return data_.get(); }
  double& operator[](int i) {
    assert(i >= 0 && i < n_);
    return data_[size_t(i)];
  }
  double operator[](int i) const {
    assert(i >= 0 && i < n_);
    return data_[size_t(i)];
  }

 private:
  std::unique_ptr<double[]> data_;
  int n_ = 0;
};

/// A rows x columns matrix of doubles stored row after row in one block, so
/// that a million rows cost one allocation and a pass over them runs through
/// memory in order. Element (r, c) is m[r][c], from 0.
class dmatrix {
 public:
  dmatrix() = default;
  dmatrix(int rows, int columns) { set_size(rows, columns); }

  /// Drops the old contents and makes a cleared rows x columns matrix.
  /// Returns 1, or 0 after "Out of memory in dmatrix" (it is then empty).
  int set_size(int rows, int columns) {
    data_.reset();
    nrows_ = ncols_ = 0;
    if (rows < 0 || columns < 0) return 0;
    data_ = dense_detail::allocate(size_t(rows) * size_t(columns), "dmatrix");
    if (!data_) return 0;
    nrows_ = rows;
    ncols_ = columns;
    return 1;
  }
  int nrows() const { return nrows_; }
  int ncols() const { return ncols_; }
  double* operator[](int r) {
    assert(r >= 0 && r < nrows_);
    return data_.get() + size_t(r) * size_t(ncols_);
  }
  const double* operator[](int r) const {
    assert(r >= 0 && r < nrows_);
    return data_.get() + size_t(r) * size_t(ncols_);
  }
  /// Keeps the first `rows` rows (at most nrows()); the block is not moved.
  void keep_rows(int rows) {
    assert(rows >= 0 && rows <= nrows_);
    nrows_ = rows;
  }

 private:
  std::unique_ptr<double[]> data_;
  int nrows_ = 0;
  int ncols_ = 0;
};
