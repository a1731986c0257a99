// QUORPLOT's start-up, bitmap mode and exit.

#include "plot/quorplot.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "gfx/ram_device.h"
#include "plot/fatal.h"
#include "plot/model.h"
#include "plot/plot_state.h"
#include "plot/render.h"
#include "plot/save.h"

namespace {

const char* const display_help_text =
    "Unable to initialize graphics display device.\n"
    "QUORPLOT requires a CGA, EGA, VGA, TOSHIBA or Hercules graphics board.\n"
    "If this program was unable to properly sense the correct graphics board\n"
    "automatically type \"SET FG_DISPLAY=XXXX\" at the DOS prompt where XXXX is one\n"
    "of the following:\n"
    "\tCGAHIRES\t\tCGAMEDRES\n"
    "\tEGAECD\t\t\tEGACOLOR\n"
    "\tEGALOWRES\t\tEVGAHIRES\n"
    "\tHERC\t\t\tORCHIDPROHIRES\n"
    "\tPARADISEHIRES\t\tTRIDENTHIRES\n"
    "\tVGA11\t\t\tVGA12\n"
    "\tVGA13\t\t\tVEGAVGAHIRES\n"
    "\tVESA{0|1|2|3|5|7}\tVESA6A\n"
    "\tTOSHIBA\n"
    "\tDFIHIRES\n"
    "\n"
    "Where:\tEGAECD means the EGA card with an enhanced color display.\n"
    "\tEGACOLOR means the EGA card with a color display.\n"
    "\tVEGAVGAHIRES means Video 7 Vega VGA card in 800 x 600 mode.\n"
    "\tVGA11 means the VGA card is to be run in mode 11 (hex).\n"
    "\tVGA12 means the VGA card is to be run in mode 12 (hex).\n"
    "etc...\n"
    "Alternatively use \"SET FG_DISPLAY=RAM\" for \"invisible\" graphs in memory.\n"
    "See the QUORBIAN/QUORPLOT documentation for further details.";

/*
** Ctrl-C: the terminal is given back as the keyboard had it, then the
** interrupt goes on to the handler installed before ours, which ends the
** program as the system does. Nothing else is safe in a signal handler
** (terminating the display frees memory), and the ending process releases
** the display anyway.
*/
struct sigaction previous_interrupt;

void on_interrupt(int) {
  keyboard_restore_terminal();
  sigaction(SIGINT, &previous_interrupt, nullptr);
  raise(SIGINT);
}

void install_interrupt_handler() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGINT, nullptr, &previous_interrupt) != 0) return;
  if (previous_interrupt.sa_handler == SIG_IGN) return;  // started with interrupts ignored: leave it so
  sigaction(SIGINT, &action, nullptr);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool ends_with(const std::string& s, const char* tail) {
  const std::string t = tail;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string could_not_open(const char* name) { return std::string("Could not open file ") + name; }

// The display FG_DISPLAY names: the RAM display for RAM or FG_RAM, else a
// device of the kit's table; the help text when none can start.
void start_display(plot_state& st) {
  const char* name = std::getenv("FG_DISPLAY");
  const std::string wanted = upper(name ? name : "");
  if (wanted == "RAM" || wanted == "FG_RAM") {
    if (!fg_init(st.display, fg_ram)) fatal_error(st, "RAM initialisation failed -\nprobably out of memory\n\n");
    return;
  }
  const fg_device* device = name ? fg_find_device(name) : nullptr;
  if (!device || !fg_init(st.display, *device)) fatal_error(st, display_help_text);
}

// Until the menus are there, the keys wait for Quit.
void run_until_quit(plot_state& st) {
  while (!st.keyboard.ended) {
    if (std::toupper(next_key(st.keyboard)) == 'Q') break;
  }
}

int run(plot_state& st, int argc, char** argv) {
  const int arguments = argc - 1;
  if (arguments >= 1 && (argv[1][0] == '-' || argv[1][0] == '/') &&
      std::toupper(static_cast<unsigned char>(argv[1][1])) == 'V') {
    std::printf("\n\n%s\n", quorplot_version);
    return 0;
  }

  // Bitmap mode or keystroke script. The second argument is compared in
  // upper case but used as typed: file names are case-sensitive here.
  bool bitmap_mode = false;
  bitmap_format format = BITMAP_MSP;
  const char* bitmap_name = nullptr;
  if (arguments == 2) {
    const std::string second = upper(argv[2]);
    if (second.find(".MSP") != std::string::npos || ends_with(second, ".PNG")) {
      bitmap_mode = true;
      format = second.find(".MSP") != std::string::npos ? BITMAP_MSP : BITMAP_PNG;
      bitmap_name = argv[2];
    } else if (!open_script(st.keyboard, argv[2])) {
      fatal_error(st, could_not_open(argv[2]));
    }
  }

  const char* graph_name = arguments >= 1 ? argv[1] : "GRAPH.ME";
  st.graph_file_name = graph_name;
  std::string text, message;
  if (!read_graph_file_text(graph_name, text, message)) fatal_error(st, message);

  start_display(st);
  install_interrupt_handler();
  compute_geometry(st);

  if (!load_graph(st, text, message)) fatal_error(st, message);
  text.clear();
  text.shrink_to_fit();
  redraw(st);

  if (bitmap_mode) {
    if (!save_bitmap_file(st, bitmap_name, format)) {
      // The message box is drawn on a display nobody sees, so the failure
      // is also told on standard error and in the exit status.
      std::fprintf(stderr, "Error writing %s\n", bitmap_name);
      message_box(st, "Error writing %s", bitmap_name);
      fg_term(st.display);
      return 1;
    }
  } else {
    run_until_quit(st);
  }
  fg_term(st.display);
  return 0;
}

}  // namespace

int quorplot_main(int argc, char** argv) {
  static plot_state st;  // lives to the exit, also through fatal_error's exit()
  try {
    return run(st, argc, argv);
  } catch (const std::bad_alloc&) {
    fatal_error(st, out_of_memory_malloc);
  }
}
