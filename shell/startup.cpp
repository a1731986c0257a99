#include "shell/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "console/interrupt.h"
#include "expr/session_routines.h"
#include "shell/command_table.h"
#include "shell/shell_commands.h"
#include "shell/streams.h"

namespace {
// /I, /B, or /L followed by a number.
bool switch_form(const std::string& upper) {
  if (upper == "/I" || upper == "/B") return true;
  if (upper.compare(0, 2, "/L") != 0 || upper.size() == 2) return false;
  char* end = nullptr;
  std::strtod(upper.c_str() + 2, &end);
  return *end == '\0';
}

bool names_a_file(const char* path) {
  struct stat about {};
  return ::stat(path, &about) == 0 && !S_ISDIR(about.st_mode);
}
}  // namespace

int read_switches(int argc, const char* const* argv, session& s, std::string& command_file, std::FILE* messages) {
  std::string work;
  bool first_is_file = false;  // an absolute path, as /tmp/job.cmd
  for (int i = argc - 1; i >= 1; --i) {
    work = argv[i];
    for (char& c : work) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (work.empty() || work[0] != '/') continue;
    if (i == 1 && !switch_form(work) && names_a_file(argv[1])) {
      first_is_file = true;
      continue;
    }
    if (work == "/I") {
      s.no_pause = true;
    } else if (work == "/B") {
      s.bios_output = true;
    } else if (work.compare(0, 2, "/L") == 0) {
      double value = std::strtod(work.c_str() + 2, nullptr);
      if (!(value >= 5 && value <= 99.9)) {
        std::fprintf(messages, "\nQUORBIAN - limits value must be between 5 and 99.9\n");
        return 1;
      }
      s.confidence_percent = float(value);
    } else {
      std::fprintf(messages, "\nQUORBIAN - unrecognised switch %s\n", work.c_str());
      return 1;
    }
  }
  command_file.clear();
  if (argc > 1 && argv[1][0] != '\0' && (argv[1][0] != '/' || first_is_file)) command_file = argv[1];
  return -1;
}

namespace {
void take_interrupt_for(quorbian_state& st) {
  if (st.streams) st.streams->check_interrupt();
}

// Under a limit so tight that the C++ runtime could not set aside its reserve
// for exceptions, the first allocation to fail would abort the program: such
// a start ends at once instead.
bool room_to_start() {
  void* room = std::malloc(256 * 1024);
  const bool enough = room != nullptr;
  std::free(room);
  return enough;
}

// A way out that no handler expected: what has been printed is written out
// before the program ends.
[[noreturn]] void end_unexpectedly() {
  std::fflush(nullptr);
  std::abort();
}
}  // namespace

void connect_subsystems(quorbian_state& st) {
  st.interrupt_check = take_interrupt_for;
  st.interrupt_signal = interrupt_signal();
  // The evaluator's errors to report_error, the maths error hook to
  // report_error(11, name).
  route_expression_errors(st);
  // The containers' failure messages to cmd_print. The worksheet and its
  // variables are made with `st`.
  route_container_messages(st);
  // Later subsystems connect here.
}

namespace {
const char* const usage =
    "Usage: quorbian [FILE] [/I] [/B] [/Lnn]\n"
    "       quorbian --help | --version\n"
    "  FILE   a command file to run at once (it must be the first argument;\n"
    "         an absolute path is a file, not a switch, when the file exists)\n"
    "  /I     no pauses in command files: after an error, or at Pause\n"
    "  /B     line mode: plain lines on standard output, no screen frame (also\n"
    "         whenever standard input or output is not a terminal)\n"
    "  /Lnn   confidence limits of nn per cent (5 to 99.9), as Limits nn\n"
    "Environment:\n"
    "  TERM        the terminal, which must show at least 80 x 25\n"
    "  FG_DISPLAY  where QUORPLOT, the graph program, shows its graphs\n"
    "  PATH        where quorplot is looked for when it is not beside quorbian\n"
    "Exit status: 0 after Quit; at the end of the input 1 when a command\n"
    "reported an error, else 0; 1 for a bad switch or an unusable terminal.\n"
    "The manual is QUORBIAN.DOC (docs/ in the source, share/doc/quorbian/ when\n"
    "installed), and man quorbian; Help at the prompt lists the commands.\n";
}  // namespace

int long_option(int argc, const char* const* argv, std::FILE* out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(usage, out);
      return 0;
    }
    if (arg == "--version") {
      std::fprintf(out, "%s\n", quorbian_version);
      return 0;
    }
  }
  if (argc > 1 && std::string_view(argv[1]).starts_with("--")) {
    std::fprintf(stderr, "quorbian: unrecognised option %s (quorbian --help lists the switches)\n", argv[1]);
    return 1;
  }
  return -1;
}

int run_quorbian(int argc, const char* const* argv) {
  if (!room_to_start()) {
    std::fprintf(stderr, "QUORBIAN: not enough memory to start\n");
    return 1;
  }
  quorbian_state st;
  std::string command_file;
  int status = long_option(argc, argv, stdout);
  if (status >= 0) return status;
  status = read_switches(argc, argv, st, command_file, stdout);
  if (status >= 0) return status;

  std::set_terminate(end_unexpectedly);
  install_interrupt_handler();
  connect_subsystems(st);

  std::unique_ptr<console> con;
  if (st.bios_output || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    con = open_line_console();
  } else {
    std::string why;
    con = open_terminal_console(why);
    if (!con) {
      std::fprintf(stderr, "QUORBIAN: %s\n", why.c_str());
      return 1;
    }
  }
  shell_streams streams(st, *con);
  st.io = &streams;
  st.streams = &streams;
  st.con = con.get();
  streams.draw_screen();

  if (!command_file.empty()) {
    streams.command_file(command_file);
  } else {
    out_print(st, "%16s%s\n", "", quorbian_version);
    out_print(st, "\n\n                     Please read QUORBIAN.DOC for details\n");
    out_print(st, "\n");
    if (!con->line_mode()) wait_key(st);
    for (int i = 0; i < 4; ++i) out_print(st, "\n");
    help_command(st, "");
  }
  run_prompt_loop(st);
}
