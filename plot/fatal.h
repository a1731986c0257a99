// The one way QUORPLOT ends on a failure, and the beep.
#pragma once

#include <string_view>

struct plot_state;

/// The fatal path: returns the display to text mode, beeps, prints "Fatal
/// error in QUORPLOT", a blank line and the message on standard output,
/// waits for a key (from the keystroke script, else from the terminal; no
/// wait when neither can answer) and ends the program with exit status 1.
[[noreturn]] void fatal_error(plot_state& st, std::string_view message);

/// The messages for an allocation that fails.
constexpr const char* out_of_memory_malloc = "Out of memory (malloc failed)";
constexpr const char* out_of_memory_realloc = "Out of memory (realloc failed)";

/// A short beep: the terminal bell when standard output is a terminal,
/// nothing otherwise.
void beep();
