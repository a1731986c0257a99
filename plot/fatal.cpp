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
  fg_term(st.display);
  beep();
  std::printf("Fatal error in QUORPLOT\n\n%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stdout);
  next_key(st.keyboard);
  std::exit(1);
}
