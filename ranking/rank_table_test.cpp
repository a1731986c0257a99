#include "ranking/rank_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sheet_model/containers.h"

namespace {

// A table of one item per value, data rows 0, 1, 2, ..., all in `group`
// unless `groups_of` gives each item's group.
rank_table ranked(const std::vector<double>& values, int groups = 1, const std::vector<int>& groups_of = {}) {
  rank_table t;
  EXPECT_TRUE(t.create(static_cast<int>(values.size()), groups));
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_TRUE(t.add(values[i], static_cast<int>(i), groups_of.empty() ? 0 : groups_of[i]));
  t.sort_and_rank();
  return t;
}

// "value:rank:number" of every distinct value, joined with blanks.
std::string distinct(const rank_table& t) {
  std::string s;
  for (int i = 0; i < t.rows; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%g:%g:%d", i ? " " : "", double(t.value(i)), double(t.rank(i)), t.number(i));
    s += buf;
  }
  return s;
}

std::vector<int> ties(const rank_table& t) {
  std::vector<int> tie_sizes(static_cast<size_t>(t.count / 2 + 1), -1);
  std::vector<int> counts(static_cast<size_t>(t.groups));
  std::vector<double> sums(static_cast<size_t>(t.groups));
  t.summary(tie_sizes, counts, sums);
  std::vector<int> out;
  for (int n : tie_sizes) {
    out.push_back(n);
    if (n == 0) break;
  }
  return out;
}

}  // namespace

TEST(RankTable, DistinctValuesRanksMedianAndMode) {
  struct {
    std::vector<double> values;
    const char* distinct;
    float median, mode;
  } cases[] = {
      {{5, 3, 5}, "3:1:1 5:2.5:2", 5, 5},
      {{1, 2, 3, 4}, "1:1:1 2:2:1 3:3:1 4:4:1", 2.5, 1},
      {{2, 2, 1, 1}, "1:1.5:2 2:3.5:2", 1.5, 1},  // the smaller of two equally frequent values
      {{4, 4, 4, 7, 7}, "4:2:3 7:4.5:2", 4, 4},
      {{7}, "7:1:1", 7, 7},
      {{9, 9, 9, 9}, "9:2.5:4", 9, 9},
      {{-1, 0.5, -1, 0.5, 0.5, 10}, "-1:1.5:2 0.5:4:3 10:6:1", 0.5, 0.5},
      {{0.0, -0.0}, "0:1.5:2", 0, 0},  // -0 and 0 are one value
      {{0.1, 0.1f}, "0.1:1.5:2", 0.1f, 0.1f},  // equal once in single precision
      {{1, 2, 3, 100}, "1:1:1 2:2:1 3:3:1 100:4:1", 2.5, 1},
  };
  for (auto& c : cases) {
    rank_table t = ranked(c.values);
    std::string name = distinct(t);
    EXPECT_EQ(c.distinct, name);
    EXPECT_FLOAT_EQ(c.median, t.median) << name;
    EXPECT_FLOAT_EQ(c.mode, t.mode) << name;
    EXPECT_EQ(t.count, t.total) << name;
  }
}

TEST(RankTable, RankOfEachRow) {
  rank_table t = ranked({5, 3, 5, 1});
  float want[] = {3.5, 2, 3.5, 1};
  for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(want[r], t.rank_of_row(r)) << r;
}

TEST(RankTable, RowsNotAddedHaveNoRank) {
  rank_table t;
  ASSERT_TRUE(t.create(5, 1));
  ASSERT_TRUE(t.add(8, 1, 0));
  ASSERT_TRUE(t.add(6, 3, 0));
  t.sort_and_rank();
  EXPECT_FLOAT_EQ(2, t.rank_of_row(1));
  EXPECT_FLOAT_EQ(1, t.rank_of_row(3));
  EXPECT_EQ(0, t.rank_of_row(0));
  EXPECT_EQ(0, t.rank_of_row(4));
  EXPECT_EQ(0, t.rank_of_row(99));
}

TEST(RankTable, NoItems) {
  rank_table t;
  ASSERT_TRUE(t.create(0, 2));
  t.sort_and_rank();
  EXPECT_EQ(0, t.rows);
  EXPECT_EQ(0, t.median);
  EXPECT_EQ(std::vector<int>{0}, ties(t));
}

TEST(RankTable, NotANumberIsAboveEveryValueAndTiesWithNothing) {
  rank_table t = ranked({NAN, 2, NAN, 1});
  ASSERT_EQ(4, t.rows);
  EXPECT_EQ(1, t.value(0));
  EXPECT_EQ(2, t.value(1));
  EXPECT_TRUE(std::isnan(t.value(2)) && std::isnan(t.value(3)));
  EXPECT_FLOAT_EQ(3, t.rank(2));
  EXPECT_FLOAT_EQ(4, t.rank(3));
}

TEST(RankTable, TwoGroupsSummaryAndMaxDifference) {
  rank_table t = ranked({1, 2, 3, 4}, 2, {0, 0, 1, 1});
  std::vector<int> tie_sizes(3, -1), counts(2);
  std::vector<double> sums(2);
  t.summary(tie_sizes, counts, sums);
  EXPECT_EQ(0, tie_sizes[0]);
  EXPECT_EQ((std::vector<int>{2, 2}), counts);
  EXPECT_EQ((std::vector<double>{3, 7}), sums);
  EXPECT_FLOAT_EQ(1.0f, t.max_difference());
  EXPECT_EQ(2, t.max_difference_value);
}

TEST(RankTable, GroupsShareTiedRanks) {
  // Group 0: 1, 2, 2; group 1: 2, 3, 3. Ranks: 1 -> 1, 2 -> 3, 3 -> 5.5.
  rank_table t = ranked({1, 2, 2, 2, 3, 3}, 2, {0, 0, 0, 1, 1, 1});
  ASSERT_EQ(3, t.rows);
  EXPECT_EQ(2, t.number(1, 0));
  EXPECT_EQ(1, t.number(1, 1));
  std::vector<int> tie_sizes(4, -1), counts(2);
  std::vector<double> sums(2);
  t.summary(tie_sizes, counts, sums);
  EXPECT_EQ((std::vector<int>{3, 2, 0}), std::vector<int>(tie_sizes.begin(), tie_sizes.begin() + 3));
  EXPECT_EQ((std::vector<int>{3, 3}), counts);
  EXPECT_EQ((std::vector<double>{7, 14}), sums);  // 1 + 3 + 3; 3 + 5.5 + 5.5
  // Cumulative: after 1: 1/3 vs 0; after 2: 1 vs 1/3; after 3: 1 vs 1.
  EXPECT_FLOAT_EQ(2.0f / 3.0f, t.max_difference());
  EXPECT_EQ(2, t.max_difference_value);
}

// Past a few thousand items a rank sum no longer fits single precision to
// its half: 30,000 values in pairs (ranks 1.5, 3.5, ...), every other pair
// in group 1. Group 0 holds pairs k = 0, 2, 4, ... of rank 2k + 1.5 each.
TEST(RankTable, RankSumsExactPastSinglePrecision) {
  std::vector<double> values;
  std::vector<int> groups_of;
  for (int i = 0; i < 30000; ++i) {
    values.push_back(i / 2);
    groups_of.push_back((i / 2) % 2);
  }
  rank_table t = ranked(values, 2, groups_of);
  std::vector<int> tie_sizes(static_cast<size_t>(t.count / 2 + 1)), counts(2);
  std::vector<double> sums(2);
  t.summary(tie_sizes, counts, sums);
  double want0 = 0;
  for (int k = 0; k < 15000; k += 2) want0 += 2 * (2.0 * k + 1.5);
  EXPECT_EQ(want0, sums[0]);
  EXPECT_EQ(30000.0 * 30001.0 / 2 - want0, sums[1]);
  EXPECT_NE(want0, static_cast<double>(static_cast<float>(want0)));  // the case single precision gets wrong
}

TEST(RankTable, NoDifferenceIsAtTheSmallestValue) {
  rank_table t = ranked({4, 2, 4, 2}, 2, {0, 0, 1, 1});
  EXPECT_EQ(0.0f, t.max_difference());
  EXPECT_EQ(2, t.max_difference_value);
}

TEST(RankTable, TieSizes) {
  EXPECT_EQ((std::vector<int>{3, 2, 0}), ties(ranked({4, 4, 4, 7, 7})));
  EXPECT_EQ((std::vector<int>{2, 0}), ties(ranked({1, 5, 3, 5})));
  EXPECT_EQ((std::vector<int>{0}), ties(ranked({1, 2, 3})));
}

// Many items, most of them tied, added far beyond the first capacity (a
// row may give more than one item); checked against ranks counted directly.
TEST(RankTable, ManyTiesBeyondCapacity) {
  const int n = 20000;
  rank_table t;
  ASSERT_TRUE(t.create(100, 1));
  std::vector<int> how_many(10);
  for (int r = 0; r < n; ++r) {
    int v = (r * 7) % 10;
    ++how_many[static_cast<size_t>(v)];
    ASSERT_TRUE(t.add(v, r % 100, 0));
  }
  t.sort_and_rank();
  ASSERT_EQ(10, t.rows);
  EXPECT_EQ(n, t.total);
  int below = 0;
  for (int v = 0; v < 10; ++v) {
    EXPECT_EQ(how_many[static_cast<size_t>(v)], t.number(v));
    EXPECT_FLOAT_EQ(below + (how_many[static_cast<size_t>(v)] + 1) / 2.0f, t.rank(v));
    below += how_many[static_cast<size_t>(v)];
  }
  EXPECT_FLOAT_EQ(t.rank(3), t.rank_of_row(9));  // every item of row 9 is 3
  EXPECT_FLOAT_EQ(4.5f, t.median);                // the 10000th is 4, the 10001st 5
}

TEST(RankTable, SortingTwiceGivesTheSameTable) {
  rank_table t = ranked({3, 1, 3});
  std::string once = distinct(t);
  t.sort_and_rank();
  EXPECT_EQ(once, distinct(t));
  EXPECT_FLOAT_EQ(3, t.median);
}

TEST(RankTable, GrowingFailsWithoutLosingItems) {
  rank_table t;
  ASSERT_TRUE(t.create(40, 1));  // room reserved for 40, so growth comes at item 41
  for (int r = 0; r < 40; ++r) ASSERT_TRUE(t.add(40 - r, r, 0));
  container_fail_allocation(1, true);
  EXPECT_FALSE(t.add(1, 0, 0));
  container_fail_allocation(0);
  EXPECT_EQ(40, t.count);
  t.sort_and_rank();
  EXPECT_EQ(40, t.rows);
  EXPECT_FLOAT_EQ(20.5f, t.median);
  EXPECT_FLOAT_EQ(40, t.rank_of_row(0));
}

TEST(RankTable, CreatingFails) {
  rank_table t;
  for (long nth = 1; nth <= 2; ++nth) {
    container_fail_allocation(nth);
    EXPECT_FALSE(t.create(10, 2)) << nth;
    container_fail_allocation(0);
  }
  ASSERT_TRUE(t.create(10, 2));
  ASSERT_TRUE(t.add(1, 0, 1));
  t.sort_and_rank();
  EXPECT_EQ(1, t.number(0, 1));
}

// Large tables are sorted by digits rather than by comparison; with the
// scratch memory refused they fall back to sorting in place. Both must give
// the same table, ascending, over every kind of float: both signs, both
// zeros, tiny and huge magnitudes, infinities, NaNs and heavy ties.
TEST(RankTable, LargeTablesSortAlikeEitherWay) {
  const float specials[] = {-0.0f, 0.0f, 1e-45f, -1e-45f, INFINITY, -INFINITY, NAN, 3.4e38f, -3.4e38f, 1.0f, -1.0f};
  const int n = 200000;
  std::vector<double> values(n);
  std::vector<int> groups_of(n);
  unsigned x = 7;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    const unsigned pick = (x >> 8) % 16;
    values[static_cast<size_t>(i)] = pick < std::size(specials) ? specials[pick]
                                   : static_cast<double>(static_cast<int>((x >> 12) % 2001) - 1000) / 8.0;
    groups_of[static_cast<size_t>(i)] = static_cast<int>((x >> 4) % 3);
  }
  rank_table by_digits, in_place;
  for (rank_table* t : {&by_digits, &in_place}) {
    ASSERT_TRUE(t->create(n, 3));
    for (int i = 0; i < n; ++i) ASSERT_TRUE(t->add(values[static_cast<size_t>(i)], i, groups_of[static_cast<size_t>(i)]));
  }
  by_digits.sort_and_rank();
  container_fail_allocation(1, true);
  in_place.sort_and_rank();
  container_fail_allocation(0);

  EXPECT_EQ(distinct(in_place), distinct(by_digits));
  ASSERT_EQ(in_place.rows, by_digits.rows);
  for (int i = 0; i < by_digits.rows; ++i) {
    for (int g = 0; g < 3; ++g) ASSERT_EQ(in_place.number(i, g), by_digits.number(i, g)) << i;
    if (i > 0 && !std::isnan(by_digits.value(i))) {
      ASSERT_LT(by_digits.value(i - 1), by_digits.value(i)) << i;
    }
  }
  for (int r = 0; r < n; r += 97) EXPECT_EQ(in_place.rank_of_row(r), by_digits.rank_of_row(r)) << r;
  EXPECT_EQ(in_place.median, by_digits.median);
  EXPECT_EQ(in_place.mode, by_digits.mode);
  EXPECT_EQ(n, by_digits.total);
}
