// rank_table: numbers gathered from the worksheet, each tagged with the data
// row it came from and the group it belongs to, sorted and merged into
// distinct values. Every distinct value gets its average rank (tied values
// share the mean of the ranks they occupy) and its number of items in each
// group; the table also yields the median, the mode, the rank of a row's
// value, per-group counts and rank sums, tie sizes, and the largest
// difference between two groups' cumulative distributions.
//
//   rank_table t;
//   if (!t.create(sheet.row_count, 2)) ...        // memory short
//   for each selected row r: if (!t.add(cell, r, 0)) ...   // memory short
//   t.sort_and_rank();
//   t.rank_of_row(r), t.median, t.value(0) ...
//
// Sorting is one radix sort of the items (a comparison sort for small tables)
// and merging one pass over them, so ranking n values costs about as much as
// sorting them, however many are tied.
#pragma once

#include <span>
#include <vector>

class rank_table {
 public:
  float max_difference_value = 0;  // set by max_difference: where the largest difference first occurs
  int count = 0;                   // items added
  int rows = 0;                    // distinct values, after sort_and_rank (0 before)
  int groups = 0;
  float median = 0;                // set by sort_and_rank
  float mode = 0;                  // the smallest of the most frequent values
  long total = 0;                  // items ranked; equals count after sort_and_rank

  /// Makes the table empty, with room for `capacity` items from data rows
  /// 0..capacity-1 and `groups` groups (at least 1). False when memory is
  /// short (the table is then empty and unusable until created again).
  bool create(int capacity, int groups);
  /// Adds an item: the value (reduced to single precision), the data row it
  /// came from (0..capacity-1) and its group (0..groups-1). Grows beyond
  /// the capacity when needed; false when that growth fails (the items added
  /// so far stay). A row that gives several items should give equal values
  /// if rank_of_row is to be asked about it.
  bool add(double value, int row, int group);
  /// Sorts the items and merges equal values (compared in single precision)
  /// into distinct values in ascending order, a NaN above every number and
  /// never equal to another. Sets rows, median, mode and total. Large tables
  /// are sorted in linear time through a scratch copy of the items, taken
  /// and given back here; without one they are sorted in place, so this
  /// cannot fail.
  void sort_and_rank();

  // The distinct values, i from 0 to rows-1, after sort_and_rank.
  float value(int i) const { return values_[static_cast<size_t>(i)]; }
  /// The average rank of the value.
  float rank(int i) const { return ranks_[static_cast<size_t>(i)]; }
  /// How many items have the value, in all groups together.
  int number(int i) const { return totals_[static_cast<size_t>(i)]; }
  /// How many items of one group have the value.
  int number(int i, int group) const {
    return numbers_[static_cast<size_t>(i) * static_cast<size_t>(groups) + static_cast<size_t>(group)];
  }

  /// The average rank of the value that data row `row` contributed; 0 for a
  /// row that added nothing.
  float rank_of_row(int row) const;
  /// Per group: counts[g] items and rank_sums[g] = the sum of their ranks,
  /// in double from ranks counted in double, so that it is exact however
  /// many items there are; tie_sizes = the number of items of every value
  /// shared by two or more items, in ascending order of value, then 0.
  /// The spans need `groups` entries and count/2 + 1 entries for the ties.
  void summary(std::span<int> tie_sizes, std::span<int> counts, std::span<double> rank_sums) const;
  /// For groups 0 and 1: the largest absolute difference between their
  /// cumulative relative frequencies (single precision), which it returns;
  /// max_difference_value becomes the value where it first occurs (the
  /// smallest value when the difference is 0 throughout).
  float max_difference();
  /// Frees everything; the table is then empty.
  void release();

 private:
  struct item {
    float value;
    int row;
    int group;
  };
  bool reserve(size_t n);

  std::vector<item> items_;
  std::vector<int> row_map_;   // data row -> distinct value index, -1 when the row added nothing
  // The distinct values; reserved as large as items_ so that sorting never allocates.
  std::vector<float> values_;
  std::vector<float> ranks_;
  std::vector<int> totals_;
  std::vector<int> numbers_;   // rows x groups
};
