#include "shell/streams.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/interrupt.h"

extern char** environ;

namespace {

constexpr int window_width = 75;      // columns 2 to 76
constexpr int window_left = 2;
constexpr int scroll_right = 77;      // scrolling moves columns 2 to 77
constexpr size_t file_line_limit = 239;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool is_shown(char c) { return c >= 0x20 && c <= 0x7E; }

// The size of an open file (0 for pipes and anything that is not a file).
long file_size(std::FILE* f) {
  struct stat info;
  if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return long(info.st_size);
}

bool on_path(const char* program) {
  const char* path = std::getenv("PATH");
  while (path && *path) {
    const char* colon = std::strchr(path, ':');
    size_t len = colon ? size_t(colon - path) : std::strlen(path);
    char candidate[4096];
    int n = std::snprintf(candidate, sizeof candidate, "%.*s/%s", len ? int(len) : 1, len ? path : ".", program);
    if (n > 0 && size_t(n) < sizeof candidate && access(candidate, X_OK) == 0) return true;
    path = colon ? colon + 1 : nullptr;
  }
  return false;
}

// The directory of this program's executable, or "" when it cannot be found.
std::string own_directory() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  std::string path(buffer, size_t(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// While writing to the print command's pipe: a print command that has ended
// (no printer, say) must give a failed write, not a SIGPIPE that ends the
// program with the worksheet unsaved and the terminal not given back.
class broken_pipe_ignored {
 public:
  explicit broken_pipe_ignored(bool active) : active_(active) {
    if (!active_) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~broken_pipe_ignored() {
    if (active_) sigaction(SIGPIPE, &previous_, nullptr);
  }
  broken_pipe_ignored(const broken_pipe_ignored&) = delete;
  broken_pipe_ignored& operator=(const broken_pipe_ignored&) = delete;

 private:
  bool active_;
  struct sigaction previous_ {};
};

// After a CR that does not fit in the line: true when it is the CR of a CRLF
// line end (the LF is taken), so that a line of exactly the limit is not cut.
bool line_ends_after_cr(std::FILE* f) {
  int next = std::getc(f);
  if (next == '\n' || next == EOF) return true;
  std::ungetc(next, f);
  return false;
}

// Skipping the tail of an over-long line: marks the line cut, and stops the
// skip once a Ctrl-C is pending or waiting, so that a file with no line ends
// (such as /dev/zero) cannot hold the program for ever.
bool skip_stopped(bool& cut, int interrupt_pending) {
  cut = true;
  return interrupt_pending != 0 || interrupt_waiting();
}

// The command line's editor: the PC keys, and the control keys of the usual
// Unix line editors (Ctrl-A and Ctrl-E to either end, Ctrl-U and Ctrl-K to
// delete to either end). The console gives Ctrl+letters as they are, so that
// the data editor can give them meanings of its own.
class command_line_editor : public line_editor {
 public:
  using line_editor::line_editor;
  int translate(int key) override {
    static const struct {
      char letter;
      int key;
    } unix_keys[] = {{'A', key_home}, {'E', key_end}, {'K', key_ctrl_end}, {'U', key_ctrl_home}};
    for (const auto& u : unix_keys)
      if (key == key_of_char(uint8_t(u.letter - '@'))) return u.key;
    return key;
  }
};

}  // namespace

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

shell_streams::shell_streams(quorbian_state& st, console& con)
    : st_(st), con_(con), levels_(max_input_depth + 1) {
  editor_ = std::make_unique<command_line_editor>(con_, 77, true, nullptr, attr_normal, attr_highlight, int(line_limit));
  end_routine = [this](int status) {
    close_files();   // may report a failed last write
    if (con_.line_mode() && line_column_ != 0) con_.write_text("\n");
    con_.close();
    std::exit(status);
  };
}

shell_streams::~shell_streams() {
  close_files();
  for (level& l : levels_)
    if (l.file) std::fclose(l.file);
}

// ---------------------------------------------------------------- printing

// Nothing here takes memory from the heap: a message about memory running out
// must still be shown.
void shell_streams::show(window& w, line_target target, std::string_view text) {
  if (con_.line_mode()) {
    char shown[512];  // written out whenever it is full
    size_t n = 0;
    auto put = [&](char c) {
      if (n == sizeof shown) {
        con_.write_text(std::string_view(shown, n));
        n = 0;
      }
      shown[n++] = c;
    };
    if (line_last_ != target && line_column_ != 0) {
      put('\n');
      line_column_ = 0;
    }
    for (char c : text) {
      if (c == '\n' || c == '\r') {
        put('\n');
        line_column_ = 0;
        w.column = 0;
      } else if (is_shown(c)) {
        put(c);
        ++line_column_;
        if (w.column < window_width) ++w.column;
      }
    }
    line_last_ = target;
    con_.write_text(std::string_view(shown, n));
    return;
  }
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      w.column = 0;
      con_.screen.scroll_up(w.top, window_left, w.bottom, scroll_right, attr_normal);
    } else if (is_shown(c) && w.column < window_width) {
      con_.screen.put(w.bottom, window_left + w.column, static_cast<uint8_t>(c), attr_normal);
      ++w.column;
    }
  }
  con_.refresh();
}

void shell_streams::out_text(std::string_view text) {
  if (output_) {
    broken_pipe_ignored guard(printer_);
    bool failed = std::fwrite(text.data(), 1, text.size(), output_) != text.size();
    failed = std::fflush(output_) != 0 || failed || std::ferror(output_);
    if (failed) {
      std::clearerr(output_);
      report_error(st_, ERR_DISK, "writing OUTPUT file");
    }
  }
  show(out_window_, line_target::out, text);
}

void shell_streams::cmd_text(std::string_view text) {
  if (con_.line_mode()) {
    if (line_column_ != 0) {
      con_.write_text("\n");
      line_column_ = 0;
    }
    cmd_window_.column = 0;
  } else if (cmd_window_.column != 0) {
    show(cmd_window_, line_target::cmd, "\n");
  }
  show(cmd_window_, line_target::cmd, text);
}

void shell_streams::draw_screen() {
  out_window_.column = 0;
  cmd_window_.column = 0;
  if (con_.line_mode()) return;
  screen_model& s = con_.screen;
  s.clear();
  s.fill(0, 1, 0, 78, 0xCD, attr_normal);
  s.fill(19, 1, 19, 78, 0xCD, attr_normal);
  s.fill(24, 1, 24, 78, 0xCD, attr_normal);
  s.fill(1, 0, 23, 0, 0xBA, attr_normal);
  s.fill(1, 79, 23, 79, 0xBA, attr_normal);
  s.put(0, 0, 0xC9);
  s.put(0, 79, 0xBB);
  s.put(19, 0, 0xCC);
  s.put(19, 79, 0xB9);
  s.put(24, 0, 0xC8);
  s.put(24, 79, 0xBC);
  s.put_text(19, 33, "< QUORBIAN >");
  s.set_cursor(24, 79);
  con_.refresh();
}

// ---------------------------------------------------------------- reading

int shell_streams::read_key_or_end() {
  for (;;) {
    int k = con_.read_key();
    if (k == key_end_of_input) end_program(run_status());
    if (k != key_interrupted) return k;
    check_interrupt();
  }
}

int shell_streams::wait_key() {
  check_interrupt();
  return key_char(read_key_or_end());
}

void shell_streams::check_interrupt() {
  if (!take_interrupt()) {
    con_.show_pending();
    return;
  }
  st_.interrupt_pending = 1;
  interrupted_ = true;
  cmd_print(st_, "\n%s\n", interrupt_notice);
  con_.flush();
}

void shell_streams::report_cut_line(size_t limit) {
  report_error(st_, ERR_BAD_DATA_FORMAT, format_text("- line longer than %zu characters was cut", limit));
}

bool shell_streams::read_line(std::string& line) {
  line.clear();
  con_.flush();   // the prompt, and everything printed before it, is out before the wait
  const bool from_file = !input_is_keyboard();
  if (from_file || con_.line_mode()) check_interrupt();
  bool got = from_file ? read_file_line(line) : read_keyboard_line(line);
  if (!got) return false;
  log_line(line);
  line = substitute(line);
  // In plain lines a command file's line is shown after the prompt it
  // answers, as a typed one would be, so that a transcript reads like the
  // screen; the framed screen shows only prompts and results.
  if (from_file && con_.line_mode()) show(cmd_window_, line_target::cmd, line);
  return true;
}

bool shell_streams::read_keyboard_line(std::string& line) {
  if (con_.line_mode()) {
    for (;;) {
      bool cut = false;
      line_status status = con_.read_text_line(line, line_limit, cut);
      if (status == line_status::end_of_input) end_program(run_status());
      if (status == line_status::interrupted) {
        check_interrupt();
        continue;
      }
      if (con_.input_echoed()) {
        line_column_ = 0;   // the terminal has shown the line and its end
        cmd_window_.column = 0;
      } else {
        show(cmd_window_, line_target::cmd, line + "\n");
      }
      history_.add(line);
      line += '\n';
      if (cut) report_cut_line(line_limit);
      return true;
    }
  }

  // On the screen: the line editor on the command window's bottom row, right
  // of what has been printed there (normally the prompt).
  if (interrupt_waiting()) notice_interrupt_keeping_prompt();
  bool recalled = false;   // an Up has recalled an entry during this read
  int cursor = 0;
  for (;;) {
    editor_->set_width(77 - cmd_window_.column);
    int result = editor_->edit(cmd_window_.bottom, window_left + cmd_window_.column, line, true, cursor, 0, -1, -1, 0);
    cursor = int(line.size());
    switch (result) {
      case edit_escape:
        line.clear();
        cursor = 0;
        continue;
      case edit_up:
        if (history_.empty()) {
          cursor = editor_->exit_position;
          continue;
        }
        line = recalled ? history_.back() : history_.current();
        recalled = true;
        cursor = int(line.size());
        continue;
      case edit_down:
        if (history_.empty()) {
          cursor = editor_->exit_position;
          continue;
        }
        line = history_.forward();
        cursor = int(line.size());
        continue;
      case edit_input_ended:
        end_program(run_status());
      case edit_interrupted:
        notice_interrupt_keeping_prompt();
        cursor = editor_->exit_position;
        continue;
      default:
        break;
    }
    break;
  }
  con_.screen.shape = cursor_shape::line;
  history_.add(line);
  line += '\n';
  cmd_window_.column = 0;
  con_.screen.scroll_up(cmd_window_.top, window_left, cmd_window_.bottom, scroll_right, attr_normal);
  con_.refresh();
  return true;
}

// Shows the Ctrl-C notice while a line is being typed, then the prompt again
// on the new bottom row, so that the typing can go on.
void shell_streams::notice_interrupt_keeping_prompt() {
  const int row = cmd_window_.bottom;
  const int column = cmd_window_.column;
  std::string prompt = con_.screen.text(row, window_left, column);
  check_interrupt();
  con_.screen.put_text(row, window_left, prompt);
  cmd_window_.column = column;
}

bool shell_streams::read_file_line(std::string& line) {
  std::FILE* f = levels_[depth_].file;
  for (;;) {
    line.clear();
    int c;
    bool cut = false, any = false;
    while ((c = std::getc(f)) != EOF) {
      any = true;
      if (c == '\n') break;
      if (line.size() < file_line_limit) line += char(c);
      else if (c == '\r' && line_ends_after_cr(f)) break;
      else if (skip_stopped(cut, st_.interrupt_pending)) break;
    }
    if (!any) {
      input("CLOSE");
      line.clear();
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line += '\n';
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == ';') continue;
    if (cut) report_cut_line(file_line_limit);
    return true;
  }
}

bool shell_streams::read_data_line(std::string& line, size_t limit, bool& cut) {
  cut = false;
  line.clear();
  if (input_is_keyboard()) return read_line(line);
  std::FILE* f = levels_[depth_].file;
  int c;
  bool any = false;
  while ((c = std::getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < limit) line += char(c);
    else if (c == '\r' && line_ends_after_cr(f)) break;
    else if (skip_stopped(cut, st_.interrupt_pending)) break;
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line += '\n';
  return true;
}

void shell_streams::log_line(const std::string& line) {
  if (!log_) return;
  bool failed = std::fputs(line.c_str(), log_) == EOF;
  if (std::fflush(log_) != 0 || failed || std::ferror(log_)) {
    std::clearerr(log_);
    report_error(st_, ERR_DISK, "writing LOG file");
  }
}

std::string shell_streams::substitute(const std::string& line) const {
  const level& l = levels_[depth_];
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '%' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
      size_t j = i + 1;
      long n = 0;
      while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])) && n <= 10) n = n * 10 + (line[j++] - '0');
      if (n >= 1 && n <= 10 && !l.parameters[n - 1].empty()) {
        out += l.parameters[n - 1];
        i += n == 10 ? 3 : 2;
        continue;
      }
    }
    out += c;
    ++i;
  }
  if (out.size() > line_limit) {
    bool newline = out.back() == '\n';
    out.resize(line_limit);
    if (newline) out.back() = '\n';
  }
  return out;
}

// ---------------------------------------------------------------- Input, Output, Log

namespace {

// True when both are open on the same regular file.
bool same_file(std::FILE* a, std::FILE* b) {
  if (!a || !b) return false;
  struct stat x, y;
  return fstat(fileno(a), &x) == 0 && fstat(fileno(b), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino &&
         S_ISREG(x.st_mode);
}

}  // namespace

// A file that is being read as a command file must not also be written as the
// output or log file, nor the other way round: every line read (log) or some
// result (output) would be added to what is still to be read, and the file
// would feed itself without end.
bool shell_streams::is_command_file(std::FILE* file) const {
  for (int i = 1; i <= depth_; ++i)
    if (same_file(file, levels_[size_t(i)].file)) return true;
  return false;
}

// Refuses a file just opened for writing when it is a command file being read,
// closing it again.
bool shell_streams::refuse_command_file(std::FILE* file, const std::string& name) {
  if (!is_command_file(file)) return false;
  std::fclose(file);
  report_error(st_, ERR_OPEN_FILE, name + " - it is a command file being read");
  return true;
}

// The words after the command or, when there are none, the words of the answer
// to the prompt. A blank answer is reported and gives no words.
std::vector<std::string> shell_streams::file_words(std::string_view rest, const char* prompt) {
  std::vector<std::string> words = split_words(rest);
  if (!words.empty()) return words;
  cmd_print(st_, "%s", prompt);
  std::string answer;
  read_line(answer);
  words = split_words(answer);
  if (words.empty()) report_error(st_, ERR_BLANK_LINE, "");
  return words;
}

int shell_streams::input(std::string_view rest) {
  std::vector<std::string> words = file_words(rest, "Enter name of file to read input from (KEY for keyboard):\n");
  if (words.empty()) return 0;
  std::string first = upper(words[0]);
  if (first == "CLOSE") {
    level& l = levels_[depth_];
    if (l.file) {
      std::fclose(l.file);
      l.file = nullptr;
    }
    if (depth_ > 0) --depth_;
    cmd_print(st_, "\n");
    return 1;
  }
  if (depth_ >= max_input_depth) return report_error(st_, ERR_NESTED_TOO_DEEP, "");
  if (first == "KEY") {
    levels_[++depth_] = level{};
    return 1;
  }
  return push_file(words);
}

int shell_streams::command_file(const std::string& name) {
  if (depth_ >= max_input_depth) return report_error(st_, ERR_NESTED_TOO_DEEP, "");
  return push_file({name});
}

// Opens words[0] as the command file of a new level whose parameters are the
// words after it.
int shell_streams::push_file(const std::vector<std::string>& words) {
  level fresh;
  fresh.file = std::fopen(words[0].c_str(), "rb");
  struct stat info;
  if (fresh.file && (fstat(fileno(fresh.file), &info) != 0 || S_ISDIR(info.st_mode))) {
    std::fclose(fresh.file);
    fresh.file = nullptr;
  }
  if (!fresh.file) return report_error(st_, ERR_OPEN_FILE, words[0]);
  const char* written = same_file(fresh.file, log_) ? "LOG" : same_file(fresh.file, output_) ? "OUTPUT" : nullptr;
  if (written) {
    std::fclose(fresh.file);
    return report_error(st_, ERR_OPEN_FILE, words[0] + " - it is the " + written + " file being written");
  }
  for (size_t i = 1; i < words.size() && i <= parameter_slots; ++i)
    fresh.parameters[i - 1] = words[i].substr(0, parameter_limit);
  levels_[++depth_] = std::move(fresh);
  return 1;
}

void shell_streams::close_output() {
  if (!output_) return;
  broken_pipe_ignored guard(printer_);
  int failed = printer_ ? pclose(output_) : std::fclose(output_);
  output_ = nullptr;
  printer_ = false;
  if (failed != 0) report_error(st_, ERR_DISK, "writing OUTPUT file");
}

void shell_streams::close_log() {
  if (!log_) return;
  std::FILE* f = log_;
  log_ = nullptr;
  if (std::fclose(f) != 0) report_error(st_, ERR_DISK, "writing LOG file");
}

void shell_streams::close_files() {
  close_output();
  close_log();
}

int shell_streams::output(std::string_view rest) {
  std::vector<std::string> words = file_words(rest, "Enter name of file to write output to:\n");
  if (words.empty()) return 0;
  std::string first = upper(words[0]);
  if (first == "CLOSE") {
    close_output();
    return 1;
  }
  bool printer = first == "PRN";
  std::FILE* f = nullptr;
  if (printer) {
    // The printer is the system's print command; the command line is fixed.
    if (on_path("lp")) f = popen("lp -s", "w");
  } else {
    f = std::fopen(words[0].c_str(), "a");
  }
  if (!f) return report_error(st_, ERR_OPEN_FILE, "");
  if (refuse_command_file(f, words[0])) return 0;
  close_output();
  output_ = f;
  printer_ = printer;
  if (file_size(f) == 0) {
    const char* stars = "          ***********************************\n";
    const char* side = "          *                                 *\n";
    out_print(st_, "%s", stars);
    out_print(st_, "%s", side);
    out_print(st_, "%s", "          *       Output from QUORBIAN      *\n");
    out_print(st_, "%s", side);
    out_print(st_, "%s", side);
    out_print(st_, "%s", side);
    out_print(st_, "%s", stars);
  }
  return 1;
}

int shell_streams::log(std::string_view rest) {
  std::vector<std::string> words = file_words(rest, "Enter name of file to log commands to:\n");
  if (words.empty()) return 0;
  std::string first = upper(words[0]);
  if (first == "CLOSE") {
    close_log();
    return 1;
  }
  std::FILE* f = std::fopen(words[0].c_str(), "a");
  if (!f) return report_error(st_, ERR_OPEN_FILE, words[0]);
  if (refuse_command_file(f, words[0])) return 0;
  close_log();
  log_ = f;
  if (file_size(f) == 0) {
    std::string banner = "e \n"
                         "e     ************************\n"
                         "e     *       QUORBIAN       *\n"
                         "e     *      Command log     *\n";
    banner += format_text("e     *      %-12.12s    *\n", first.c_str());
    banner += "e     ************************\n";
    log_line(banner);
  }
  return 1;
}

// ---------------------------------------------------------------- pauses

int shell_streams::pause() {
  cmd_print(st_, "\n A pause has occurred in the input command file");
  pause_prompt();
  return 1;
}

void shell_streams::pause_prompt() {
  if (st_.no_pause) return;
  con_.flush_keys();
  cmd_print(st_, "\n'E' to end file, 'K' to use keyboard, any other key to continue");
  int key = std::toupper(wait_key());
  if (key == 'E') {
    cmd_print(st_, "\nInput file closed\n");
    input("CLOSE");
  } else if (key == 'K') {
    cmd_print(st_, "\nControl temporarily returned to keyboard - ");
    cmd_print(st_, "\nType INPUT CLOSE to return to command file\n");
    input("KEY");
  } else {
    cmd_print(st_, "\n");
  }
}

void shell_streams::interrupt_pause() {
  st_.interrupt_pending = 0;
  st_.error_flag = 0;
  if (input_is_keyboard()) return;
  bool no_pause = st_.no_pause;
  st_.no_pause = false;
  cmd_print(st_, "\nControl-C pressed");
  con_.flush_keys();
  pause_prompt();
  st_.no_pause = no_pause;
}

void shell_streams::error_step() {
  st_.error_flag = 0;
  if (input_is_keyboard()) return;
  cmd_print(st_, "An error has occurred in the input command file");
  if (!st_.no_pause) {
    wait_key();
    pause_prompt();
  }
}

// ---------------------------------------------------------------- other programs

// Runs a program and waits for it, with the terminal handed back. `use_shell`
// runs argv[0] as a command line through /bin/sh -c; otherwise argv is run
// directly, argv[0] looked up on PATH when it has no "/". Returns -1 when
// the program could not be started, else its wait status.
int shell_streams::run_program(const char* what, const std::vector<std::string>& args, bool use_shell) {
  (void)what;
  std::vector<std::string> full;
  if (use_shell) full = {"sh", "-c", args.at(0)};
  else full = args;
  std::vector<char*> argv;
  for (std::string& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);

  // While the other program runs, Ctrl-C belongs to it: this program ignores
  // SIGINT and SIGQUIT (its own handler is put back afterwards), the child
  // gets the default actions.
  struct sigaction ignore {}, old_int, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int rc = use_shell ? posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv.data(), environ)
                     : posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  int status = -1;
  if (rc == 0) {
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    status = wstatus;
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  take_interrupt();   // a Ctrl-C meant for the other program
  return status;
}

int shell_streams::system(std::string_view rest) {
  std::string command(rest);
  if (split_words(command).empty()) {
    cmd_print(st_, "\nEnter command for system:   ");
    read_line(command);
  }
  std::string to_run = command.substr(0, command.find('\n'));

  con_.suspend();
  int status = run_program("system", {to_run}, true);
  bool ran = status != -1;
  if (ran && input_is_keyboard() && !con_.line_mode()) {
    std::fputs("\a Press any key to return to QUORBIAN \n", stdout);
    std::fflush(stdout);
    if (con_.read_key_suspended() == key_end_of_input) {
      con_.resume();
      end_program(run_status());
    }
  }
  con_.resume();
  draw_screen();
  if (!ran) return report_error(st_, ERR_HEAP, " - could not perform command");
  cmd_print(st_, "\nCompleted %s\n", command.c_str());
  return 1;
}

void shell_streams::run_graph_program(const std::string& file) {
  std::string command = format_text("QUORPLOT %s ", file.c_str());
  std::string program = "quorplot";
  std::string here = own_directory();
  if (!here.empty() && access((here + "/quorplot").c_str(), X_OK) == 0) program = here + "/quorplot";

  // The screen comes back as it was, with its last lines: the cells and
  // where each window's next text goes are kept across the graph program.
  const screen_model kept = con_.screen;
  const window kept_out = out_window_, kept_cmd = cmd_window_;
  auto restore_screen = [&] {
    con_.screen = kept;
    out_window_ = kept_out;
    cmd_window_ = kept_cmd;
    con_.resume();
  };
  con_.suspend();
  int status = run_program("graph", {program, file}, false);
  bool ran = status != -1;
  if (ran && !con_.line_mode()) {
    std::fputs("\a Press any key to return to QUORBIAN \n", stdout);
    std::fflush(stdout);
    if (con_.read_key_suspended() == key_end_of_input) {
      restore_screen();
      end_program(run_status());
    }
  }
  restore_screen();
  if (!ran) {
    report_error(st_, ERR_HEAP, " - could not perform command");
    return;
  }
  cmd_print(st_, "\nCompleted %s\n", command.c_str());
}

// ---------------------------------------------------------------- the end

int shell_streams::run_status() const { return st_.errors_reported > 0 || interrupted_ ? 1 : 0; }

void shell_streams::end_program(int status) {
  end_routine(status);
  std::exit(status);   // an end routine that returns still ends the program
}
