// Ctrl-C. The signal handler only raises a flag; the program looks at it at
// safe points (take_interrupt) and acts there.
#pragma once

#include <csignal>

/// Installs the SIGINT handler (without SA_RESTART, so that a wait for input
/// returns early and the notice can be shown at once). Keeps the previous one.
void install_interrupt_handler();
/// Puts back the handler found by install_interrupt_handler.
void remove_interrupt_handler();
/// True once for each Ctrl-C that arrived since the last call.
bool take_interrupt();
/// True when a Ctrl-C arrived and has not been taken yet.
bool interrupt_waiting();
/// The flag the handler raises, for a look that costs one load (non-zero:
/// a Ctrl-C is waiting to be taken).
const volatile std::sig_atomic_t* interrupt_signal();
