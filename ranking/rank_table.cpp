#include "ranking/rank_table.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "sheet_model/containers.h"
#include "probability/probability.h"

bool rank_table::reserve(size_t n) {
  if (!allocation_permitted()) return false;
  try {
    items_.reserve(n);
    values_.reserve(n);
    ranks_.reserve(n);
    totals_.reserve(n);
    numbers_.reserve(n * static_cast<size_t>(groups));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool rank_table::create(int capacity, int group_count) {
  release();
  assert(capacity >= 0 && group_count >= 1);
  groups = group_count;
  if (!reserve(static_cast<size_t>(capacity)) || !allocation_permitted()) {
    release();
    return false;
  }
  try {
    row_map_.assign(static_cast<size_t>(capacity), -1);
  } catch (const std::bad_alloc&) {
    release();
    return false;
  }
  return true;
}

bool rank_table::add(double value, int row, int group) {
  assert(group >= 0 && group < groups);
  assert(row >= 0 && static_cast<size_t>(row) < row_map_.size());
  if (items_.size() == items_.capacity() && !reserve(std::max<size_t>(16, 2 * items_.size()))) return false;
  items_.push_back({to_single(value), row, group});
  ++count;
  return true;
}

namespace {

// A float's order as an unsigned number: negatives reversed below the
// positives; -0 and +0 share one key, as they compare equal.
uint32_t order_key(float v) {
  if (v == 0) v = 0;
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

constexpr int digit_bits = 11;
constexpr int digit_values = 1 << digit_bits;
constexpr int digit_count = (32 + digit_bits - 1) / digit_bits;

// Below this many items a comparison sort is as quick and needs no scratch.
constexpr size_t radix_threshold = 1 << 16;

// Sorts [first, last) by value, numbers only, in linear time: a stable least
// significant digit radix sort on order_key through a scratch copy. False
// (nothing moved) when the scratch cannot be had.
template <typename Item>
bool radix_sort(Item* first, Item* last) {
  const size_t n = static_cast<size_t>(last - first);
  if (n == 0) return true;
  if (!allocation_permitted()) return false;
  std::unique_ptr<Item[]> scratch(new (std::nothrow) Item[n]);
  if (!scratch) return false;
  std::vector<size_t> counts;
  try {
    counts.assign(static_cast<size_t>(digit_count) * digit_values, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (const Item* p = first; p != last; ++p) {
    const uint32_t key = order_key(p->value);
    for (int d = 0; d < digit_count; ++d)
      ++counts[static_cast<size_t>(d) * digit_values + ((key >> (d * digit_bits)) & (digit_values - 1))];
  }
  Item* from = first;
  Item* to = scratch.get();
  for (int d = 0; d < digit_count; ++d) {
    size_t* count = &counts[static_cast<size_t>(d) * digit_values];
    const int shift = d * digit_bits;
    // A digit every item shares moves nothing.
    if (count[(order_key(from[0].value) >> shift) & (digit_values - 1)] == n) continue;
    size_t offset = 0;
    for (int v = 0; v < digit_values; ++v) {
      const size_t here = count[v];
      count[v] = offset;
      offset += here;
    }
    for (size_t i = 0; i < n; ++i) to[count[(order_key(from[i].value) >> shift) & (digit_values - 1)]++] = from[i];
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + n, first);
  return true;
}

}  // namespace

void rank_table::sort_and_rank() {
  // NaNs go above every number; the numbers are sorted among themselves.
  auto numbers_end = std::partition(items_.begin(), items_.end(), [](const item& x) { return !std::isnan(x.value); });
  const size_t numbers = static_cast<size_t>(numbers_end - items_.begin());
  if (numbers < radix_threshold || !radix_sort(items_.data(), items_.data() + numbers))
    std::sort(items_.begin(), numbers_end, [](const item& a, const item& b) { return a.value < b.value; });

  // The distinct values are appended within the room reserved with the
  // items, so that nothing is allocated here.
  const size_t n = items_.size();
  const size_t g = static_cast<size_t>(groups);
  values_.clear();
  ranks_.clear();
  totals_.clear();
  numbers_.clear();
  int largest = 0;
  total = 0;
  mode = 0;
  for (size_t i = 0; i < n;) {
    const float v = items_[i].value;
    const size_t k = values_.size();
    numbers_.insert(numbers_.end(), g, 0);
    size_t j = i;
    for (; j < n && (j == i || items_[j].value == v); ++j) {
      ++numbers_[k * g + static_cast<size_t>(items_[j].group)];
      if (static_cast<size_t>(items_[j].row) < row_map_.size())
        row_map_[static_cast<size_t>(items_[j].row)] = static_cast<int>(k);
    }
    const long items_here = static_cast<long>(j - i);
    values_.push_back(v);
    totals_.push_back(static_cast<int>(items_here));
    // The mean of the ranks total + 1 .. total + items_here.
    ranks_.push_back(to_single(static_cast<double>(total) + (static_cast<double>(items_here) + 1.0) / 2.0));
    total += items_here;
    if (items_here > largest) {
      largest = static_cast<int>(items_here);
      mode = v;
    }
    i = j;
  }
  const size_t distinct = values_.size();
  rows = static_cast<int>(distinct);

  // The median: the values where the running number of items first reaches
  // h = count/2 rounded up, going up from the smallest and down from the
  // largest; for an odd count both are the middle value.
  median = 0;
  if (distinct == 0) return;
  const long h = count - count / 2;
  size_t lower = 0, upper = distinct - 1;
  for (long sum = 0; lower < distinct; ++lower)
    if ((sum += totals_[lower]) >= h) break;
  for (long sum = 0; upper > 0; --upper)
    if ((sum += totals_[upper]) >= h) break;
  median = to_single((static_cast<double>(values_[lower]) + values_[upper]) / 2.0);
}

float rank_table::rank_of_row(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= row_map_.size()) return 0;
  int k = row_map_[static_cast<size_t>(row)];
  if (k < 0 || k >= rows) return 0;
  return ranks_[static_cast<size_t>(k)];
}

void rank_table::summary(std::span<int> tie_sizes, std::span<int> counts, std::span<double> rank_sums) const {
  assert(counts.size() >= static_cast<size_t>(groups) && rank_sums.size() >= static_cast<size_t>(groups));
  for (int group = 0; group < groups; ++group) {
    long items_in_group = 0, below = 0;
    double sum = 0;
    for (int i = 0; i < rows; ++i) {
      // The average rank again, in double: the stored single-precision one
      // loses its half past 2^23 items.
      const double average = static_cast<double>(below) + (number(i) + 1) / 2.0;
      below += number(i);
      items_in_group += number(i, group);
      sum += number(i, group) * average;
    }
    counts[static_cast<size_t>(group)] = static_cast<int>(items_in_group);
    rank_sums[static_cast<size_t>(group)] = sum;
  }
  size_t ties = 0;
  for (int i = 0; i < rows; ++i) {
    if (number(i) < 2) continue;
    assert(ties + 1 < tie_sizes.size());
    tie_sizes[ties++] = number(i);
  }
  assert(ties < tie_sizes.size());
  tie_sizes[ties] = 0;
}

float rank_table::max_difference() {
  assert(groups >= 2);
  float n0 = 0, n1 = 0;
  for (int i = 0; i < rows; ++i) {
    n0 += static_cast<float>(number(i, 0));
    n1 += static_cast<float>(number(i, 1));
  }
  float c0 = 0, c1 = 0, largest = 0;
  max_difference_value = rows > 0 ? value(0) : 0;
  for (int i = 0; i < rows; ++i) {
    c0 += static_cast<float>(number(i, 0));
    c1 += static_cast<float>(number(i, 1));
    float d = std::fabs(c0 / n0 - c1 / n1);
    if (d > largest) {
      largest = d;
      max_difference_value = value(i);
    }
  }
  return largest;
}

void rank_table::release() {
  items_ = {};
  row_map_ = {};
  values_ = {};
  ranks_ = {};
  totals_ = {};
  numbers_ = {};
  count = rows = groups = 0;
  total = 0;
  median = mode = max_difference_value = 0;
}
