#include "session.h"

#include <gtest/gtest.h>

#include "scripted_io.h"

TEST(Session, ReportErrorPrintsSetsFlagAndBeeps) {
  scripted_session s;
  EXPECT_EQ(0, report_error(s, ERR_UNKNOWN_COMMAND, "helpme\n"));
  EXPECT_EQ("Error: unknown command helpme\n", s.script.cmd);
  EXPECT_EQ(ERR_UNKNOWN_COMMAND + 1, s.error_flag);
  EXPECT_EQ(1, s.script.beeps);
  EXPECT_EQ(1, s.errors_reported);
}

TEST(Session, ErrorTableTexts) {
  struct { int code; const char* text; } cases[] = {
      {0, "syntax error"}, {1, "missing )"}, {2, "blank line"}, {5, "could not open file"},
      {9, "out of heap memory"}, {11, "mathematical error in"}, {12, "command files nested too deep"},
      {15, "disk error"}, {16, "NR error"},
  };
  for (auto& c : cases) EXPECT_STREQ(c.text, error_table[c.code]) << c.code;
}

TEST(Session, PrintIsCutAt240Characters) {
  scripted_session s;
  std::string long_text(300, 'a');
  out_print(s, "%s", long_text.c_str());
  EXPECT_EQ(std::string(240, 'a'), s.script.out);
}

TEST(Session, StripBlanks) {
  EXPECT_EQ("C1+C2*3", strip_blanks(" C1 +\tC2 * 3\n"));
  EXPECT_EQ("", strip_blanks(" \t\n"));
}

TEST(Session, ShowGraphOnlyFromKeyboard) {
  scripted_session s;
  show_graph(s, "GRAPH.ME");
  EXPECT_TRUE(s.script.graphs.empty());
  EXPECT_EQ("", s.script.cmd);
  s.script.keyboard = true;
  show_graph(s, "GRAPH.ME");
  ASSERT_EQ(1u, s.script.graphs.size());
  EXPECT_EQ("GRAPH.ME", s.script.graphs[0]);
  EXPECT_EQ("\nPress any key to view graph", s.script.cmd);
}

TEST(Session, CheckGraphWriteReportsDiskError) {
  scripted_session s;
  std::FILE* f = std::fopen("/dev/null", "r");
  ASSERT_NE(nullptr, f);
  std::fputs("x", f);  // writing to a read-only stream sets its error indicator
  EXPECT_FALSE(check_graph_write(s, f));
  std::fclose(f);
  EXPECT_EQ("Error: disk error writing GRAPH file", s.script.cmd);
  EXPECT_EQ(ERR_DISK + 1, s.error_flag);
}
