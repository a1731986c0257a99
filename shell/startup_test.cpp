#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct run_result {
  int status;
  std::string out;
};

run_result long_option_of(std::vector<const char*> args) {
  args.insert(args.begin(), "quorbian");
  std::FILE* f = std::tmpfile();
  int status = long_option(int(args.size()), args.data(), f);
  std::string out;
  std::rewind(f);
  for (int c; (c = std::getc(f)) != EOF;) out += char(c);
  std::fclose(f);
  return {status, out};
}

}  // namespace

// --help and --version are found anywhere and end the run at once; the
// slash switches and the command file are left to read_switches.
TEST(LongOption, HelpAndVersionAnywhereSwitchesUntouched) {
  struct {
    std::vector<const char*> args;
    int status;
    const char* starts;  // of what is written to the stream
  } cases[] = {
      {{"--help"}, 0, "Usage: quorbian [FILE] [/I] [/B] [/Lnn]\n"},
      {{"job.cmd", "/I", "--help"}, 0, "Usage: quorbian"},
      {{"--version"}, 0, "QUORBIAN v. 2.1\n"},
      {{"/B", "--version", "--help"}, 0, "QUORBIAN v. 2.1\n"},
      {{"--verbose"}, 1, ""},       // refused, on standard error
      {{"job.cmd", "/I"}, -1, ""},
      {{"/X"}, -1, ""},              // read_switches' message, as before
      {{"-help"}, -1, ""},           // a command file of that name
      {{}, -1, ""},
  };
  for (const auto& c : cases) {
    run_result r = long_option_of(c.args);
    EXPECT_EQ(c.status, r.status) << (c.args.empty() ? "" : c.args[0]);
    if (*c.starts) {
      EXPECT_EQ(0u, r.out.find(c.starts)) << r.out;
    } else {
      EXPECT_EQ("", r.out);
    }
  }
}

// The first argument is the command file when it is not a switch; one that
// begins with "/" is a file only when it is none of the switches' forms and
// a file of that name exists (an absolute path). Every switch keeps working.
TEST(ReadSwitches, CommandFileAndAbsolutePaths) {
  char dir_pattern[] = "/tmp/quor_switches.XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir_pattern));
  const std::string dir = dir_pattern;
  const std::string job = dir + "/job.cmd";
  std::fclose(std::fopen(job.c_str(), "w"));
  const std::string missing = dir + "/none.cmd";

  struct {
    std::vector<const char*> args;
    int status;
    const char* file;
    bool no_pause;
    const char* message;
  } cases[] = {
      {{"job.cmd", "/I"}, -1, "job.cmd", true, ""},
      {{job.c_str(), "/i", "/L95"}, -1, job.c_str(), true, ""},
      {{job.c_str()}, -1, job.c_str(), false, ""},
      {{"/I", job.c_str()}, 1, "", true, "\nQUORBIAN - unrecognised switch "},  // only the first is a file
      {{missing.c_str()}, 1, "", false, "\nQUORBIAN - unrecognised switch "},
      {{dir.c_str()}, 1, "", false, "\nQUORBIAN - unrecognised switch "},    // a folder is no command file
      {{"/X"}, 1, "", false, "\nQUORBIAN - unrecognised switch /X\n"},
      {{"/B", "/I"}, -1, "", true, ""},
      {{"/L4"}, 1, "", false, "\nQUORBIAN - limits value must be between 5 and 99.9\n"},
      {{}, -1, "", false, ""},
  };
  for (const auto& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "quorbian");
    session s;
    std::string file = "unchanged";
    std::FILE* messages = std::tmpfile();
    const int status = read_switches(int(args.size()), args.data(), s, file, messages);
    std::string said;
    std::rewind(messages);
    for (int ch; (ch = std::getc(messages)) != EOF;) said += char(ch);
    std::fclose(messages);
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(c.status, status) << label;
    EXPECT_EQ(0u, said.find(c.message)) << label << ": " << said;
    if (status < 0) {
      EXPECT_EQ(c.file, file) << label;
      EXPECT_EQ(c.no_pause, s.no_pause) << label;
    }
  }
  std::filesystem::remove_all(dir);
}
