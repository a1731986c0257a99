#include "shell/history.h"

#include <gtest/gtest.h>

TEST(History, UpAndDownWrapAround) {
  command_history h;
  for (const char* line : {"AAA", "BBB", "CCC"}) h.add(line);
  EXPECT_EQ("CCC", h.current());
  EXPECT_EQ("BBB", h.back());
  EXPECT_EQ("AAA", h.back());
  EXPECT_EQ("CCC", h.back());
  EXPECT_EQ("AAA", h.forward());
}

TEST(History, ShortLinesAndRepeatsAreNotAdded) {
  command_history h;
  h.add("ab");
  EXPECT_TRUE(h.empty());
  h.add("abc");
  h.add("abc");
  EXPECT_EQ(1u, h.size());
  h.add("xyz");
  h.back();          // cursor on "abc"
  h.add("abc");      // same as the entry under the cursor
  EXPECT_EQ(2u, h.size());
}

TEST(History, KeepsTheNewestThirty) {
  command_history h;
  for (int i = 0; i < 35; ++i) h.add("line " + std::to_string(i));
  EXPECT_EQ(30u, h.size());
  EXPECT_EQ("line 34", h.current());
  EXPECT_EQ("line 5", h.forward());   // from the newest, forward wraps to the oldest
}
