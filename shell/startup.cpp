#include "shell/startup.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <exception>

#include "console/interrupt.h"
#include "expr/session_routines.h"
#include "shell/command_table.h"
#include "shell/shell_commands.h"
#include "shell/streams.h"

int read_switches(int argc, const char* const* argv, session& s, std::string& command_file, std::FILE* messages) {
  std::string work;
  for (int i = argc - 1; i >= 1; --i) {
    work = argv[i];
    for (char& c : work) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (work.empty() || work[0] != '/') continue;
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
  if (argc > 1 && argv[1][0] != '\0' && argv[1][0] != '/') command_file = argv[1];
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

int run_quorbian(int argc, const char* const* argv) {
  if (!room_to_start()) {
    std::fprintf(stderr, "QUORBIAN: not enough memory to start\n");
    return 1;
  }
  quorbian_state st;
  std::string command_file;
  int status = read_switches(argc, argv, st, command_file, stdout);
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
    out_print(st, "%16s%s", "", "QUORBIAN v. 2.1\n");
    out_print(st, "\n\n                     Please read QUORBIAN.DOC for details\n");
    out_print(st, "\n");
    if (!con->line_mode()) wait_key(st);
    for (int i = 0; i < 4; ++i) out_print(st, "\n");
    help_command(st, "");
  }
  run_prompt_loop(st);
}
