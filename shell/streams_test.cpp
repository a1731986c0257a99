#include "shell/streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/interrupt.h"
#include "console/test_console.h"
#include "shell/command_table.h"

namespace {

struct program_ended {
  int status;
};

// A shell on the test console whose end of program unwinds to the test.
struct shell_fixture : ::testing::Test {
  quorbian_state st;
  test_console con;
  shell_streams streams{st, con};
  std::filesystem::path dir;

  std::filesystem::path old_dir = std::filesystem::current_path();

  // Each test runs in a directory of its own, removed afterwards.
  shell_fixture() {
    st.io = &streams;
    st.streams = &streams;
    streams.end_routine = [](int status) { throw program_ended{status}; };
    streams.draw_screen();
    dir = std::filesystem::temp_directory_path() / ("quor-streams-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  ~shell_fixture() override {
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }

  std::string path(const char* name) const { return name; }
  void write(const char* name, const std::string& text) const { std::ofstream(path(name), std::ios::binary) << text; }
  std::string read(const char* name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string row(int r, int count = 75) const { return con.screen.text(r, 2, count); }
  // Runs the prompt loop until the keys run out; returns the exit status.
  int run_loop() {
    try {
      run_prompt_loop(st);
    } catch (const program_ended& end) {
      return end.status;
    }
  }
};

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

TEST_F(shell_fixture, FrameOfTwoBoxesWithTheTitle) {
  const screen_model& s = con.screen;
  struct { int row, col; uint8_t ch; } cells[] = {
      {0, 0, 0xC9}, {0, 79, 0xBB}, {0, 40, 0xCD}, {10, 0, 0xBA}, {10, 79, 0xBA}, {19, 0, 0xCC},
      {19, 79, 0xB9}, {19, 1, 0xCD}, {21, 0, 0xBA}, {24, 0, 0xC8}, {24, 79, 0xBC}, {24, 50, 0xCD},
  };
  for (auto& c : cells) EXPECT_EQ(c.ch, s.at(c.row, c.col).ch) << c.row << "," << c.col;
  EXPECT_EQ("< QUORBIAN >", s.text(19, 33, 12));
  EXPECT_EQ(std::string(78, ' '), s.text(5, 1, 78));
  EXPECT_EQ(24, s.cursor_row);
  EXPECT_EQ(79, s.cursor_col);
}

TEST_F(shell_fixture, WindowsScrollAndCutAt75Columns) {
  std::string long_line(100, 'x');
  out_print(st, "first\n%s\nthird", long_line.c_str());
  EXPECT_EQ("first", trimmed(row(16)));
  EXPECT_EQ(std::string(75, 'x'), row(17));
  EXPECT_EQ(' ', con.screen.at(17, 77).ch);          // nothing past the window
  EXPECT_EQ(0xBA, con.screen.at(17, 79).ch);         // the frame is untouched
  EXPECT_EQ("third", trimmed(row(18)));
  EXPECT_EQ(5, streams.out_column());
  out_print(st, "\tmore\x01");                       // control characters are not shown
  EXPECT_EQ("thirdmore", trimmed(row(18)));

  cmd_print(st, "prompt: ");
  cmd_print(st, "message");                          // a message starts on a line of its own
  EXPECT_EQ("prompt:", trimmed(row(22)));
  EXPECT_EQ("message", trimmed(row(23)));
  EXPECT_EQ("thirdmore", trimmed(row(18)));          // the output window is untouched
}

TEST_F(shell_fixture, OutputFileGetsWholeLinesAndTheBannerOnce) {
  std::string long_line(100, 'y');
  ASSERT_EQ(1, streams.output(" " + path("out.txt") + "\n"));
  out_print(st, "%s\n", long_line.c_str());
  cmd_print(st, "not in the file");
  ASSERT_EQ(1, streams.output(" close\n"));
  ASSERT_EQ(1, streams.output(" " + path("out.txt")));   // not empty now: no banner
  out_print(st, "again\n");
  streams.output("CLOSE");
  std::string banner_edge = "          ***********************************\n";
  std::string side = "          *                                 *\n";
  EXPECT_EQ(banner_edge + side + "          *       Output from QUORBIAN      *\n" + side + side + side + banner_edge +
                long_line + "\nagain\n",
            read("out.txt"));
}

TEST_F(shell_fixture, OutputAndLogFailuresKeepTheOldFile) {
  ASSERT_EQ(1, streams.output(path("out.txt")));
  EXPECT_EQ(0, streams.output(path("missing/out.txt")));
  EXPECT_EQ(ERR_OPEN_FILE + 1, st.error_flag);
  EXPECT_EQ("Error: could not open file", trimmed(row(23)));
  out_print(st, "still here\n");
  streams.output("close");
  EXPECT_NE(std::string::npos, read("out.txt").find("still here\n"));

  EXPECT_EQ(0, streams.log("missing/x.log"));
  EXPECT_EQ("Error: could not open file missing/x.log", trimmed(row(23)));
}

// A command file that became the log or output file would feed itself: each
// line read (or some result) added to what is still to be read, without end.
TEST_F(shell_fixture, AFileBeingReadIsNeverWrittenAsOutputOrLog) {
  write("job.cmd", "Echo one\nEcho two\n");
  write("sub.cmd", "Echo sub\n");
  ASSERT_EQ(1, streams.input("job.cmd"));
  ASSERT_EQ(1, streams.input("sub.cmd"));   // job.cmd goes on after sub.cmd
  for (std::string name : {"job.cmd", "sub.cmd"}) {
    EXPECT_EQ(0, streams.log(name)) << name;
    EXPECT_EQ("Error: could not open file " + name + " - it is a command file being read", trimmed(row(23)));
    EXPECT_EQ(0, streams.output(name)) << name;
    EXPECT_EQ("Error: could not open file " + name + " - it is a command file being read", trimmed(row(23)));
  }
  std::string line;
  for (const char* want : {"Echo sub\n", "", "Echo one\n", "Echo two\n"}) {
    read_line(st, line);
    EXPECT_EQ(want, line);
  }
  EXPECT_EQ("Echo one\nEcho two\n", read("job.cmd"));
  EXPECT_EQ("Echo sub\n", read("sub.cmd"));

  // The other way round: the output and log files cannot be read as command files.
  ASSERT_EQ(1, streams.output("out.txt"));
  ASSERT_EQ(1, streams.log("run.log"));
  EXPECT_EQ(0, streams.input("out.txt"));
  EXPECT_EQ("Error: could not open file out.txt - it is the OUTPUT file being written", trimmed(row(23)));
  EXPECT_EQ(0, streams.input("run.log"));
  EXPECT_EQ("Error: could not open file run.log - it is the LOG file being written", trimmed(row(23)));
  EXPECT_EQ(1, streams.input_depth());
}

TEST_F(shell_fixture, PrinterThatEndsAtOnceIsAWriteFailureNotTheEnd) {
  // A print command that reads nothing and fails, as lp does with no printer.
  std::filesystem::create_directory("bin");
  write("bin/lp", "#!/bin/sh\nexit 1\n");
  std::filesystem::permissions("bin/lp", std::filesystem::perms::owner_all);
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  setenv("PATH", (std::filesystem::current_path() / "bin").c_str(), 1);
  ASSERT_EQ(1, streams.output("prn"));
  setenv("PATH", saved.c_str(), 1);
  std::string text(200, 'p');
  // Once the pipe is full or the command has gone, writing fails.
  for (int i = 0; i < 10000 && st.error_flag == 0; ++i) out_print(st, "%s\n", text.c_str());
  EXPECT_EQ(ERR_DISK + 1, st.error_flag);
  st.error_flag = 0;
  streams.output("close");
  EXPECT_EQ(ERR_DISK + 1, st.error_flag);     // its failure is reported on closing too
  EXPECT_EQ("Error: disk error writing OUTPUT file", trimmed(row(23)));
}

TEST_F(shell_fixture, OutputWriteFailureIsReportedAndTheScreenStillShowsIt) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(1, streams.output("/dev/full"));
  EXPECT_EQ(ERR_DISK + 1, st.error_flag);
  st.error_flag = 0;
  out_print(st, "shown anyway\n");
  EXPECT_EQ(ERR_DISK + 1, st.error_flag);
  EXPECT_EQ("shown anyway", trimmed(row(17)));
  EXPECT_EQ("Error: disk error writing OUTPUT file", trimmed(row(23)));
}

TEST_F(shell_fixture, KeyboardLineThroughTheEditorWithHistory) {
  cmd_print(st, "Select command -  ");
  con.type("Echo one\n");
  std::string line;
  ASSERT_TRUE(read_line(st, line));
  EXPECT_EQ("Echo one\n", line);
  EXPECT_EQ("Select command -  Echo one", trimmed(row(22)));   // scrolled up after Enter
  EXPECT_EQ(0, streams.cmd_column());

  con.type("ab\n");        // two characters: not kept
  read_line(st, line);
  con.type("second\n");
  read_line(st, line);
  con.type("third\n");
  read_line(st, line);
  // Up shows the newest, then older ones, wrapping to the newest.
  con.keys = {key_up, key_up, key_up, key_up, key_enter};
  read_line(st, line);
  EXPECT_EQ("third\n", line);
  // Entered unchanged, it is not added again, and the cursor stays on it;
  // Down from the newest wraps to the oldest.
  con.keys = {key_down, key_enter};
  read_line(st, line);
  EXPECT_EQ("Echo one\n", line);
  con.keys = {key_up, key_enter};    // the first Up recalls the entry under the cursor
  read_line(st, line);
  EXPECT_EQ("Echo one\n", line);
  con.keys = {key_up, 'X', key_escape, 'y', key_enter};   // Escape empties the line
  read_line(st, line);
  EXPECT_EQ("y\n", line);
  con.keys = {key_up, key_up, 'X', key_enter};
  read_line(st, line);
  EXPECT_EQ("thirdX\n", line);
  EXPECT_EQ(4u, streams.history().size());   // Echo one, second, third, thirdX
}

TEST_F(shell_fixture, UnixControlKeysAtThePrompt) {
  const int ctrl_a = key_of_char(1), ctrl_e = key_of_char(5), ctrl_k = key_of_char(11), ctrl_u = key_of_char(21);
  struct { std::vector<int> keys; const char* line; } cases[] = {
      {{'b', 'c', ctrl_a, 'a', ctrl_e, 'd'}, "abcd\n"},
      {{'a', 'b', 'c', key_left, key_left, ctrl_k}, "a\n"},
      {{'a', 'b', 'c', key_left, ctrl_u}, "c\n"},
  };
  for (const auto& c : cases) {
    con.keys.assign(c.keys.begin(), c.keys.end());
    con.keys.push_back(key_enter);
    std::string line;
    read_line(st, line);
    EXPECT_EQ(c.line, line);
  }
}

TEST_F(shell_fixture, UpWithEmptyHistoryDoesNothing) {
  con.keys = {'a', key_up, key_down, 'b', key_enter};
  std::string line;
  read_line(st, line);
  EXPECT_EQ("ab\n", line);
}

TEST_F(shell_fixture, CommandFileWithParametersAndNesting) {
  write("sub.cmd", "  ; comment\r\nEcho %2 %3 %12 %10%1\r\n");
  write("top.cmd", "Input " + path("sub.cmd") + " 5 C3\nEcho top\n");
  ASSERT_EQ(1, streams.input(path("top.cmd")));
  EXPECT_FALSE(input_is_keyboard(st));
  std::string line;
  ASSERT_TRUE(read_line(st, line));
  dispatch_command(st, line);
  EXPECT_EQ(2, streams.input_depth());
  ASSERT_TRUE(read_line(st, line));
  EXPECT_EQ("Echo C3 %3 %12 %105\n", line);
  EXPECT_FALSE(read_line(st, line));      // end of sub.cmd: back to top.cmd
  EXPECT_EQ("", line);
  EXPECT_EQ(1, streams.input_depth());
  ASSERT_TRUE(read_line(st, line));
  EXPECT_EQ("Echo top\n", line);
  EXPECT_FALSE(read_line(st, line));
  EXPECT_TRUE(input_is_keyboard(st));
}

TEST_F(shell_fixture, CommandFileOfTheProgramLineIsNamedWhole) {
  write("my job.cmd", "Echo %1\n");
  ASSERT_EQ(1, streams.command_file("my job.cmd"));   // a blank in the name, not a parameter
  std::string line;
  ASSERT_TRUE(read_line(st, line));
  EXPECT_EQ("Echo %1\n", line);
  EXPECT_EQ(0, streams.command_file("key"));           // a file name, never the keyboard
  EXPECT_EQ(ERR_OPEN_FILE + 1, st.error_flag);
}

TEST_F(shell_fixture, LineOfTheFullLengthWithACrlfEndIsNotCut) {
  std::string full = "Echo " + std::string(234, 'x');   // 239 characters
  write("f.cmd", full + "\r\n" + full + "y\r\nEcho next\r\n0123456789\r\n");
  ASSERT_EQ(1, streams.input(path("f.cmd")));
  std::string line;
  ASSERT_TRUE(read_line(st, line));
  EXPECT_EQ(full + "\n", line);
  EXPECT_EQ(0, st.error_flag);
  ASSERT_TRUE(read_line(st, line));           // one more character is cut, and said to be
  EXPECT_EQ(full + "\n", line);
  EXPECT_EQ(ERR_BAD_DATA_FORMAT + 1, st.error_flag);
  ASSERT_TRUE(read_line(st, line));
  EXPECT_EQ("Echo next\n", line);
  bool cut = true;
  ASSERT_TRUE(streams.read_data_line(line, 10, cut));
  EXPECT_EQ("0123456789\n", line);
  EXPECT_FALSE(cut);
}

TEST_F(shell_fixture, NestingStopsAtLevelFive) {
  write("a.cmd", "");
  for (int i = 0; i < 4; ++i) ASSERT_EQ(1, streams.input(path("a.cmd")));
  ASSERT_EQ(1, streams.input("KEY"));
  EXPECT_EQ(5, streams.input_depth());
  EXPECT_TRUE(input_is_keyboard(st));
  EXPECT_EQ(0, streams.input("key"));
  EXPECT_EQ(0, streams.input(path("a.cmd")));
  EXPECT_EQ(ERR_NESTED_TOO_DEEP + 1, st.error_flag);
  EXPECT_EQ(5, streams.input_depth());
  for (int i = 5; i > 0; --i) streams.input("close");
  EXPECT_EQ(0, streams.input_depth());
  EXPECT_EQ(1, streams.input("CLOSE"));   // at level 0 only a blank line
}

TEST_F(shell_fixture, TenthParameter) {
  write("t.cmd", "Echo %10%1 %11\n");
  ASSERT_EQ(1, streams.input("t.cmd a b c d e f g h i TEN eleven"));
  std::string line;
  read_line(st, line);
  EXPECT_EQ("Echo TENa %11\n", line);    // %11 is "%1" and "1": 11 is above 10
}

TEST_F(shell_fixture, SubstitutedLineStaysWithinTheLimit) {
  std::string word(20, 'w');
  write("p.cmd", std::string(30, '%') + "\n" + std::string(100, ' ') + "%1%1%1%1%1%1%1\n");
  ASSERT_EQ(1, streams.input(path("p.cmd") + " " + word + "tail"));   // slots hold 20 characters
  std::string line;
  read_line(st, line);
  EXPECT_EQ(std::string(30, '%') + "\n", line);
  read_line(st, line);
  EXPECT_EQ(line_limit, line.size());
  EXPECT_EQ('\n', line.back());
  EXPECT_EQ(word, line.substr(100, 20));
}

TEST_F(shell_fixture, LogGetsBannerAndEveryLineAsTyped) {
  write("c.cmd", "; not logged\nEcho %1\n");
  ASSERT_EQ(1, streams.log(path("run.log")));
  streams.input(path("c.cmd") + " P");
  std::string line;
  read_line(st, line);
  EXPECT_EQ("Echo P\n", line);
  read_line(st, line);
  con.type("typed answer\n");
  read_line(st, line);
  streams.log("close");
  EXPECT_EQ(
      "e \n"
      "e     ************************\n"
      "e     *       QUORBIAN       *\n"
      "e     *      Command log     *\n"
      "e     *      RUN.LOG         *\n"
      "e     ************************\n"
      "Echo %1\n"
      "typed answer\n",
      read("run.log"));
}

TEST_F(shell_fixture, PromptLoopReportsUnknownCommandsAndEndsAtEndOfInput) {
  con.type("helpme\n   \nEcho hi\n");
  EXPECT_EQ(1, run_loop());   // an error was reported during the run
  EXPECT_EQ("Error: unknown command helpme", trimmed(row(20)));
  EXPECT_EQ("Select command -", trimmed(row(21)));
  EXPECT_EQ("Select command -  Echo hi", trimmed(row(22)));
  EXPECT_EQ("Select command -", trimmed(row(23)));
  EXPECT_EQ(" hi", trimmed(row(17)));
  EXPECT_EQ(0, st.error_flag);
}

TEST_F(shell_fixture, QuitAnsweredYesEndsWithStatusZero) {
  con.type("Quit\nn\nquit\n\nQu\nyes\n");
  EXPECT_EQ(0, run_loop());
  EXPECT_TRUE(con.keys.empty());
  EXPECT_EQ(' ', con.screen.at(0, 0).ch);   // the screen was cleared
}

TEST_F(shell_fixture, ErrorStepInACommandFileWaitsAndOffersThePause) {
  write("e.cmd", "nosuch\nEcho after\n");
  streams.input(path("e.cmd"));
  con.keys = {'x', 'e'};      // the key after the error, then E ends the file
  EXPECT_EQ(1, run_loop());
  EXPECT_EQ("", trimmed(row(17)));   // "Echo after" never ran
  EXPECT_EQ("Input file closed", trimmed(row(21)));
  EXPECT_EQ(1, con.flushes);         // typed-ahead keys are discarded before the choice
}

TEST_F(shell_fixture, NoPauseLetsTheFileGoOn) {
  st.no_pause = true;
  write("e.cmd", "nosuch\nEcho after\n");
  streams.input(path("e.cmd"));
  EXPECT_EQ(1, run_loop());
  EXPECT_EQ(" after", trimmed(row(17)));
}

TEST_F(shell_fixture, ControlCIsDeferredAndOffersThePauseEvenUnderSlashI) {
  st.no_pause = true;
  install_interrupt_handler();
  write("c.cmd", "Echo one\nEcho two\n");
  streams.input(path("c.cmd"));
  std::raise(SIGINT);
  con.keys = {'k'};           // K: a keyboard level, which then ends the run
  EXPECT_EQ(1, run_loop());
  remove_interrupt_handler();
  EXPECT_EQ(" one", trimmed(row(17)));     // the command finished; "two" waits in the file
  EXPECT_TRUE(st.no_pause);                // restored after the pause
  EXPECT_EQ(2, streams.input_depth());
}

TEST_F(shell_fixture, ControlCStopsReadingALineThatNeverEnds) {
  install_interrupt_handler();
  ASSERT_EQ(1, streams.input("/dev/zero"));
  std::raise(SIGINT);
  std::string line;
  ASSERT_TRUE(read_line(st, line));          // without the Ctrl-C this read never returns
  EXPECT_EQ(240u, line.size());
  EXPECT_EQ(ERR_BAD_DATA_FORMAT + 1, st.error_flag);
  EXPECT_EQ(1, st.interrupt_pending);        // the pause follows the command
  bool cut = false;
  ASSERT_TRUE(streams.read_data_line(line, 100, cut));
  EXPECT_TRUE(cut);
  EXPECT_EQ(101u, line.size());
  remove_interrupt_handler();
}

TEST_F(shell_fixture, ControlCWhileEditingShowsTheNoticeAndTheLineGoesOn) {
  install_interrupt_handler();
  cmd_print(st, "Select command -  ");
  con.keys = {'a', 'b'};
  con.keys.push_back(key_interrupted);
  con.type("c\n");
  std::raise(SIGINT);
  std::string line;
  read_line(st, line);
  remove_interrupt_handler();
  EXPECT_EQ("abc\n", line);
  EXPECT_EQ(1, st.interrupt_pending);
  EXPECT_EQ("Control-C pressed - will complete current command before pausing", trimmed(row(21)));
  EXPECT_EQ("Select command -  abc", trimmed(row(22)));
}

TEST_F(shell_fixture, SystemRunsThroughTheShellAndRedraws) {
  con.keys = {'x'};           // the key that returns to QUORBIAN
  EXPECT_EQ(1, streams.system(" exit 3\n"));
  EXPECT_EQ(1, con.suspends);
  EXPECT_EQ(1, con.resumes);
  EXPECT_TRUE(con.keys.empty());
  EXPECT_EQ("Completed  exit 3", trimmed(row(21)));
  EXPECT_EQ("< QUORBIAN >", con.screen.text(19, 33, 12));
}

TEST_F(shell_fixture, MissingGraphProgramIsAFailedCommand) {
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  setenv("PATH", path("empty").c_str(), 1);
  con.keys = {'x'};
  show_graph(st, "GRAPH.ME");
  EXPECT_TRUE(con.keys.empty());
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(ERR_HEAP + 1, st.error_flag);
  EXPECT_EQ("Error: out of heap memory  - could not perform command", trimmed(row(23)));
}

TEST_F(shell_fixture, GraphProgramGetsTheFileNameAsOneArgument) {
  // A stand-in graph program on PATH that records its arguments.
  write("quorplot", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > args.txt\n");
  std::filesystem::permissions("quorplot", std::filesystem::perms::owner_all);
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  setenv("PATH", std::filesystem::current_path().c_str(), 1);
  con.keys = {'x', 'y'};     // the key to view the graph, the key to come back
  out_print(st, "Correlation 0.97\n");
  show_graph(st, "my graph;rm -r .");
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ("1|my graph;rm -r .|", read("args.txt"));
  EXPECT_EQ(0, st.error_flag);
  EXPECT_EQ(1, con.suspends);
  EXPECT_TRUE(con.keys.empty());
  // The screen comes back as it was, its last lines kept, and goes on below them.
  EXPECT_EQ("Correlation 0.97", trimmed(row(17)));
  EXPECT_EQ("Press any key to view graph", trimmed(row(20)));
  EXPECT_EQ("Completed QUORPLOT my graph;rm -r .", trimmed(row(22)));
  EXPECT_EQ("< QUORBIAN >", con.screen.text(19, 33, 12));
}

// In plain lines each line a command file gives (a command, an answer to a
// prompt) follows the prompt it answers, with its parameters in place, as a
// typed line would; comments are not shown. Keyboard lines are shown as
// before. The framed screen shows only prompts and results.
TEST(LineModeTranscript, CommandFileLinesFollowTheirPrompts) {
  const auto dir = std::filesystem::temp_directory_path() / ("quor-transcript-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string job = (dir / "job.cmd").string();
  std::ofstream(job) << "; a comment\nEcho %1\nOutput\n" << (dir / "out.txt").string() << "\nOutput CLOSE\n";

  quorbian_state st;
  test_line_console con;
  shell_streams streams{st, con};
  st.io = &streams;
  st.streams = &streams;
  streams.end_routine = [](int status) { throw program_ended{status}; };
  con.lines = {"Echo typed"};
  ASSERT_EQ(1, streams.input(job + " hello"));
  try {
    run_prompt_loop(st);
  } catch (const program_ended&) {
  }
  const std::string want = "Select command -  Echo hello\n hello\n"
                           "Select command -  Output\nEnter name of file to write output to:\n" +
                           (dir / "out.txt").string() + "\n";
  EXPECT_EQ(0u, con.out.find(want)) << con.out;
  EXPECT_NE(std::string::npos, con.out.find("Select command -  Output CLOSE\n")) << con.out;
  EXPECT_NE(std::string::npos, con.out.find("Select command -  Echo typed\n typed\n")) << con.out;
  EXPECT_EQ(std::string::npos, con.out.find("comment")) << con.out;
  std::filesystem::remove_all(dir);
}

TEST_F(shell_fixture, CommandFileLinesAreNotShownOnTheFramedScreen) {
  write("job.cmd", "Echo from the file\n");
  ASSERT_EQ(1, streams.input(path("job.cmd")));
  std::string line;
  ASSERT_TRUE(read_line(st, line));
  for (int r = 20; r <= 23; ++r) EXPECT_EQ(std::string::npos, row(r).find("Echo")) << row(r);
}
