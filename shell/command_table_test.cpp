#include "shell/command_table.h"

#include <gtest/gtest.h>

#include "session/scripted_io.h"

namespace {

struct table_fixture : ::testing::Test {
  quorbian_state st;
  scripted_io script;
  table_fixture() { st.io = &script; }
};

int table_rows() {
  int n = 0;
  while (command_table[n].name[0]) ++n;
  return n;
}

}  // namespace

TEST_F(table_fixture, WordsMatchByLeadingPartInAnyCase) {
  struct { const char* line; int ran; const char* out; } cases[] = {
      {"E hello\n", 1, " hello\n"},
      {"  eCHo\tx\n", 1, "\tx\n"},
      {"echo", 1, ""},
      {"Echoes x\n", 0, ""},
      {"Ec,ho\n", 0, ""},
      {"   \n", 0, ""},
      {"", 0, ""},
  };
  for (auto& c : cases) {
    script.out.clear();
    st.error_flag = 0;
    EXPECT_EQ(c.ran, dispatch_command(st, c.line)) << c.line;
    EXPECT_EQ(c.out, script.out) << c.line;
  }
}

TEST_F(table_fixture, UnknownWordReportsTheLineFromItsFirstWord) {
  EXPECT_EQ(0, dispatch_command(st, "  helpme now\n"));
  EXPECT_EQ("Error: unknown command helpme now\n", script.cmd);
  EXPECT_EQ(ERR_UNKNOWN_COMMAND + 1, st.error_flag);
  EXPECT_EQ(1, script.beeps);
}

TEST_F(table_fixture, HelpListsEveryRowTwoToALine) {
  for (const char* line : {"h\n", "HELP", " help extra\n"}) {
    script.out.clear();
    ASSERT_EQ(1, dispatch_command(st, line)) << line;
    std::string want;
    for (int i = 0; i < table_rows(); ++i) want += format_text("%s%-38s", i % 2 == 0 ? "\n" : "", command_table[i].name);
    EXPECT_EQ(want + "\n", script.out) << line;
  }
}

TEST_F(table_fixture, RowsAreInTheOrderOfTheCommandLanguage) {
  // Single letters must reach the first command of their initial.
  const char* order[] = {"Help", "Titles", "Basics", "Data", "List", "Chisq", "Wilcoxon", "Ttest", "Anova",
                         "Kendall's", "Kolmogorov", "Regress", "Multiple", "Component", "Minimise", "Narrow",
                         "Widen", "Arithmetic", "New", "Label", "Format", "Derive", "Delete", "Echo", "Input",
                         "Output", "Log", "Edit", "Screen", "Sort", "Pause", "System", "Limits", "Copy",
                         "Macro", "Quit"};
  size_t next = 0;
  for (int i = 0; i < table_rows(); ++i) {
    std::string word(command_table[i].name);
    word = word.substr(0, word.find(' '));
    while (next < std::size(order) && word != order[next]) ++next;
    ASSERT_LT(next, std::size(order)) << word << " is out of order";
    EXPECT_NE(nullptr, command_table[i].handler) << word;
    EXPECT_LE(std::string(command_table[i].name).size(), 35u) << word;
  }
}
