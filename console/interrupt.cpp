/*
 * SIGINT only sets a sig_atomic_t flag; take_interrupt reads and clears it at safe points, while
 * interrupt_waiting and the returned pointer just look. Installing keeps the old action for
 * removal, and the installed flag makes both calls do nothing when repeated.
 */
#include "console/interrupt.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t interrupt_signalled = 0;
struct sigaction previous_action;
bool installed = false;

extern "C" void on_interrupt(int) { interrupt_signalled = 1; }
}  // namespace

void install_interrupt_handler() {
  if (installed) return;
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &previous_action);
  installed = true;
}

void remove_interrupt_handler() {
  if (!installed) return;
  sigaction(SIGINT, &previous_action, nullptr);
  installed = false;
}

bool take_interrupt() {
  if (!interrupt_signalled) return false;
  interrupt_signalled = 0;
  return true;
}

bool interrupt_waiting() { return interrupt_signalled != 0; }

const volatile std::sig_atomic_t* interrupt_signal() { return &interrupt_signalled; }
