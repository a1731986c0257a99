// The shell's side of the session: the framed screen with its two windows,
// the input stream stack (keyboard and command files with parameters), the
// output and log files, the keyboard history and line editor, and the
// commands that act on them (Input, Output, Log, Screen, Pause, System).
//
// On a screen console, out_print and cmd_print write into the results and
// command windows of the cell model. In line mode they write plain text to
// standard output: no frame, no cut at 75 columns.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "shell/history.h"
#include "shell/line_editor.h"
#include "expr/quorbian_state.h"

constexpr int max_input_depth = 5;      // levels 0 (keyboard) to 5
constexpr int parameter_slots = 10;
constexpr size_t parameter_limit = 20;

class shell_streams : public session_io {
 public:
  shell_streams(quorbian_state& st, console& con);
  ~shell_streams() override;
  shell_streams(const shell_streams&) = delete;
  shell_streams& operator=(const shell_streams&) = delete;

  // session_io
  void out_text(std::string_view text) override;
  void cmd_text(std::string_view text) override;
  bool read_line(std::string& line) override;
  bool read_data_line(std::string& line, size_t limit, bool& cut) override;
  int wait_key() override;
  bool input_is_keyboard() override { return levels_[depth_].file == nullptr; }
  void beep() override { con_.beep(); }
  void run_graph_program(const std::string& file) override;

  /// Clears the screen, draws the frame and title, both window columns to 0.
  void draw_screen() override;

  // The commands of the streams, each given the rest of its command line.
  int input(std::string_view rest);
  /// Runs the named file as a command file (the one named on the program's
  /// command line): the name is taken whole, blanks and all, with no parameters.
  int command_file(const std::string& name);
  int output(std::string_view rest);
  int log(std::string_view rest);
  int pause();
  int system(std::string_view rest);

  /// The E/K/other choice offered in command files (nothing under /I).
  void pause_prompt();
  /// After a command: the Ctrl-C pause and the command-file error step.
  void interrupt_pause();
  void error_step();
  /// Takes a Ctrl-C that arrived since the last look: sets interrupt_pending
  /// and prints the notice, which is shown at once. Without one, shows what
  /// has been printed and is still waiting (at most every few milliseconds
  /// on a screen), so a long command's messages appear as it runs.
  void check_interrupt();

  /// Ends the program as Quit does: closes the files, gives the terminal
  /// back and exits with `status`. Tests replace `end_routine`.
  [[noreturn]] void end_program(int status);
  std::function<void(int status)> end_routine;
  /// The exit status of a run that ends now: 1 when an error was reported
  /// or a Ctrl-C interrupted it, else 0.
  int run_status() const;

  int input_depth() const { return depth_; }
  int out_column() const { return out_window_.column; }
  int cmd_column() const { return cmd_window_.column; }
  console& con() { return con_; }
  command_history& history() { return history_; }
  /// Closes the output and log files (reporting a failed final write).
  void close_files();

 private:
  struct window {
    int top, bottom;
    int column = 0;
  };
  struct level {
    std::FILE* file = nullptr;                // null: the keyboard
    std::string parameters[parameter_slots];
  };
  enum class line_target { none, out, cmd };

  void show(window& w, line_target target, std::string_view text);
  bool read_keyboard_line(std::string& line);
  bool read_file_line(std::string& line);
  void notice_interrupt_keeping_prompt();
  void log_line(const std::string& line);
  std::string substitute(const std::string& line) const;
  int read_key_or_end();
  void report_cut_line(size_t limit);
  bool is_command_file(std::FILE* file) const;
  bool refuse_command_file(std::FILE* file, const std::string& name);
  std::vector<std::string> file_words(std::string_view rest, const char* prompt);
  int push_file(const std::vector<std::string>& words);
  int run_program(const char* what, const std::vector<std::string>& argv, bool use_shell);
  void close_output();
  void close_log();

  quorbian_state& st_;
  console& con_;
  window out_window_{1, 18};
  window cmd_window_{20, 23};
  line_target line_last_ = line_target::none;   // line mode: the window that wrote last
  int line_column_ = 0;                         // line mode: column of standard output
  std::vector<level> levels_;
  int depth_ = 0;
  std::FILE* output_ = nullptr;
  bool printer_ = false;
  std::FILE* log_ = nullptr;
  command_history history_;
  std::unique_ptr<line_editor> editor_;
  bool interrupted_ = false;   // a Ctrl-C arrived during the run
};

/// Splits text into words at blanks, tabs and line ends.
std::vector<std::string> split_words(std::string_view text);
