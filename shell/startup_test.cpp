#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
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
