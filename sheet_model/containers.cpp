#include "sheet_model/containers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// ---------------------------------------------------------------- messages

static container_message_hook message_hook;

container_message_hook set_container_message(container_message_hook hook) {
  container_message_hook old = message_hook;
  message_hook = hook;
  return old;
}

void container_message(const char* text) {
  if (message_hook.routine)
    message_hook.routine(message_hook.context, text);
  else
    std::fprintf(stderr, "%s\n", text);
}

static container_fatal_routine fatal_routine;

container_fatal_routine set_container_fatal(container_fatal_routine routine) {
  container_fatal_routine old = fatal_routine;
  fatal_routine = routine;
  return old;
}

void container_fatal(int status, const char* text) {
  if (fatal_routine) fatal_routine(status, text);
  std::fprintf(stderr, "%s\n", text);
  std::exit(status);
}

// ---------------------------------------------------------------- allocation seam

static long allocations_seen;   // requests since the seam was last set
static long fail_at;            // 0: never refuse
static bool fail_persistent;

void container_fail_allocation(long nth, bool persistent) {
  allocations_seen = 0;
  fail_at = nth;
  fail_persistent = persistent;
}

long container_allocations() { return allocations_seen; }

bool allocation_permitted() {
  ++allocations_seen;
  if (fail_at <= 0) return true;
  if (allocations_seen == fail_at) return false;
  return !(fail_persistent && allocations_seen > fail_at);
}

static float* new_floats(int n) { return container_new_array<float>(static_cast<size_t>(n)); }

// ---------------------------------------------------------------- realvec

realvec::realvec(int n) {
  data_ = n >= 0 ? new_floats(n) : nullptr;
  if (!data_) {
    container_message("Out of memory in realvec(2)");
    return;
  }
  n_ = n;
}

void realvec::swap(realvec& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(n_, other.n_);
}

// ---------------------------------------------------------------- rv2d

rv2d::rv2d(int nrows, int ncols) { set_size(nrows, ncols); }

void rv2d::swap(rv2d& other) noexcept {
  std::swap(rows_, other.rows_);
  std::swap(ncols_, other.ncols_);
  std::swap(nrows_, other.nrows_);
  std::swap(capacity_, other.capacity_);
}

void rv2d::release() {
  for (int r = 0; r < nrows_; ++r) delete[] rows_[r];
  delete[] rows_;
  rows_ = nullptr;
  ncols_ = nrows_ = capacity_ = 0;
}

int rv2d::set_size(int rows, int columns) {
  release();
  if (rows < 0 || columns < 0) {
    container_message("Out of memory in rv2d (1)");
    return 0;
  }
  float** array = container_new_array<float*>(static_cast<size_t>(rows));
  if (!array) {
    container_message("Out of memory in rv2d (1)");
    return 0;
  }
  for (int r = 0; r < rows; ++r) {
    array[r] = new_floats(columns);
    if (!array[r]) {
      container_message("Out of memory in rv2d (2)");
      for (int done = 0; done < r; ++done) delete[] array[done];
      delete[] array;
      return 0;
    }
  }
  rows_ = array;
  capacity_ = nrows_ = rows;
  ncols_ = columns;
  return 1;
}

int rv2d::copy_from(const rv2d& source) {
  if (&source == this) return 1;
  if (source.nrows_ != nrows_ || source.ncols_ != ncols_) {
    if (!set_size(source.nrows_, source.ncols_)) return 0;
  }
  for (int r = 0; r < nrows_; ++r)
    std::copy(source.rows_[r], source.rows_[r] + ncols_, rows_[r]);
  return 1;
}

int rv2d::product(const rv2d& a, const rv2d& b) {
  if (b.nrows_ < a.ncols_) {
    container_message("Bad shapes in product()");
    return 0;
  }
  rv2d result;
  if (!result.set_size(a.nrows_, b.ncols_)) {
    release();
    return 0;
  }
  for (int i = 0; i < a.nrows_; ++i) {
    const float* arow = a.rows_[i];
    for (int j = 0; j < b.ncols_; ++j) {
      float sum = 0;
      for (int k = 0; k < a.ncols_; ++k) sum += arow[k] * b.rows_[k][j];
      result.rows_[i][j] = sum;
    }
  }
  swap(result);  // a and b may be this matrix: they stay whole until here
  return 1;
}

// The row array starts at 100 slots and then doubles, so that appending n
// rows one at a time copies O(n) pointers in all.
static constexpr int first_row_slots = 100;

int rv2d::add_row(int r) {
  if (r == -1) r = nrows_;
  if (r < 0 || r > nrows_) {
    container_message("Bad row value in add_row()");
    return 0;
  }
  if (nrows_ == capacity_) {
    int step = std::max(first_row_slots, capacity_);
    if (capacity_ > INT_MAX - step) step = INT_MAX - capacity_;
    float** array = step > 0 ? container_new_array<float*>(static_cast<size_t>(capacity_) + step) : nullptr;
    if (!array) {
      container_message("Out of memory in add_row()  (1)");
      return 0;
    }
    if (nrows_ > 0) std::memcpy(array, rows_, sizeof(float*) * static_cast<size_t>(nrows_));
    delete[] rows_;
    rows_ = array;
    capacity_ += step;
  }
  float* row = new_floats(ncols_);
  if (!row) {
    container_message("Out of memory in add_row()  (2)");
    return 0;
  }
  std::memmove(rows_ + r + 1, rows_ + r, sizeof(float*) * static_cast<size_t>(nrows_ - r));
  rows_[r] = row;
  ++nrows_;
  return 1;
}

int rv2d::del_row(int r) {
  if (r == -1) r = nrows_ - 1;
  if (r < 0 || r >= nrows_) {
    container_message("Bad row value in del_row()");
    return 0;
  }
  delete[] rows_[r];
  --nrows_;
  std::memmove(rows_ + r, rows_ + r + 1, sizeof(float*) * static_cast<size_t>(nrows_ - r));
  rows_[nrows_] = nullptr;
  return 1;
}

int rv2d::add_col(int c) {
  if (c == -1) c = ncols_;
  if (c < 0 || c > ncols_) {
    container_message("Bad column value in add_col()");
    return 0;
  }
  const int wide = ncols_ + 1;
  float* work = ncols_ < INT_MAX ? new_floats(wide) : nullptr;
  if (!work) {
    container_message("Out of memory in add_col()  (1)");
    return 0;
  }
  for (int r = 0; r < nrows_; ++r) {
    float* old = rows_[r];
    std::copy(old, old + c, work);
    work[c] = 0;
    std::copy(old + c, old + ncols_, work + c + 1);
    // The widened row is allocated before the old one is released, so a
    // failure here leaves row r as it was.
    float* row = new_floats(wide);
    if (!row) {
      container_message("Out of memory in add_col()  (1)");
      // Undo rows r-1 down to 0: give each back an allocation of the old
      // width; failing that, move its values back into the old layout
      // inside the widened allocation.
      for (int back = r - 1; back >= 0; --back) {
        float* widened = rows_[back];
        float* narrow = new_floats(ncols_);
        if (narrow) {
          std::copy(widened, widened + c, narrow);
          std::copy(widened + c + 1, widened + wide, narrow + c);
          delete[] widened;
          rows_[back] = narrow;
        } else {
          std::copy(widened + c + 1, widened + wide, widened + c);
        }
      }
      delete[] work;
      return 0;
    }
    std::copy(work, work + wide, row);
    delete[] old;
    rows_[r] = row;
  }
  ncols_ = wide;
  delete[] work;
  return 1;
}

// Needs no memory: each row gets a narrowed copy when one can be allocated
// and is otherwise narrowed in place, so removing a column cannot fail for
// lack of memory (a command can always take back a column it has added).
int rv2d::del_col(int c) {
  if (c == -1) c = ncols_ - 1;
  if (c < 0 || c > ncols_ - 1) {
    container_message("Bad column value in del_col()");
    return 0;
  }
  const int narrow = ncols_ - 1;
  for (int r = 0; r < nrows_; ++r) {
    float* old = rows_[r];
    float* row = new_floats(narrow);
    if (row) {
      std::copy(old, old + c, row);
      std::copy(old + c + 1, old + ncols_, row + c);
      delete[] old;
      rows_[r] = row;
    } else {
      std::copy(old + c + 1, old + ncols_, old + c);  // keep the longer allocation
    }
  }
  ncols_ = narrow;
  return 1;
}

int rv2d::sort_rows(int column, bool descending, void (*tick)(void*), void* context) {
  if (column < 0 || column >= ncols_) {
    container_message("Bad column value in sort_rows()");
    return 0;
  }
  // For numbers this is the sign of the single-precision difference
  // (first - second); NaN is put above every number so that the order is
  // a strict weak ordering whatever the cells hold.
  unsigned comparisons = 0;
  auto below = [&](const float* x, const float* y) {
    if (tick && (++comparisons & 0xFFFF) == 0) tick(context);
    float a = x[column], b = y[column];
    if (std::isnan(b)) return !std::isnan(a);
    if (std::isnan(a)) return false;
    return a - b < 0;
  };
  if (descending)
    std::sort(rows_, rows_ + nrows_, [&](const float* x, const float* y) { return below(y, x); });
  else
    std::sort(rows_, rows_ + nrows_, below);
  return 1;
}
