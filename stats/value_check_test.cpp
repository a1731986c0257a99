// Every statistics command on a worksheet with gaps: a missing (not-a-number)
// or infinite value in a cell the command reads stops it with the one error
// naming the column and the row, before anything is printed, recorded or
// stored; gaps only in rows it leaves out (narrowed out, or in no group) or
// in columns it does not read leave it working.
#include "stats/value_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>

#include "stats/anova.h"
#include "stats/basics.h"
#include "stats/component.h"
#include "stats/inference_test_util.h"
#include "stats/kendall.h"
#include "stats/kolmogorov.h"
#include "stats/minimise.h"
#include "stats/multiple.h"
#include "stats/regress.h"
#include "stats/ttest.h"
#include "stats/wilcoxon.h"

namespace {

const float nan = std::nanf("");

/// "nan" or "inf" printed where a figure should be.
const std::regex not_a_figure("(^|[^a-z])-?(nan|inf)([^a-z]|$)");

struct command_case {
  const char* name;
  std::function<int(quorbian_state&)> run;
  std::vector<const char*> answers;
  bool reads_y = false;
};

const std::vector<command_case> commands = {
    {"Basics", [](quorbian_state& st) { return basics_command(st, " X\n"); }, {}},
    {"Basics IF", [](quorbian_state& st) { return basics_command(st, " X IF G = 1\n"); }, {}},
    {"Ttest paired", [](quorbian_state& st) { return ttest_command(st, " P X Y"); }, {}, true},
    {"Ttest", [](quorbian_state& st) { return ttest_command(st, " X"); }, {"G = 1", "G = 2"}},
    {"Regress", [](quorbian_state& st) { return regress_command(st, " X Y"); }, {}, true},
    {"Anova", [](quorbian_state& st) { return anova_command(st, " X"); }, {"2", "G = 1", "G = 2"}},
    {"Anova N", [](quorbian_state& st) { return anova_command(st, " N X"); }, {"2", "G = 1", "G = 2"}},
    {"Kendall", [](quorbian_state& st) { return kendall_command(st, " X Y"); }, {}, true},
    {"Wilcoxon", [](quorbian_state& st) { return wilcoxon_command(st, " X"); }, {"G = 1", "G = 2"}},
    {"Wilcoxon S", [](quorbian_state& st) { return wilcoxon_command(st, " S X"); }, {}},
    {"Kolmogorov", [](quorbian_state& st) { return kolmogorov_command(st, " X"); }, {"G = 1", "G = 2"}},
    {"Multiple", [](quorbian_state& st) { return multiple_command(st, " Y"); }, {"1", "X"}, true},
    {"Component", [](quorbian_state& st) { return component_command(st, " 2"); }, {"X", "Y", "0"}, true},
    {"Minimise", [](quorbian_state& st) { return minimise_command(st, " V1 + V2 * X"); }, {"Y", "V1 V2"}, true},
};

/// X, Y, G and Z over eight rows: row 7 is in no group (G missing), row 8
/// is narrowed out and missing everywhere, Z is missing in the first rows.
void build(stats_state& st) {
  st.build({"X", "Y", "G", "Z"}, {{2.5f, 3.1f, 1, nan},
                                  {3.1f, 2.9f, 2, nan},
                                  {4.0f, 5.2f, 1, nan},
                                  {4.4f, 4.1f, 2, 1},
                                  {5.9f, 6.3f, 1, 2},
                                  {6.2f, 7.7f, 2, 3},
                                  {7.1f, 6.8f, nan, 4},
                                  {nan, nan, nan, nan}});
  st.sheet.cell(7, 0) = 0;
}

TEST(ValueCheck, GapsOutsideWhatTheCommandReads) {
  ASSERT_TRUE(std::regex_search(std::string("Column total = nan Number"), not_a_figure));
  ASSERT_TRUE(std::regex_search(std::string("t = -inf, 2 df"), not_a_figure));
  for (const command_case& c : commands) {
    stats_state st;
    build(st);
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(1, c.run(st)) << c.name << "\n" << st.script.cmd;
    EXPECT_EQ(0, st.error_flag) << c.name;
    EXPECT_NE("", st.script.out) << c.name;
    EXPECT_FALSE(std::regex_search(st.script.out, not_a_figure)) << c.name << "\n" << st.script.out;
  }
}

// Only the columns a command reads count: a gap in Y stops the commands
// that read Y and no other.
TEST(ValueCheck, GapInYStopsOnlyTheCommandsReadingY) {
  for (const command_case& c : commands) {
    stats_state st;
    build(st);
    st.sheet.cell(3, 2) = nan;
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(c.reads_y ? 0 : 1, c.run(st)) << c.name;
    if (c.reads_y)
      EXPECT_NE(std::string::npos, st.script.cmd.find("Error: bad value  - C2 (Y) row 4 is missing")) << c.name;
    else
      EXPECT_EQ(0, st.error_flag) << c.name << "\n" << st.script.cmd;
  }
}

TEST(ValueCheck, GapInACellTheCommandReads) {
  const struct {
    float value;
    const char* message;
  } gaps[] = {{nan, "Error: bad value  - C1 (X) row 3 is missing"},
              {-INFINITY, "Error: bad value  - C1 (X) row 3 is infinite"}};
  for (const auto& gap : gaps)
    for (const command_case& c : commands) {
      stats_state st;
      build(st);
      st.sheet.cell(2, 1) = gap.value;
      for (const char* a : c.answers) st.script.lines.emplace_back(a);
      st.sheet.variable(-21) = 42;  // VV1
      st.sheet.variable(-1) = 7;    // V1, which Minimise would change
      EXPECT_EQ(0, c.run(st)) << c.name;
      const std::string& cmd = st.script.cmd;
      EXPECT_EQ(gap.message, cmd.substr(cmd.rfind('\n') + 1)) << c.name << "\n" << cmd;
      EXPECT_EQ(cmd.find("Error"), cmd.rfind("Error")) << c.name << ": one error\n" << cmd;
      EXPECT_EQ("", st.script.out) << c.name;
      EXPECT_EQ(42, st.sheet.variable(-21)) << c.name;
      EXPECT_EQ(7, st.sheet.variable(-1)) << c.name;
      EXPECT_EQ(4, st.sheet.column_count) << c.name;
      EXPECT_EQ(ERR_BAD_VALUE + 1, st.error_flag) << c.name;
    }
}

}  // namespace
