// libFuzzer target for QUORBIAN's command interpreter (make fuzz).
//
// The input is a command file, run as `quorbian fuzz.cmd /I` runs one: a fresh
// state wired as start-up wires it, the shell's own streams on a line-mode
// console, every line dispatched through the command table, then the prompt
// loop's after-command steps. Answers to prompts come from the lines that
// follow, as in a real command file. Whatever the lines say, the run must end
// without a crash, a hang or a sanitizer report.
//
// An input with a NUL byte is split there: the part before it is the command
// file, what follows is the keyboard, and the run is made without /I (so
// that the pauses and the error step wait for keys). After one NUL the
// keyboard gives lines, as line mode reads them; after two NULs the console
// is the 80x25 screen and the keyboard gives keys to the line editor: a
// printable byte is its key, a line end is Enter, other control bytes are
// the editing keys and the data editor's (specials below). Without a NUL the keyboard is empty and
// reaching it ends the run, as the end of standard input ends the program.
// A byte 3 (Ctrl-C) raises the interrupt: at the keyboard as a line or a
// key of its own, in a command line after that line is read.

// What must not run here is kept out: System is never dispatched, PATH is
// empty (no print command for Output PRN) and the graph program is never
// started. Files are confined to a private directory, emptied before each
// run, which is the current directory: a line that could name a file
// elsewhere (a word starting with "/", or "../") is read as a blank line.
//
// What one input may do is bounded, so that libFuzzer's timeout finds real
// hangs rather than legitimate long work:
//   - while it runs no file may grow past file_size_limit (RLIMIT_FSIZE, with
//     SIGXFSZ ignored meanwhile: a write beyond fails as on a full disk), so
//     files loaded, listed and loaded again grow no further. The limit holds
//     for standard error too: when that is a regular file already past the
//     limit, a report made during a run is lost (the failing input is still
//     saved), so let standard error be a terminal or a pipe;
//   - it reads at most line_budget lines, so nested command files that Input
//     each other fan out no further;
//   - it does at most work_budget units of work, a command costing one unit
//     plus one for every operation_unit cells it may visit (the sheet's
//     cells, and every row times the nodes an expression may evaluate there,
//     macros expanded), so big sheets and macros that name each other many
//     times over end the run. A single command that runs on still times out.
//
// With QUOR_FUZZ_SHOW set, line mode writes its text to standard output and
// the screen is printed at the end of each run, to see what an input does.
//
// The private directory is the current directory only while an input runs,
// so give libFuzzer an absolute -artifact_prefix for the inputs that fail.
//
// Files found in QUOR_FUZZ_FIXTURES (a directory, read once) are written into
// the private directory before each run whose input holds their name, so
// that seeds can load data files.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/interrupt.h"
#include "console/keys.h"
#include "console/test_console.h"
#include "express/express.h"
#include "sheet_model/containers.h"
#include "probability/checked_math.h"
#include "shell/command_table.h"
#include "shell/shell_commands.h"
#include "shell/startup.h"
#include "shell/streams.h"

namespace fs = std::filesystem;

namespace {

constexpr rlim_t file_size_limit = 1024 * 1024;
constexpr long line_budget = 4000;
constexpr double work_budget = 4000;
constexpr double operation_unit = 25000;
constexpr size_t expression_nodes = 120;   // at most in a line of 240 characters
constexpr size_t fixture_size_limit = 64 * 1024;

struct run_ended {};

constexpr char interrupt_byte = 3;

// A Ctrl-C as the signal handler would note it.
void raise_interrupt() {
  install_interrupt_handler();
  std::raise(SIGINT);
  remove_interrupt_handler();   // libFuzzer's own handler is back
}

// Line mode: lines from the input after the NUL; nothing is shown.
bool show_runs = false;

class fuzz_line_console : public test_line_console {
 public:
  void write_text(std::string_view text) override {
    if (show_runs) std::fwrite(text.data(), 1, text.size(), stdout);
  }
  line_status read_text_line(std::string& line, size_t limit, bool& cut) override {
    if (!lines.empty() && lines.front() == std::string(1, interrupt_byte)) {
      lines.pop_front();
      raise_interrupt();
      return line_status::interrupted;
    }
    return test_line_console::read_text_line(line, limit, cut);
  }
};

// The editing keys that control bytes stand for, and the data editor's
// Ctrl+D, Ctrl+F, Ctrl+N and Ctrl+W.
const int specials[] = {key_up, key_down, key_left, key_right, key_home, key_end, key_ctrl_left,
                        key_ctrl_right, key_ctrl_home, key_ctrl_end, key_insert, key_delete, key_backspace,
                        key_escape, key_f1, key_page_up, key_page_down, key_ctrl_page_up, key_ctrl_page_down,
                        key_back_tab, key_tab, key_of_char(4), key_of_char(6), key_of_char(14), key_of_char(23)};

// The screen: keys from the input after the two NULs.
class fuzz_screen_console : public test_console {
 public:
  explicit fuzz_screen_console(std::string_view bytes) {
    for (char c : bytes) {
      if (c == interrupt_byte) keys.push_back(key_interrupted);
      else if (c == '\n') keys.push_back(key_enter);
      else if (c > 0 && c < 0x20) keys.push_back(specials[size_t(c) % std::size(specials)]);
      else keys.push_back(key_of_char(static_cast<uint8_t>(c)));
    }
  }
  int read_key() override {
    int k = test_console::read_key();
    if (k == key_interrupted) raise_interrupt();
    return k;
  }
};

// A name that could reach outside the private directory: a word that
// starts with "/" and goes on (a "/" alone, as in "C1 / C2", names only the
// root directory, which no command can open), or a "../" anywhere. Other
// names with a "/" need a subdirectory, and nothing here makes one.
bool leaves_directory(std::string_view line) {
  if (line.find("../") != std::string_view::npos) return true;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    bool word_start = i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]));
    if (word_start && line[i] == '/' && !std::isspace(static_cast<unsigned char>(line[i + 1]))) return true;
  }
  return false;
}

class fuzz_streams : public shell_streams {
 public:
  using shell_streams::shell_streams;
  long lines_read = 0;

  bool read_line(std::string& line) override {
    if (++lines_read > line_budget) throw run_ended{};
    bool got = shell_streams::read_line(line);
    if (got && leaves_directory(line)) line = "\n";
    if (got && !input_is_keyboard() && line.find(interrupt_byte) != std::string::npos) raise_interrupt();
    return got;
  }
  void run_graph_program(const std::string&) override {}
};

struct fixture {
  std::string name;
  std::string text;
};

fs::path work_dir;
std::vector<fixture> fixtures;

void load_fixtures() {
  const char* dir = std::getenv("QUOR_FUZZ_FIXTURES");
  if (!dir || !*dir) return;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec) || e.file_size(ec) > fixture_size_limit) continue;
    std::ifstream in(e.path(), std::ios::binary);
    fixtures.push_back({e.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {})});
  }
}

void write_file(const std::string& name, std::string_view text) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

rlim_t usual_file_size;   // the soft limit outside runs

// Holds files to `size` bytes (a write beyond fails with EFBIG) while a run
// lasts: SIGXFSZ, which libFuzzer handles as a failure, is ignored meanwhile.
class file_size_limit_guard {
 public:
  explicit file_size_limit_guard(rlim_t size) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &old_action_);
    set(size);
  }
  ~file_size_limit_guard() {
    set(usual_file_size);
    sigaction(SIGXFSZ, &old_action_, nullptr);
  }
  file_size_limit_guard(const file_size_limit_guard&) = delete;
  file_size_limit_guard& operator=(const file_size_limit_guard&) = delete;

 private:
  static void set(rlim_t size) {
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
    limit.rlim_cur = size;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
  }
  struct sigaction old_action_ {};
};

// An upper bound on the nodes one evaluation of a macro visits: its text's
// length (no fewer than its nodes), plus, for each place where another
// macro's name appears in it, that macro's bound. A macro that reaches itself
// is refused when compiled, so a name met again on the way counts 1.
double macro_weight(const std::vector<std::pair<std::string, std::string>>& macros, size_t i,
                    std::vector<int>& state, std::vector<double>& weight) {
  if (state[i] == 2) return weight[i];
  if (state[i] == 1) return 1;
  state[i] = 1;
  const std::string& text = macros[i].second;
  double w = double(text.size());
  for (size_t j = 0; j < macros.size(); ++j) {
    const std::string& name = macros[j].first;
    if (j == i || name.empty()) continue;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
      w = std::min(1e15, w + macro_weight(macros, j, state, weight));
  }
  state[i] = 2;
  return weight[i] = w;
}

// The most nodes one evaluation of any expression may visit.
double expression_weight(quorbian_state& st) {
  std::vector<std::pair<std::string, std::string>> macros;
  if (st.macro_list.first() == dlist_ok) {
    do {
      const macro_node* m = st.macro_list.get();
      std::string text = m->text;
      for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
      macros.emplace_back(m->name, std::move(text));
    } while (st.macro_list.next() == dlist_ok);
  }
  std::vector<int> state(macros.size(), 0);
  std::vector<double> weight(macros.size(), 0);
  double most = 1;
  for (size_t i = 0; i < macros.size(); ++i) most = std::max(most, macro_weight(macros, i, state, weight));
  return most * double(expression_nodes);
}

// The units of work the next command may cost on this sheet.
double command_cost(quorbian_state& st) {
  const data_sheet& sheet = st.sheet;
  double rows = std::max(sheet.row_count, 1);
  double cells = rows * (sheet.column_count + 1);
  return 1 + (cells + rows * expression_weight(st)) / operation_unit;
}

void empty_work_dir() {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(work_dir, ec)) fs::remove_all(e.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string base = (fs::temp_directory_path() / "quor-command-fuzz-XXXXXX").string();
  std::vector<char> buffer(base.begin(), base.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) std::abort();
  work_dir = buffer.data();
  load_fixtures();
  show_runs = std::getenv("QUOR_FUZZ_SHOW") != nullptr;
  rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
  usual_file_size = limit.rlim_cur;
  setenv("PATH", "", 1);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(work_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string_view commands = input.substr(0, nul);

  fs::path old_dir = fs::current_path();
  fs::current_path(work_dir);
  file_size_limit_guard size_guard(std::min(file_size_limit, usual_file_size));
  empty_work_dir();
  for (const fixture& f : fixtures)
    if (input.find(f.name) != std::string_view::npos) write_file(f.name, f.text);
  write_file("fuzz.cmd", commands);

  quorbian_state st;
  st.no_pause = nul == std::string_view::npos;
  connect_subsystems(st);
  std::unique_ptr<console> con;
  std::string_view keyboard = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  if (!keyboard.empty() && keyboard[0] == '\0') {
    con = std::make_unique<fuzz_screen_console>(keyboard.substr(1));
  } else {
    auto lines = std::make_unique<fuzz_line_console>();
    while (!keyboard.empty()) {
      size_t end = keyboard.find('\n');
      lines->lines.emplace_back(keyboard.substr(0, end));
      keyboard = end == std::string_view::npos ? std::string_view() : keyboard.substr(end + 1);
    }
    con = std::move(lines);
  }
  {
    fuzz_streams streams(st, *con);
    streams.draw_screen();
    streams.end_routine = [](int) { throw run_ended{}; };
    st.io = &streams;
    st.streams = &streams;
    st.con = con.get();
    try {
      streams.input("fuzz.cmd");
      std::string line;
      double work = 0;
      for (;;) {
        work += command_cost(st);
        if (work > work_budget) break;
        read_command_line(st, line);
        size_t word_end = 0;
        const command_entry* e = find_command(line, word_end);
        if (e && e->handler == system_command) line = "\n";
        dispatch_command(st, line);
        after_command(st);
      }
    } catch (const run_ended&) {
    }
    st.io = nullptr;
    st.streams = nullptr;
    st.con = nullptr;
  }
  if (show_runs && !con->line_mode())
    for (int row = 0; row < screen_rows; ++row) std::printf("%s\n", con->screen.text(row).c_str());
  // The routines wired to this run's state go back to their defaults.
  set_expr_error_routine(nullptr);
  set_math_error_hook({});
  set_container_message({});
  take_interrupt();   // one raised during the last command, not yet seen
  fs::current_path(old_dir);
  return 0;
}
