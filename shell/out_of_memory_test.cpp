// Every allocation of a command made to fail in turn, the command run through
// the dispatcher as the prompt loop runs it: the command either completes as
// it does with memory to spare, or ends with error 9 and the worksheet as it
// was before it. Once with one allocation failing, once with memory gone for
// good from that allocation on (the error must still be shown then).
// The global operator new of this binary counts allocations.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "express/counting_allocator.h"
#include "sheet/sheet_test_util.h"
#include "shell/command_table.h"

namespace {

// Everything a command may change in the worksheet, as comparable values.
struct picture {
  std::vector<std::string> columns;  // counts and default format, then each header
  std::vector<float> cells;          // every matrix row, flags included
  std::vector<std::string> variables;
  std::vector<float> values;         // of the variables, XTOTAL, XMEAN, XNUMBER, the counter

  explicit picture(const quorbian_state& st) {
    const data_sheet& s = st.sheet;
    columns.push_back(format_text("rows %d columns %d default %d.%d", s.row_count, s.column_count,
                                  s.default_width, s.default_decimals));
    auto header = [](const column_header& h) {
      return h.label + " " + h.value_format() + h.label_format() + format_text("%d.%d", h.width(), h.decimals());
    };
    for (int c = 1; c <= s.column_count; ++c) columns.push_back(header(s.headers[size_t(c)]));
    for (int r = 0; r < s.matrix.nrows(); ++r)
      for (int c = 0; c < s.matrix.ncols(); ++c) cells.push_back(s.matrix[r][c]);
    for (const column_header& h : s.variable_headers) variables.push_back(header(h));
    values.assign(s.variable_values.begin(), s.variable_values.end());
    for (double v : {s.xtotal, s.xmean, s.xnumber, double(st.result_counter)})
      values.push_back(float(v));
  }
};

void expect_same(const picture& want, const picture& got, const char* what) {
  EXPECT_EQ(want.columns, got.columns) << what;
  EXPECT_EQ(want.cells, got.cells) << what;
  EXPECT_EQ(want.variables, got.variables) << what;
  EXPECT_EQ(want.values, got.values) << what;
}

struct command_case {
  const char* line;
  std::vector<const char*> answers = {};  // the lines its prompts read
  bool goes_on = false;  // reports error 9 for its ranks and finishes the rest (Basics)
  // Reported with error 9 when the command keeps what it made before the
  // shortage and finishes the rest (Component: the components stored so far).
  const char* keeps_part = nullptr;
};

class out_of_memory : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir();
    std::ofstream(dir_ + "oom_sheet.dat") << "X     Y     Z\n  1.5   2     3\n  4     5.25  6\n  7     8     9\n  1     1     1\n";
  }
  void TearDown() override {
    std::remove((dir_ + "oom_sheet.dat").c_str());
    std::remove((dir_ + "oom_saved.dat").c_str());
  }

  // A sheet of three columns (a value of C2 wider than its format), one row
  // narrowed out, V1 and V2 and a macro set; the command's answers queued,
  // then a command line.
  static void build(test_state& st, const command_case& c) {
    st.build({"A", "B", "C"}, {{3, 10, 5}, {1, 2000, 5}, {2, 30, 7}, {5, 40, 1}, {4, 50, 5}});
    st.sheet.cell(3, 0) = 0;
    st.sheet.variable(-1) = 2;
    st.sheet.variable(-2) = 1;
    dispatch_command(st, "Macro TWICE C1*2\n");
    for (const char* line : c.answers) st.script.lines.push_back(std::string(line) + "\n");
    st.script.lines.push_back("Echo after\n");
    st.forget();
  }

  std::string line_of(const char* text) const {
    std::string line = text;
    size_t at = line.find("%DIR%");
    if (at != std::string::npos) line.replace(at, 5, dir_);
    return line + "\n";
  }

  // Runs the case with allocation `n` failing (and, with `persistent`, every
  // one after it); false when the command never asked for allocation n.
  bool run_failing(const command_case& c, long n, bool persistent, const picture& clean_after) {
    test_state st;
    build(st, c);
    st.script.cmd.reserve(1 << 16);  // so that showing a message needs no allocation
    st.script.out.reserve(1 << 16);
    const picture before(st);
    const std::string line = line_of(c.line);

    counting_allocator::failures = 0;
    counting_allocator::fail_persistent = persistent;
    counting_allocator::fail_countdown = n;
    dispatch_command(st, line);
    counting_allocator::fail_countdown = -1;
    counting_allocator::fail_persistent = false;
    if (counting_allocator::failures == 0) return false;

    const std::string trace = format_text("%s allocation %ld%s", c.line, n, persistent ? " and on" : "");
    SCOPED_TRACE(trace);
    EXPECT_TRUE(st.sheet.consistent());
    const picture after(st);
    if (st.error_flag == 0) {
      expect_same(clean_after, after, "completed despite the failure, so as without it");
    } else {
      EXPECT_EQ(st.error_flag, ERR_HEAP + 1) << st.script.cmd;
      EXPECT_NE(st.script.cmd.find("Error: out of heap memory"), std::string::npos) << st.script.cmd;
      picture columns_only = after;
      if (c.goes_on) columns_only.variables = before.variables, columns_only.values = before.values;
      if (!c.keeps_part || st.script.cmd.find(c.keeps_part) == std::string::npos)
        expect_same(before, columns_only, "error 9, so as before the command");
    }
    // The data lines of Data THIS are never taken for commands (unless not
    // even the room to skip them could be had).
    if (std::string_view(c.line) == "Data THIS" && !persistent) {
      EXPECT_EQ(st.script.lines, std::deque<std::string>{"Echo after\n"});
    }
    return true;
  }

  void sweep(const command_case& c) {
    picture clean_after = [&] {
      test_state st;
      build(st, c);
      dispatch_command(st, line_of(c.line));
      EXPECT_EQ(st.error_flag, 0) << c.line << ": " << st.script.cmd;
      return picture(st);
    }();
    for (bool persistent : {false, true}) {
      long n = 0;
      while (run_failing(c, n, persistent, clean_after)) {
        ++n;
        ASSERT_LT(n, 2000) << c.line;
      }
      EXPECT_GT(n, 0) << c.line << ": allocates nothing?";
    }
  }

  std::string dir_;
};

// The commands that change the worksheet (also the statistics commands that
// store values in columns) and the statistics commands, which record as they
// report (Basics goes on without its ranks).
const command_case cases[] = {
    {"Data %DIR%oom_sheet.dat"},
    {"Data THIS", {"P Q", "1 2", "3 4", "END"}},
    {"Data save %DIR%oom_saved.dat"},
    {"New C2 NEWLABEL 12 2"},
    {"New row 2"},
    {"Delete C2"},
    {"Delete row 1"},
    {"Delete all"},
    {"Copy 1,1,2,2,2,3"},
    {"Sort d C2"},
    {"Narrow C1 > 2"},
    {"Widen C2 > 30"},
    {"Label V1 ALONGERLABEL"},
    {"Format C2 9 3"},
    {"Derive C3 TWICE + C2 / V1"},
    {"Derive C3 RANK C3"},
    {"Derive V2 C1 + 1"},
    {.line = "Basics C1", .goes_on = true},
    {"Regress C1 C2"},
    {"Regress C1 C2 C3"},
    {"Multiple C1 C3", {"1", "C2"}},
    {.line = "Component 2", .answers = {"C1", "C2", "0"}, .keeps_part = "cannot include all values"},
    {"Minimise V1 + V2*C1", {"C2 C3", "V1 V2"}},
    {"Anova C2", {"2", "C1 < 3", "C1 >= 3"}},
    {"Anova N C2", {"2", "C1 < 3", "C1 >= 3"}},
    {"Ttest P C1 C2"},
    {"Ttest C2", {"C1 < 3", "C1 >= 3"}},
    {"Chisq 2 2", {"C1 < 3", "C1 >= 3", "C3 = 5", "C3 < 5"}},
    {"Kendall's C1 C2"},
    {"Wilcoxon C2", {"C1 < 3", "C1 >= 3"}},
    {"Wilcoxon S C2"},
    {"Kolmogorov C2", {"C1 < 3", "C1 >= 3"}},
};

}  // namespace

TEST_F(out_of_memory, EveryCommandEndsWithErrorNineAndTheSheetAsBefore) {
  for (const command_case& c : cases) sweep(c);
}

// The guard itself: a handler that records a result and then runs out.
TEST(CommandGuard, PutsBackTheRecordedValuesAndReportsErrorNine) {
  test_state st;
  st.sheet.variable(-21) = 7;
  st.sheet.xmean = 3;
  st.result_counter = 5;
  const int result = run_command(st, [](quorbian_state& s, std::string_view) -> int {
    s.result_counter = 0;
    record_result(s, 42);
    s.sheet.xmean = 9;
    throw std::bad_alloc();
  }, "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(st.sheet.variable(-21), 7);
  EXPECT_EQ(st.sheet.xmean, 3);
  EXPECT_EQ(st.result_counter, 5);
  EXPECT_EQ(st.error_flag, ERR_HEAP + 1);
  EXPECT_EQ(st.script.cmd, "Error: out of heap memory  - cannot complete this operation");
}
