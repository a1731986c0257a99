// A session_io for tests: lines and keys come from queues, everything shown
// is collected as text, graph program starts are recorded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "session.h"

class scripted_io : public session_io {
 public:
  std::deque<std::string> lines;        // answers for read_line; "\n" is added when missing
  std::deque<int> keys;                 // answers for wait_key (default 'x' when empty)
  bool keyboard = false;                // what input_is_keyboard says
  std::string out;                      // everything out_print showed
  std::string cmd;                      // everything cmd_print showed, fresh lines included
  int beeps = 0;
  std::vector<std::string> graphs;      // graph files handed to the graph program

  void out_text(std::string_view text) override { out += text; }
  void cmd_text(std::string_view text) override {
    if (!cmd.empty() && cmd.back() != '\n') cmd += '\n';
    cmd += text;
  }
  bool read_line(std::string& line) override {
    if (lines.empty()) return false;
    line = lines.front();
    lines.pop_front();
    if (line.empty() || line.back() != '\n') line += '\n';
    return true;
  }
  int wait_key() override {
    if (keys.empty()) return 'x';
    int k = keys.front();
    keys.pop_front();
    return k;
  }
  bool input_is_keyboard() override { return keyboard; }
  void beep() override { ++beeps; }
  void run_graph_program(const std::string& file) override { graphs.push_back(file); }
};

/// A session wired to its own scripted_io.
struct scripted_session : session {
  scripted_io script;
  scripted_session() { io = &script; }
};
