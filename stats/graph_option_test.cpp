#include "stats/graph_option.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "sheet_model/data_sheet.h"
#include "stats/basics.h"
#include "stats/chisq.h"
#include "stats/inference_test_util.h"
#include "stats/regress.h"

TEST(GraphOption, WordsAndFileNames) {
  data_sheet sheet;
  ASSERT_EQ(1, sheet.insert_column(1));
  ASSERT_EQ(1, sheet.insert_column(2));
  sheet.headers[2].label = "GROUP";
  struct {
    const char* word;
    bool wanted;
    const char* file;
  } cases[] = {
      {"G", true, "GRAPH.ME"},     {"g", true, "GRAPH.ME"},
      {"GOUT", true, "OUT"},       {"gmyfile", true, "myfile"},
      {"G1", true, "GRAPH.ME"},    {"G.TXT", true, "GRAPH.ME"},
      {"GROUP", false, ""},        {"group", false, ""},
      {"C1", false, ""},           {"", false, ""},
      {"XG", false, ""},           {"GV1", true, "V1"},
  };
  for (auto& c : cases) {
    std::string file;
    EXPECT_EQ(c.wanted, graph_option(sheet, c.word, file)) << c.word;
    EXPECT_EQ(c.file, file) << c.word;
  }
}

// A graph file that cannot be written to the end (here a full device) is a
// disk error, the command fails and the graph program is not started, for
// every command that writes one.
TEST(GraphOption, FailedWriteIsReportedAndNotShown) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  in_temp_directory dir;
  ASSERT_EQ(0, symlink("/dev/full", "GRAPH.ME"));
  struct {
    int (*command)(quorbian_state&, std::string_view);
    const char* args;
    std::vector<const char*> answers;
  } cases[] = {
      {basics_command, " G C1", {}},
      {regress_command, " G C1 C2", {}},
      {chisq_command, " G N 2 2", {"10 20", "30 40"}},
  };
  for (auto& c : cases) {
    stats_state st;
    st.script.keyboard = true;
    st.build({"X", "Y"}, {{1, 2}, {2, 4.5f}, {3, 5}, {4, 4}});
    for (const char* a : c.answers) st.script.lines.emplace_back(a);
    EXPECT_EQ(0, c.command(st, c.args)) << c.args;
    EXPECT_NE(std::string::npos, st.script.cmd.find("Error: disk error writing GRAPH file")) << c.args;
    EXPECT_EQ(ERR_DISK + 1, st.error_flag) << c.args;
    EXPECT_TRUE(st.script.graphs.empty()) << c.args;
  }
}
