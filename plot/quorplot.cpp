// QUORPLOT's start-up, bitmap mode and exit.

#include "plot/quorplot.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/ram_device.h"
#include "gfx/terminal_device.h"
#include "gfx/window_device.h"
#include "plot/fatal.h"
#include "plot/menus.h"
#include "plot/model.h"
#include "plot/plot_state.h"
#include "plot/render.h"
#include "plot/save.h"

namespace {

// The help text for a display that cannot start: the displays of this
// build, and why the terminal or the window could not show the graph when
// that is known.
std::string displays_text();

std::string display_help_text(const std::vector<std::string>& reasons) {
  std::string text =
      "Unable to initialize graphics display device.\n"
      "QUORPLOT shows its graphs in the terminal or in a window on the desktop.\n";
  for (const std::string& r : reasons)
    if (!r.empty()) text += "(" + r + ")\n";
  return text + displays_text();
}

// How a display is chosen, and the displays of this build.
std::string displays_text() {
  std::string text =
      "To choose the display or its size, start QUORPLOT at the shell prompt as\n"
      "\"FG_DISPLAY=XXXX quorplot FILE\" (or type \"export FG_DISPLAY=XXXX\" first)\n"
      "where XXXX is one of the following. In the terminal (640 x 480):\n";
  auto row = [&text](const fg_device& d) {
    char item[80];
    std::snprintf(item, sizeof item, "\t%-15s %-11s", d.name, d.description);
    text += item;
  };
  auto end_line = [&text] {
    while (text.back() == ' ') text.pop_back();
    text += '\n';
  };
  for (const fg_device* d = fg_device_table; d->name; ++d)
    if (d->shown && d->init == fg_terminal_init) row(*d), end_line();
  text += "In a window on the desktop (the graph's size in pixels):\n";
  row(fg_window);
  end_line();
  int column = 0;
  for (const fg_device* d = fg_device_table; d->name; ++d) {
    if (!d->shown || d->init == fg_terminal_init || d == &fg_window) continue;
    row(*d);
    if (++column % 2 == 0) end_line();  // two a line
  }
  if (text.back() != '\n') end_line();
  text +=
      "Unset, the terminal's graphics are used where it has them, else a window\n"
      "where a desktop answers, else the terminal's symbols.\n"
      "Alternatively use \"FG_DISPLAY=RAM\" for \"invisible\" graphs in memory.\n"
      "See the QUORBIAN/QUORPLOT documentation for further details.";
  return text;
}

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
// device of the kit's table; the help text when none can start. Unset or
// empty: kitty graphics or sixels when the terminal says it has them, else
// a window when a desktop answers, else symbols in the terminal. Bitmap
// mode shows nothing: without a name it draws on the RAM display, and a
// shown display's name gives only its framebuffer. Keys come from the
// window or the terminal when the graph is shown there.
void start_display(plot_state& st, bool bitmap_mode) {
  const char* name = std::getenv("FG_DISPLAY");
  const std::string wanted = upper(name ? name : "");
  if (wanted == "RAM" || wanted == "FG_RAM" || (wanted.empty() && bitmap_mode)) {
    if (!fg_init(st.display, fg_ram)) fatal_error(st, "RAM initialisation failed -\nprobably out of memory\n\n");
    return;
  }
  const fg_device* device = wanted.empty() ? &fg_window : fg_find_device(wanted);
  if (!device) fatal_error(st, display_help_text({}));
  if (bitmap_mode) {
    if (!fg_init_unseen(st.display, *device)) fatal_error(st, out_of_memory_malloc);
    return;
  }
  if (!wanted.empty()) {
    if (!fg_init(st.display, *device))
      fatal_error(st, display_help_text({device->init == fg_terminal_init ? fg_terminal_failure() : fg_window_failure()}));
  } else {
    const fg_terminal_caps terminal = fg_terminal_look(true);
    const fg_device* first = terminal.kitty ? &fg_terminal_kitty : terminal.sixel ? &fg_terminal_sixel : nullptr;
    if (!(first && fg_init(st.display, *first)) && !fg_init(st.display, fg_window) &&
        !(terminal.usable && fg_init(st.display, fg_terminal_text)))
      fatal_error(st, display_help_text({fg_window_failure(), "in the terminal: " +
                                                                  (terminal.usable ? fg_terminal_failure() : terminal.why_not)}));
  }
  static_assert(fg_key_none == key_none && fg_key_closed == key_closed);
  if (st.display.device->shown) st.keyboard.source = [&st] { return fg_read_key(st.display); };
}

// What ends an interactive run besides Quit: closing the window quits;
// the end of every key's source is a fatal error, so an unattended run
// whose keys run out ends instead of waiting.
void end_without_keys(plot_state& st, key_end why) {
  if (why == WINDOW_CLOSED) {
    fg_term(st.display);
    std::exit(0);
  }
  fatal_error(st, "No more keys: the keystroke script and the keyboard's input have ended");
}

const char* const usage =
    "Usage: quorplot [FILE [KEYS | BITMAP]]\n"
    "  quorplot FILE          shows the graph description file FILE (GRAPH.ME when\n"
    "                         none is named) and its menus\n"
    "  quorplot FILE KEYS     takes key presses from the file KEYS first\n"
    "  quorplot FILE OUT.MSP  draws the graph and saves it as an MSP bitmap (a name\n"
    "                         ending .png: a PNG), without menus\n"
    "  quorplot /V            the version, after two empty lines\n"
    "  quorplot --help | --version\n"
    "Exit status: 0 after Quit or a saved bitmap, 1 after a fatal error.\n"
    "The manual is QUORBIAN.DOC (docs/ in the source, share/doc/quorbian/ when\n"
    "installed), and man quorplot.\n"
    "The environment variable FG_DISPLAY chooses the display.\n";

int run(plot_state& st, int argc, char** argv) {
  const int arguments = argc - 1;
  const std::string_view first = arguments >= 1 ? argv[1] : "";
  if (first == "--help") {
    std::printf("%s%s\n", usage, displays_text().c_str());
    return 0;
  }
  if (first == "--version") {
    std::printf("%s\n", quorplot_version);
    return 0;
  }
  if (first.starts_with("--")) {
    std::fprintf(stderr, "quorplot: unrecognised option %s (quorplot --help lists the arguments)\n", argv[1]);
    return 1;
  }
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
      format = bitmap_format_of(second);
      bitmap_name = argv[2];
    } else if (!open_script(st.keyboard, argv[2])) {
      fatal_error(st, could_not_open(argv[2]));
    }
  }

  const char* graph_name = arguments >= 1 ? argv[1] : "GRAPH.ME";
  st.graph_file_name = graph_name;
  std::string text, message;
  if (!read_graph_file_text(graph_name, text, message)) fatal_error(st, message);

  start_display(st, bitmap_mode);
  install_interrupt_handler();
  compute_geometry(st);
  create_menus(st);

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
    st.keyboard.on_end = [&st](key_end why) { end_without_keys(st, why); };
    run_menus(st);
  }
  fg_term(st.display);
  return 0;
}

// Under a limit so tight that the C++ runtime could not set aside its reserve
// for exceptions, the first allocation to fail would abort the program: such
// a start ends at once instead, as out of memory.
bool room_to_start() {
  void* room = std::malloc(256 * 1024);
  const bool enough = room != nullptr;
  std::free(room);
  return enough;
}

}  // namespace

int quorplot_main(int argc, char** argv) {
  static plot_state st;  // lives to the exit, also through fatal_error's exit()
  if (!room_to_start()) fatal_error(st, out_of_memory_malloc);
  try {
    return run(st, argc, argv);
  } catch (const std::bad_alloc&) {
    fatal_error(st, out_of_memory_malloc);
  }
}
