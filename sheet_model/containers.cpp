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

// Floats left as they are; the caller fills them.
static float* new_raw_floats(size_t n) {
  if (!allocation_permitted()) return nullptr;
  return new (std::nothrow) float[n];
}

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
  std::swap(blocks_, other.blocks_);
  std::swap(block_slots_, other.block_slots_);
  std::swap(ncols_, other.ncols_);
  std::swap(nrows_, other.nrows_);
  std::swap(capacity_, other.capacity_);
}

void rv2d::release() {
  for (int b = 0; b < block_count(); ++b) delete[] blocks_[b];
  delete[] blocks_;
  blocks_ = nullptr;
  block_slots_ = ncols_ = nrows_ = capacity_ = 0;
}

static size_t floats_for(int rows, int columns) { return static_cast<size_t>(rows) * static_cast<size_t>(columns); }

int rv2d::set_size(int rows, int columns) {
  release();
  if (rows < 0 || columns < 0) {
    container_message("Out of memory in rv2d (1)");
    return 0;
  }
  const int blocks = static_cast<int>((static_cast<long long>(rows) + block_rows - 1) / block_rows);
  float** array = container_new_array<float*>(static_cast<size_t>(blocks));
  if (!array) {
    container_message("Out of memory in rv2d (1)");
    return 0;
  }
  for (int b = 0; b < blocks; ++b) {
    array[b] = container_new_array<float>(floats_for(std::min(block_rows, rows - b * block_rows), columns));
    if (!array[b]) {
      container_message("Out of memory in rv2d (2)");
      for (int done = 0; done < b; ++done) delete[] array[done];
      delete[] array;
      return 0;
    }
  }
  blocks_ = array;
  block_slots_ = blocks;
  capacity_ = nrows_ = rows;
  ncols_ = columns;
  return 1;
}

int rv2d::copy_from(const rv2d& source) {
  if (&source == this) return 1;
  if (source.nrows_ != nrows_ || source.ncols_ != ncols_) {
    if (!set_size(source.nrows_, source.ncols_)) return 0;
  }
  for (int r = 0; r < nrows_; ++r) std::copy(source.row(r), source.row(r) + ncols_, row(r));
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
    const float* arow = a[i];
    float* out = result[i];
    for (int j = 0; j < b.ncols_; ++j) {
      float sum = 0;
      for (int k = 0; k < a.ncols_; ++k) sum += arow[k] * b[k][j];
      out[j] = sum;
    }
  }
  swap(result);  // a and b may be this matrix: they stay whole until here
  return 1;
}

// Room starts at 100 rows and doubles until the first block is whole; then
// whole blocks are added, so appending n rows one at a time copies O(n).
static constexpr int first_rows = 100;

bool rv2d::grow() {
  const int blocks = block_count();
  const int last_rows = blocks > 0 ? rows_in_block(blocks - 1) : block_rows;
  if (last_rows < block_rows) {
    // The last block is short: replace it by a larger one.
    const int rows = std::min(block_rows, std::max(first_rows, 2 * last_rows));
    float* bigger = new_raw_floats(floats_for(rows, ncols_));
    if (!bigger) {
      container_message("Out of memory in add_row()  (2)");
      return false;
    }
    float*& last = blocks_[blocks - 1];
    std::copy(last, last + floats_for(nrows_ - (blocks - 1) * block_rows, ncols_), bigger);
    delete[] last;
    last = bigger;
    capacity_ += rows - last_rows;
    return true;
  }
  if (capacity_ > INT_MAX - block_rows) {
    container_message("Out of memory in add_row()  (1)");
    return false;
  }
  if (blocks == block_slots_) {
    const int slots = std::max(4, 2 * block_slots_);
    float** array = container_new_array<float*>(static_cast<size_t>(slots));
    if (!array) {
      container_message("Out of memory in add_row()  (1)");
      return false;
    }
    if (blocks > 0) std::memcpy(array, blocks_, sizeof(float*) * static_cast<size_t>(blocks));
    delete[] blocks_;
    blocks_ = array;
    block_slots_ = slots;
  }
  const int rows = blocks == 0 ? first_rows : block_rows;
  float* block = new_raw_floats(floats_for(rows, ncols_));
  if (!block) {
    container_message("Out of memory in add_row()  (2)");
    return false;
  }
  blocks_[blocks] = block;
  capacity_ += rows;
  return true;
}

int rv2d::add_row(int r) {
  if (r == -1) r = nrows_;
  if (r < 0 || r > nrows_) {
    container_message("Bad row value in add_row()");
    return 0;
  }
  if (nrows_ == capacity_ && !grow()) return 0;
  const size_t width = static_cast<size_t>(ncols_);
  for (int i = nrows_; i > r; --i) std::memcpy(row(i), row(i - 1), sizeof(float) * width);
  std::fill(row(r), row(r) + width, 0.0f);
  ++nrows_;
  return 1;
}

int rv2d::del_row(int r) {
  if (r == -1) r = nrows_ - 1;
  if (r < 0 || r >= nrows_) {
    container_message("Bad row value in del_row()");
    return 0;
  }
  const size_t width = static_cast<size_t>(ncols_);
  for (int i = r; i + 1 < nrows_; ++i) std::memcpy(row(i), row(i + 1), sizeof(float) * width);
  --nrows_;
  return 1;
}

// Rows of block b that hold data rows.
static int used_rows(int b, int nrows) {
  return std::clamp(nrows - b * rv2d::block_rows, 0, rv2d::block_rows);
}

// Copies `rows` rows of `from` columns into rows of `from` - 1 columns,
// leaving out column c. `to` may be `from` (narrowing in place).
static void drop_column(float* to, const float* from, int rows, int columns, int c) {
  const size_t narrow = static_cast<size_t>(columns - 1);
  for (int i = 0; i < rows; ++i) {
    const float* in = from + static_cast<size_t>(i) * static_cast<size_t>(columns);
    float* out = to + static_cast<size_t>(i) * narrow;
    std::memmove(out, in, sizeof(float) * static_cast<size_t>(c));
    std::memmove(out + c, in + c + 1, sizeof(float) * (narrow - static_cast<size_t>(c)));
  }
}

int rv2d::add_col(int c) {
  if (c == -1) c = ncols_;
  if (c < 0 || c > ncols_) {
    container_message("Bad column value in add_col()");
    return 0;
  }
  if (ncols_ == INT_MAX) {
    container_message("Out of memory in add_col()  (1)");
    return 0;
  }
  const int wide = ncols_ + 1;
  const size_t before = static_cast<size_t>(c), after = static_cast<size_t>(ncols_ - c);
  for (int b = 0; b < block_count(); ++b) {
    // The widened block is allocated before the old one is released, so a
    // failure leaves block b as it was.
    float* widened = new_raw_floats(floats_for(rows_in_block(b), wide));
    if (!widened) {
      container_message("Out of memory in add_col()  (1)");
      // Undo blocks b-1 down to 0: give each back an allocation of the old
      // width; failing that, narrow it in place.
      for (int back = b - 1; back >= 0; --back) {
        float* narrow = new_raw_floats(floats_for(rows_in_block(back), ncols_));
        drop_column(narrow ? narrow : blocks_[back], blocks_[back], used_rows(back, nrows_), wide, c);
        if (narrow) {
          delete[] blocks_[back];
          blocks_[back] = narrow;
        }
      }
      return 0;
    }
    const float* old = blocks_[b];
    for (int i = 0, n = used_rows(b, nrows_); i < n; ++i) {
      const float* in = old + static_cast<size_t>(i) * static_cast<size_t>(ncols_);
      float* out = widened + static_cast<size_t>(i) * static_cast<size_t>(wide);
      std::copy(in, in + before, out);
      out[c] = 0;
      std::copy(in + before, in + before + after, out + before + 1);
    }
    delete[] old;
    blocks_[b] = widened;
  }
  ncols_ = wide;
  return 1;
}

int rv2d::del_col(int c) {
  if (c == -1) c = ncols_ - 1;
  if (c < 0 || c > ncols_ - 1) {
    container_message("Bad column value in del_col()");
    return 0;
  }
  for (int b = 0; b < block_count(); ++b) {
    float* narrow = new_raw_floats(floats_for(rows_in_block(b), ncols_ - 1));
    drop_column(narrow ? narrow : blocks_[b], blocks_[b], used_rows(b, nrows_), ncols_, c);
    if (narrow) {  // else the block keeps its longer allocation
      delete[] blocks_[b];
      blocks_[b] = narrow;
    }
  }
  --ncols_;
  return 1;
}

int rv2d::sort_rows(int column, bool descending, void (*tick)(void*), void* context) {
  if (column < 0 || column >= ncols_) {
    container_message("Bad column value in sort_rows()");
    return 0;
  }
  if (nrows_ < 2) return 1;
  // The keys are sorted with the row each came from, then the rows are
  // moved into that order one cycle of the permutation at a time.
  struct keyed {
    float key;
    int from;
  };
  std::unique_ptr<keyed[]> keys(container_new_array<keyed>(static_cast<size_t>(nrows_)));
  std::unique_ptr<float[]> spare(keys ? new_raw_floats(static_cast<size_t>(ncols_)) : nullptr);
  if (!keys || !spare) {
    container_message("Out of memory in sort_rows()");
    return 0;
  }
  // The tick comes every 65536 rows read or moved; the sort of the keys
  // between, a tenth of a second for a million rows, goes without (a look
  // in its comparisons would cost it a tenth of its time).
  auto step = [&](unsigned count) {
    if (tick && (count & 0xFFFF) == 0) tick(context);
  };
  for (int r = 0; r < nrows_; ++r) {
    step(static_cast<unsigned>(r));
    keys[static_cast<size_t>(r)] = {row(r)[column], r};
  }
  // For numbers this is the sign of the single-precision difference
  // (first - second); NaN is put above every number so that the order is
  // a strict weak ordering whatever the cells hold.
  auto below = [](const keyed& x, const keyed& y) {
    float a = x.key, b = y.key;
    if (std::isnan(b)) return !std::isnan(a);
    if (std::isnan(a)) return false;
    return a - b < 0;
  };
  keyed* first = keys.get();
  keyed* last = first + nrows_;
  if (descending)
    std::sort(first, last, [&](const keyed& x, const keyed& y) { return below(y, x); });
  else
    std::sort(first, last, below);

  const size_t bytes = sizeof(float) * static_cast<size_t>(ncols_);
  unsigned moved = 0;
  for (int start = 0; start < nrows_; ++start) {
    if (keys[static_cast<size_t>(start)].from < 0 || keys[static_cast<size_t>(start)].from == start) continue;
    std::memcpy(spare.get(), row(start), bytes);
    int to = start;
    for (;;) {
      step(++moved);
      int from = keys[static_cast<size_t>(to)].from;
      keys[static_cast<size_t>(to)].from = -1;
      if (from == start) {
        std::memcpy(row(to), spare.get(), bytes);
        break;
      }
      std::memcpy(row(to), row(from), bytes);
      to = from;
    }
  }
  return 1;
}
