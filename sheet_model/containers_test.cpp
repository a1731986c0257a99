#include "sheet_model/containers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sheet_model/container_test_util.h"

using grid = std::vector<std::vector<float>>;

static grid contents(const rv2d& m) {
  grid g;
  for (int r = 0; r < m.nrows(); ++r) g.emplace_back(m[r], m[r] + m.ncols());
  return g;
}

// A matrix whose cell (r, c) holds 10 r + c + 1.
static void fill_numbered(rv2d& m, int rows, int cols) {
  ASSERT_EQ(m.set_size(rows, cols), 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m[r][c] = static_cast<float>(10 * r + c + 1);
}

static void load(rv2d& m, const grid& g) {
  ASSERT_EQ(m.set_size(static_cast<int>(g.size()), g.empty() ? 0 : static_cast<int>(g[0].size())), 1);
  for (size_t r = 0; r < g.size(); ++r)
    for (size_t c = 0; c < g[r].size(); ++c) m[static_cast<int>(r)][c] = g[r][c];
}

TEST(Realvec, CreatesClearedElementsOrReportsShortage) {
  container_messages msgs;
  realvec v(5);
  ASSERT_EQ(v.size(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], 0.0f);

  container_fail_allocation(1);
  realvec failed(5);
  EXPECT_EQ(failed.size(), 0);
  realvec negative(-3);
  EXPECT_EQ(negative.size(), 0);
  EXPECT_EQ(msgs.texts, (std::vector<std::string>{"Out of memory in realvec(2)", "Out of memory in realvec(2)"}));
}

TEST(Rv2d, SetSizeReplacesContentsAndReportsEachShortage) {
  container_messages msgs;
  rv2d m(2, 3);
  EXPECT_EQ(m.nrows(), 2);
  EXPECT_EQ(m.ncols(), 3);
  EXPECT_EQ(m.capacity(), 2);
  EXPECT_EQ(contents(m), (grid{{0, 0, 0}, {0, 0, 0}}));

  // Allocation 1 is the block array, 2.. the blocks.
  struct {
    long nth;
    int rows;
    const char* message;
  } cases[] = {{1, 4, "Out of memory in rv2d (1)"},
               {2, 4, "Out of memory in rv2d (2)"},
               {3, rv2d::block_rows + 1, "Out of memory in rv2d (2)"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.nth);
    fill_numbered(m, 2, 3);
    msgs.texts.clear();
    container_fail_allocation(c.nth);
    EXPECT_EQ(m.set_size(c.rows, 4), 0);
    container_fail_allocation(0);
    EXPECT_EQ(m.nrows(), 0);
    EXPECT_EQ(m.ncols(), 0);
    EXPECT_EQ(m.capacity(), 0);
    EXPECT_EQ(msgs.texts, std::vector<std::string>{c.message});
  }
}

TEST(Rv2d, AddRowGrowsTheRowArrayAndKeepsRows) {
  container_messages msgs;
  rv2d m(0, 2);
  ASSERT_EQ(m.add_row(-1), 1);
  EXPECT_EQ(m.capacity(), 100);
  for (int i = 1; i < 100; ++i) ASSERT_EQ(m.add_row(-1), 1);
  EXPECT_EQ(m.capacity(), 100);
  for (int r = 0; r < 100; ++r) m[r][0] = static_cast<float>(r);
  ASSERT_EQ(m.add_row(m.nrows()), 1);  // the 101st row
  EXPECT_EQ(m.capacity(), 200);
  EXPECT_EQ(m.nrows(), 101);
  for (int r = 0; r < 100; ++r) ASSERT_EQ(m[r][0], static_cast<float>(r));
  EXPECT_EQ(m[100][0], 0.0f);
  EXPECT_EQ(m[100][1], 0.0f);

  ASSERT_EQ(m.add_row(0), 1);  // inserts in front
  EXPECT_EQ(m[0][0], 0.0f);
  EXPECT_EQ(m[1][0], 0.0f);
  EXPECT_EQ(m[2][0], 1.0f);
  EXPECT_TRUE(msgs.texts.empty());
}

// Rows inserted and deleted near the front move every later row across
// the block boundaries.
TEST(Rv2d, RowsMoveAcrossBlocks) {
  rv2d m(0, 2);
  const int n = 2 * rv2d::block_rows + 10;
  for (int r = 0; r < n; ++r) {
    ASSERT_EQ(m.add_row(-1), 1);
    m[r][0] = static_cast<float>(r);
    m[r][1] = static_cast<float>(-r);
  }
  EXPECT_EQ(m.capacity(), 3 * rv2d::block_rows);
  ASSERT_EQ(m.add_row(5), 1);
  ASSERT_EQ(m.nrows(), n + 1);
  EXPECT_EQ(m[5][0], 0.0f);
  EXPECT_EQ(m[5][1], 0.0f);
  for (int r = 0; r <= n; ++r) {
    if (r == 5) continue;
    float want = static_cast<float>(r < 5 ? r : r - 1);
    ASSERT_EQ(m[r][0], want) << r;
    ASSERT_EQ(m[r][1], -want) << r;
  }
  ASSERT_EQ(m.del_row(5), 1);
  ASSERT_EQ(m.del_row(0), 1);
  ASSERT_EQ(m.nrows(), n - 1);
  for (int r = 0; r < n - 1; ++r) ASSERT_EQ(m[r][0], static_cast<float>(r + 1)) << r;
}

TEST(Rv2d, BadIndicesAreReportedAndChangeNothing) {
  container_messages msgs;
  rv2d m;
  fill_numbered(m, 3, 2);
  const grid before = contents(m);
  struct {
    int (rv2d::*op)(int);
    int index;
    const char* message;
  } cases[] = {
      {&rv2d::add_row, 4, "Bad row value in add_row()"},
      {&rv2d::add_row, -2, "Bad row value in add_row()"},
      {&rv2d::del_row, 3, "Bad row value in del_row()"},
      {&rv2d::del_row, -2, "Bad row value in del_row()"},
      {&rv2d::add_col, 3, "Bad column value in add_col()"},
      {&rv2d::add_col, -2, "Bad column value in add_col()"},
      {&rv2d::del_col, 2, "Bad column value in del_col()"},
      {&rv2d::del_col, -2, "Bad column value in del_col()"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.message + std::string(" ") + std::to_string(c.index));
    msgs.texts.clear();
    EXPECT_EQ((m.*c.op)(c.index), 0);
    EXPECT_EQ(msgs.texts, std::vector<std::string>{c.message});
    EXPECT_EQ(contents(m), before);
  }
  EXPECT_EQ(m.sort_rows(2, false), 0);
  EXPECT_EQ(m.sort_rows(-1, true), 0);
  EXPECT_EQ(contents(m), before);

  rv2d empty;
  msgs.texts.clear();
  EXPECT_EQ(empty.del_row(-1), 0);
  EXPECT_EQ(empty.del_col(-1), 0);
  EXPECT_EQ(msgs.texts, (std::vector<std::string>{"Bad row value in del_row()", "Bad column value in del_col()"}));
}

TEST(Rv2d, DelRowClosesTheGapAndKeepsCapacity) {
  rv2d m;
  fill_numbered(m, 4, 1);
  ASSERT_EQ(m.del_row(1), 1);
  ASSERT_EQ(m.del_row(-1), 1);
  EXPECT_EQ(contents(m), (grid{{1}, {21}}));
  EXPECT_EQ(m.capacity(), 4);
}

TEST(Rv2d, AddColInsertsZerosAtTheIndex) {
  rv2d m;
  fill_numbered(m, 3, 2);
  ASSERT_EQ(m.add_col(0), 1);
  EXPECT_EQ(contents(m), (grid{{0, 1, 2}, {0, 11, 12}, {0, 21, 22}}));
  ASSERT_EQ(m.add_col(-1), 1);
  ASSERT_EQ(m.add_col(2), 1);
  EXPECT_EQ(contents(m), (grid{{0, 1, 0, 2, 0}, {0, 11, 0, 12, 0}, {0, 21, 0, 22, 0}}));
}

// Fails each allocation of add_col in turn, once and for good, as a run out
// of memory would; every failing run must leave the old matrix. The matrix
// spans three blocks, so that blocks already widened are undone.
TEST(Rv2d, AddColUndoesOnEveryAllocationFailure) {
  container_messages msgs;
  const int rows = 2 * rv2d::block_rows + 3;
  for (bool persistent : {false, true}) {
    for (long nth = 1;; ++nth) {
      SCOPED_TRACE(std::to_string(nth) + (persistent ? " persistent" : " once"));
      rv2d m;
      fill_numbered(m, rows, 3);
      const grid before = contents(m);
      msgs.texts.clear();
      container_fail_allocation(nth, persistent);
      int done = m.add_col(1);
      container_fail_allocation(0);
      if (done) {
        grid want = before;
        for (auto& row : want) row.insert(row.begin() + 1, 0.0f);
        EXPECT_EQ(contents(m), want);
        EXPECT_EQ(nth, 4);  // one allocation a block
        break;
      }
      EXPECT_EQ(msgs.texts, std::vector<std::string>{"Out of memory in add_col()  (1)"});
      EXPECT_EQ(m.ncols(), 3);
      EXPECT_EQ(contents(m), before);
      ASSERT_LT(nth, 20);
    }
  }
}

TEST(Rv2d, DelColRemovesTheColumnEvenWhenRowsCannotBeReallocated) {
  container_messages msgs;
  rv2d m;
  fill_numbered(m, 3, 3);
  ASSERT_EQ(m.del_col(1), 1);
  EXPECT_EQ(contents(m), (grid{{1, 3}, {11, 13}, {21, 23}}));
  ASSERT_EQ(m.del_col(-1), 1);
  EXPECT_EQ(contents(m), (grid{{1}, {11}, {21}}));

  // No room for a narrowed block: the block is narrowed in place, and
  // rows appended afterwards land beside the old ones.
  fill_numbered(m, 3, 3);
  container_fail_allocation(1, true);
  EXPECT_EQ(m.del_col(0), 1);
  container_fail_allocation(0);
  EXPECT_EQ(contents(m), (grid{{2, 3}, {12, 13}, {22, 23}}));
  ASSERT_EQ(m.add_row(-1), 1);
  m[3][1] = 33;
  EXPECT_EQ(contents(m), (grid{{2, 3}, {12, 13}, {22, 23}, {0, 33}}));
  EXPECT_TRUE(msgs.texts.empty());
}

TEST(Rv2d, SortRowsMovesWholeRows) {
  rv2d m;
  load(m, {{2, 20}, {5, 50}, {1, 10}});
  ASSERT_EQ(m.sort_rows(0, true), 1);
  EXPECT_EQ(contents(m), (grid{{5, 50}, {2, 20}, {1, 10}}));
  ASSERT_EQ(m.sort_rows(1, false), 1);
  EXPECT_EQ(contents(m), (grid{{1, 10}, {2, 20}, {5, 50}}));

  // Infinities and NaN keep the order well defined.
  const float inf = INFINITY, nan = NAN;
  load(m, {{3}, {nan}, {-inf}, {inf}, {-1}, {nan}, {inf}});
  ASSERT_EQ(m.sort_rows(0, false), 1);
  grid g = contents(m);
  EXPECT_EQ(g[0][0], -inf);
  EXPECT_EQ(g[1][0], -1);
  EXPECT_EQ(g[2][0], 3);
  EXPECT_EQ(g[3][0], inf);
  EXPECT_EQ(g[4][0], inf);
  EXPECT_TRUE(std::isnan(g[5][0]) && std::isnan(g[6][0]));

  // No room for the keys: the order stays.
  container_messages msgs;
  load(m, {{2, 20}, {5, 50}, {1, 10}});
  container_fail_allocation(1);
  EXPECT_EQ(m.sort_rows(0, false), 0);
  container_fail_allocation(0);
  EXPECT_EQ(contents(m), (grid{{2, 20}, {5, 50}, {1, 10}}));
  EXPECT_EQ(msgs.texts, std::vector<std::string>{"Out of memory in sort_rows()"});
}

TEST(Rv2d, SortRowsHandlesManyEqualKeys) {
  rv2d m(1000, 2);
  for (int r = 0; r < 1000; ++r) {
    m[r][0] = static_cast<float>(r % 3);
    m[r][1] = static_cast<float>(r);
  }
  ASSERT_EQ(m.sort_rows(0, true), 1);
  float sum = 0;
  for (int r = 0; r < 1000; ++r) {
    if (r > 0) {
      ASSERT_GE(m[r - 1][0], m[r][0]);
    }
    ASSERT_EQ(static_cast<int>(m[r][1]) % 3, static_cast<int>(m[r][0]));
    sum += m[r][1];
  }
  EXPECT_EQ(sum, 999.0f * 1000 / 2);
}

// The tick of a long sort: every 65536 rows read and every 65536 moved.
TEST(Rv2d, SortRowsTicksAsItReadsAndMovesRows) {
  const int rows = 200000;
  rv2d m(rows, 1);
  for (int r = 0; r < rows; ++r) m[r][0] = static_cast<float>(rows - r);  // every row moves
  int ticks = 0;
  ASSERT_EQ(m.sort_rows(0, false, [](void* c) { ++*static_cast<int*>(c); }, &ticks), 1);
  EXPECT_EQ(ticks, 4 + 3);  // reads 0, 65536, 131072, 196608; moves 65536, 131072, 196608
  for (int r = 0; r < rows; ++r) ASSERT_EQ(m[r][0], static_cast<float>(r + 1));
}

TEST(Rv2d, ProductAndCopy) {
  container_messages msgs;
  rv2d a, b, p;
  load(a, {{1, 2, 3}, {4, 5, 6}});
  load(b, {{1, 0}, {0, 1}, {2, 3}});
  ASSERT_EQ(p.product(a, b), 1);
  EXPECT_EQ(contents(p), (grid{{7, 11}, {16, 23}}));

  // The result may replace an operand.
  ASSERT_EQ(a.product(a, b), 1);
  EXPECT_EQ(contents(a), (grid{{7, 11}, {16, 23}}));

  // Single-precision accumulation: 1e8 + 1 - 1e8 is 0 in floats.
  rv2d x, y;
  load(x, {{1e8f, 1, -1e8f}});
  load(y, {{1}, {1}, {1}});
  ASSERT_EQ(p.product(x, y), 1);
  EXPECT_EQ(p[0][0], 0.0f);

  EXPECT_EQ(p.product(x, a), 0);  // 3 columns against 2 rows
  EXPECT_EQ(msgs.texts, std::vector<std::string>{"Bad shapes in product()"});

  rv2d c;
  ASSERT_EQ(c.copy_from(b), 1);
  EXPECT_EQ(contents(c), contents(b));
  c[0][0] = 99;
  EXPECT_EQ(b[0][0], 1.0f);
}

TEST(Rv2d, MillionRowsAppendOneAtATime) {
  rv2d m(0, 1);
  const int n = 1000000;
  for (int r = 0; r < n; ++r) {
    ASSERT_EQ(m.add_row(-1), 1);
    m[r][0] = static_cast<float>(n - r);
  }
  EXPECT_EQ(m.nrows(), n);
  ASSERT_EQ(m.sort_rows(0, false), 1);
  EXPECT_EQ(m[0][0], 1.0f);
  EXPECT_EQ(m[n - 1][0], static_cast<float>(n));
}

// ---------------------------------------------------------------- dlist

struct counted {
  const char* name;
  int* released;
};
struct release_counted {
  void operator()(counted* c) const { ++*c->released; }
};
using test_list = dlist<counted, release_counted>;

TEST(Dlist, CursorFollowsInsertAndLinkout) {
  int released = 0;
  counted a{"A", &released}, b{"B", &released}, c{"C", &released};
  test_list list;
  EXPECT_EQ(list.first(), dlist_empty);
  EXPECT_EQ(list.last(), dlist_empty);
  EXPECT_EQ(list.next(), dlist_no_node);
  EXPECT_EQ(list.prev(), dlist_no_node);

  for (counted* item : {&a, &b, &c}) {
    list.last();
    ASSERT_EQ(list.insert(item), 0);
  }
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.position(), 3);
  EXPECT_EQ(list.get(), &c);
  EXPECT_EQ(list.next(), dlist_no_node);  // no wrapping
  EXPECT_EQ(list.position(), 3);
  std::string order;
  for (int rc = list.first(); rc == 0; rc = list.next()) order += list.get()->name;
  EXPECT_EQ(order, "ABC");
  EXPECT_EQ(list.prev(), 0);
  EXPECT_EQ(list.get(), &b);

  list.last();
  EXPECT_EQ(list.linkout(), &c);
  EXPECT_EQ(list.get(), &b);
  EXPECT_EQ(list.position(), 2);
  list.first();
  EXPECT_EQ(list.linkout(), &a);
  EXPECT_EQ(list.get(), &b);
  EXPECT_EQ(list.position(), 1);
  EXPECT_EQ(list.prev(), dlist_no_node);
  EXPECT_EQ(list.status(), dlist_no_node);
  EXPECT_EQ(list.linkout(), &b);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.first(), dlist_empty);
  EXPECT_EQ(released, 0);  // not owned, and linkout never releases
}

TEST(Dlist, InsertAfterAMiddleNode) {
  int released = 0;
  counted a{"A", &released}, b{"B", &released}, c{"C", &released};
  test_list list;
  list.insert(&a);
  list.insert(&c);
  list.first();
  ASSERT_EQ(list.insert(&b), 0);
  EXPECT_EQ(list.position(), 2);
  std::string order;
  for (int rc = list.first(); rc == 0; rc = list.next()) order += list.get()->name;
  EXPECT_EQ(order, "ABC");
  std::string backwards;
  for (int rc = list.last(); rc == 0; rc = list.prev()) backwards += list.get()->name;
  EXPECT_EQ(backwards, "CBA");
}

TEST(Dlist, OwnedItemsAreReleasedByClearAndShortageChangesNothing) {
  container_messages msgs;
  int released = 0;
  counted a{"A", &released}, b{"B", &released};
  {
    test_list list(true);
    list.insert(&a);
    container_fail_allocation(1);
    EXPECT_EQ(list.insert(&b), dlist_no_memory);
    container_fail_allocation(0);
    EXPECT_EQ(list.status(), dlist_no_memory);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.get(), &a);
    list.insert(&b);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(released, 2);
    list.insert(&a);
  }
  EXPECT_EQ(released, 3);  // the destructor clears too
  EXPECT_TRUE(msgs.texts.empty());
}

TEST(DlistDeathTest, GetOrLinkoutOnAnEmptyListEndsTheProgram) {
  test_list list;
  EXPECT_EXIT(list.get(), testing::ExitedWithCode(60), "dlist is empty \\(get\\)");
  EXPECT_EXIT(list.linkout(), testing::ExitedWithCode(60), "dlist is empty \\(linkout\\)");
}
