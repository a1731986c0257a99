// A console for tests: keys come from a queue, the cells stay in the model for
// the test to read, beeps and hand-overs of the terminal are counted.
#pragma once

#include <deque>
#include <string>

#include "console/console.h"

class test_console : public console {
 public:
  std::deque<int> keys;       // key values; key_end_of_input once empty
  int beeps = 0;
  int refreshes = 0;
  int suspends = 0;
  int resumes = 0;
  int flushes = 0;

  void refresh() override { ++refreshes; }
  int read_key() override;
  bool wait_for_key() override { return !keys.empty(); }
  void flush_keys() override { ++flushes; }
  void beep() override { ++beeps; }
  void suspend() override { ++suspends; }
  void resume() override { ++resumes; }

  /// Queues the key values of the characters of `text` (Enter for "\n").
  void type(std::string_view text);
};

/// A line-mode console for tests: lines from a queue, text collected.
class test_line_console : public console {
 public:
  std::deque<std::string> lines;   // input lines without line ends
  std::string out;                 // everything written
  int beeps = 0;

  bool line_mode() const override { return true; }
  int read_key() override;
  bool wait_for_key() override { return !lines.empty(); }
  void beep() override { ++beeps; }
  void write_text(std::string_view text) override { out += text; }
  line_status read_text_line(std::string& line, size_t limit, bool& cut) override;
  bool input_echoed() const override { return false; }
};
