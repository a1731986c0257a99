// The fatal path.

#include "plot/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "plot/plot_state.h"

void beep() {
  if (isatty(STDOUT_FILENO)) {
    std::fputs("\a", stdout);
    std::fflush(stdout);
  }
}

void fatal_error(plot_state& st, std::string_view message) {
  // A window goes with the display: the key is then waited for at the terminal.
  if (st.display.device && st.display.device->shown) st.keyboard.source = nullptr;
  fg_term(st.display);
  beep();
  std::printf("Fatal error in QUORPLOT\n\n%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stdout);
  if (keys_can_answer(st.keyboard)) try_next_key(st.keyboard);
  std::exit(1);
}
