// The containers the rest of QUORBIAN is built on: realvec (a vector of
// single-precision numbers), rv2d (a matrix of them held row by row) and
// dlist (a circular doubly linked list with a cursor).
//
// The containers never throw and never stop the program on a memory shortage:
// they report the failure in words through container_message and leave the
// object in a defined, smaller state. The one exception is a dlist asked for
// the item of an empty list, which is a programming error (container_fatal).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>

/// Where container failure messages go. The initial routine writes the text
/// and a newline to standard error; the program replaces it at start-up.
using container_message_routine = void (*)(void* context, const char* text);
struct container_message_hook {
  container_message_routine routine = nullptr;  // null: the initial routine
  void* context = nullptr;
};

/// Installs a message routine; returns the one it replaces.
container_message_hook set_container_message(container_message_hook hook);
/// Shows a container failure text through the installed routine.
void container_message(const char* text);

/// What happens on a misuse that cannot go on (dlist::get on an empty list).
/// The initial routine writes the text and a newline to standard error and
/// ends the program with the status. If an installed routine returns, the
/// program ends with the status all the same.
using container_fatal_routine = void (*)(int status, const char* text);
container_fatal_routine set_container_fatal(container_fatal_routine routine);
[[noreturn]] void container_fatal(int status, const char* text);

/// Allocation seam for fault tests. Every allocation the containers make
/// (and the worksheet's header array) first asks allocation_permitted().
/// After container_fail_allocation(n), the nth request from then on is
/// refused (n = 1: the next one), and with `persistent` every later one too;
/// n = 0 turns refusals off.
void container_fail_allocation(long nth, bool persistent = false);
/// Requests made since the last container_fail_allocation call.
long container_allocations();
/// Counts one allocation request; false when the seam refuses it.
bool allocation_permitted();

/// n value-initialised elements, or null when the seam refuses or memory is
/// short. Release with delete[].
template <class T>
T* container_new_array(size_t n) {
  if (!allocation_permitted()) return nullptr;
  return new (std::nothrow) T[n]();
}

// ---------------------------------------------------------------- realvec

/// A vector of n floats. A failed creation leaves n = 0.
class realvec {
 public:
  realvec() = default;
  /// Allocates n elements (cleared); on failure reports
  /// "Out of memory in realvec(2)" and leaves the vector empty.
  explicit realvec(int n);
  ~realvec() { delete[] data_; }
  realvec(const realvec&) = delete;
  realvec& operator=(const realvec&) = delete;
  realvec(realvec&& other) noexcept { swap(other); }
  realvec& operator=(realvec&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(realvec& other) noexcept;

  int size() const { return n_; }
  float* data() { return data_; }
  const float* data() const { return data_; }
  float& operator[](int i) {
    assert(i >= 0 && i < n_);
    return data_[i];
  }
  float operator[](int i) const {
    assert(i >= 0 && i < n_);
    return data_[i];
  }

 private:
  float* data_ = nullptr;
  int n_ = 0;
};

// ---------------------------------------------------------------- rv2d

/// A matrix of floats held row by row in large blocks: block b holds rows
/// b * block_rows to (b + 1) * block_rows - 1 back to back, each row ncols
/// floats, so a million-row worksheet is a few hundred allocations and no
/// pointer per row. Element (r, c) is m[r][c], from 0. Inserting, deleting
/// and sorting rows move the numbers; a row pointer from operator[] stays
/// valid until the next operation that changes the shape or the order.
/// A failed creation leaves ncols = nrows = 0.
class rv2d {
 public:
  static constexpr int block_shift = 12;
  static constexpr int block_rows = 1 << block_shift;  // rows of every block but the last

  rv2d() = default;
  /// Starts empty and calls set_size.
  rv2d(int nrows, int ncols);
  ~rv2d() { release(); }
  rv2d(const rv2d&) = delete;
  rv2d& operator=(const rv2d&) = delete;
  rv2d(rv2d&& other) noexcept { swap(other); }
  rv2d& operator=(rv2d&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(rv2d& other) noexcept;

  int nrows() const { return nrows_; }
  int ncols() const { return ncols_; }
  /// Rows that fit before the next allocation.
  int capacity() const { return capacity_; }

  float* operator[](int r) {
    assert(r >= 0 && r < nrows_);
    return row(r);
  }
  const float* operator[](int r) const {
    assert(r >= 0 && r < nrows_);
    return const_cast<rv2d*>(this)->row(r);
  }

  /// Drops the old contents and makes a rows x columns matrix (cleared).
  /// Returns 1, or 0 after reporting "Out of memory in rv2d (1)" (no block
  /// array) or "Out of memory in rv2d (2)" (a block), leaving it empty.
  int set_size(int rows, int columns);
  /// Takes the source's shape (set_size when it differs) and its numbers.
  /// Returns 1, or 0 when set_size failed.
  int copy_from(const rv2d& source);
  /// This = a x b, products and sums in single precision. Either operand may
  /// be this matrix. Returns 1, or 0 when b has fewer rows than a has
  /// columns ("Bad shapes in product()") or memory ran out.
  int product(const rv2d& a, const rv2d& b);

  /// Inserts a cleared row before row r (-1: after the last). Room grows
  /// from 100 rows, doubling up to a whole block, then a block at a time,
  /// and never shrinks. Returns 1, or 0 after "Bad row value in add_row()",
  /// "Out of memory in add_row()  (1)" (block array) or
  /// "Out of memory in add_row()  (2)" (a block).
  int add_row(int r);
  /// Removes row r (-1: the last). Returns 1, or 0 after
  /// "Bad row value in del_row()". The capacity is unchanged.
  int del_row(int r);
  /// Inserts a column of zeros before column c (-1: after the last), one
  /// block at a time. Returns 1, or 0 after "Bad column value in add_col()"
  /// or "Out of memory in add_col()  (1)"; the matrix then holds its old
  /// values.
  int add_col(int c);
  /// Removes column c (-1: the last). Returns 1, or 0 after
  /// "Bad column value in del_col()". A block whose narrowed copy cannot be
  /// allocated is narrowed in place, so a shortage never stops it.
  int del_col(int c);
  /// Reorders all rows by their value in `column`, ascending or descending
  /// (not stable). A NaN key counts as larger than any number. Returns 1, or
  /// 0 after "Bad column value in sort_rows()" or, when there is no room for
  /// the sort's keys, "Out of memory in sort_rows()" (order unchanged).
  /// `tick`, when given, is called with `context` every 65536 rows read or
  /// moved, so that a long sort can look for Ctrl-C; it must not change the
  /// matrix.
  int sort_rows(int column, bool descending, void (*tick)(void*) = nullptr, void* context = nullptr);

 private:
  void release();
  float* row(int r) const {
    return blocks_[r >> block_shift] + static_cast<size_t>(r & (block_rows - 1)) * static_cast<size_t>(ncols_);
  }
  int block_count() const { return (capacity_ + block_rows - 1) >> block_shift; }
  /// Rows allocated in block b (block_rows for all but the last).
  int rows_in_block(int b) const { return std::min(block_rows, capacity_ - b * block_rows); }
  /// Room for one more row; false after the add_row message.
  bool grow();

  float** blocks_ = nullptr;  // block_slots_ slots, block_count() in use
  int block_slots_ = 0;
  int ncols_ = 0;
  int nrows_ = 0;
  int capacity_ = 0;  // rows allocated in all blocks
};

// ---------------------------------------------------------------- dlist

// dlist result codes.
constexpr int dlist_ok = 0;
constexpr int dlist_no_memory = 8;
constexpr int dlist_empty = 60;
constexpr int dlist_no_node = 61;

/// A circular doubly linked list of items with a cursor and its 1-based
/// position. Items belong to the caller unless the list owns them, in which
/// case clear (and the destructor) release them with Release.
template <class T, class Release = std::default_delete<T>>
class dlist {
 public:
  explicit dlist(bool owns_items = false) : owns_items_(owns_items) {}
  ~dlist() { clear(); }
  dlist(const dlist&) = delete;
  dlist& operator=(const dlist&) = delete;

  int count() const { return count_; }
  int position() const { return position_; }
  int status() const { return status_; }
  bool owns_items() const { return owns_items_; }

  /// Adds a node holding the item just after the cursor and moves the
  /// cursor to it; after the last node it becomes the new last node.
  /// Returns 0, or 8 when no memory was available (nothing changed).
  int insert(T* item) {
    node* n = allocation_permitted() ? new (std::nothrow) node{nullptr, nullptr, item} : nullptr;
    if (!n) return fail(dlist_no_memory);
    if (!last_) {
      n->next = n->prev = n;
      last_ = cursor_ = n;
      count_ = position_ = 1;
      return dlist_ok;
    }
    n->prev = cursor_;
    n->next = cursor_->next;
    cursor_->next->prev = n;
    cursor_->next = n;
    if (cursor_ == last_) last_ = n;
    cursor_ = n;
    ++count_;
    ++position_;
    return dlist_ok;
  }
  /// Cursor to the first node. Returns 0, or 60 when the list is empty.
  int first() {
    if (!last_) return fail(dlist_empty);
    cursor_ = last_->next;
    position_ = 1;
    return dlist_ok;
  }
  /// Cursor to the last node. Returns 0, or 60 when the list is empty.
  int last() {
    if (!last_) return fail(dlist_empty);
    cursor_ = last_;
    position_ = count_;
    return dlist_ok;
  }
  /// Cursor one node on. Returns 0, or 61 at the last node (no wrapping).
  int next() {
    if (position_ >= count_) return fail(dlist_no_node);
    cursor_ = cursor_->next;
    ++position_;
    return dlist_ok;
  }
  /// Cursor one node back. Returns 0, or 61 at the first node.
  int prev() {
    if (position_ < 2) return fail(dlist_no_node);
    cursor_ = cursor_->prev;
    --position_;
    return dlist_ok;
  }
  /// The item at the cursor. On an empty list: container_fatal, status 60.
  T* get() {
    if (!last_) empty_list("dlist is empty (get)");
    return cursor_->item;
  }
  /// Unlinks the node at the cursor and returns its item (not released).
  /// The cursor moves to the following node, which takes over the position,
  /// or to the new last node when the last one went. On an empty list:
  /// container_fatal, status 60.
  T* linkout() {
    if (!last_) empty_list("dlist is empty (linkout)");
    node* gone = cursor_;
    T* item = gone->item;
    if (count_ == 1) {
      last_ = cursor_ = nullptr;
      count_ = position_ = 0;
    } else {
      gone->prev->next = gone->next;
      gone->next->prev = gone->prev;
      if (gone == last_) {
        last_ = gone->prev;
        cursor_ = last_;
        --position_;
      } else {
        cursor_ = gone->next;
      }
      --count_;
    }
    delete gone;
    return item;
  }
  /// Releases every node (and item, when owned); the list is then empty.
  void clear() {
    if (last_) {
      node* n = last_->next;
      last_->next = nullptr;  // break the ring
      while (n) {
        node* following = n->next;
        if (owns_items_ && n->item) Release()(n->item);
        delete n;
        n = following;
      }
    }
    last_ = cursor_ = nullptr;
    count_ = position_ = 0;
  }

 private:
  struct node {
    node* next;
    node* prev;
    T* item;
  };
  int fail(int code) {
    status_ = code;
    return code;
  }
  [[noreturn]] void empty_list(const char* text) {
    status_ = dlist_empty;
    container_fatal(dlist_empty, text);
  }

  node* last_ = nullptr;    // the last node; last_->next is the first
  node* cursor_ = nullptr;  // the current node
  int count_ = 0;
  int position_ = 0;        // of the cursor, from 1; 0 when empty
  bool owns_items_;
  int status_ = 0;          // code of the last failure
};
