// QUORBIAN's program-wide state: one object, made at start-up and passed by
// reference to every command handler, so that a test can make a fresh one.
// Each subsystem adds its own members here (the worksheet and its variables,
// the macro list, the streams); nothing else is global except what a signal
// handler must reach.
#pragma once

#include <csignal>
#include <string>
#include <string_view>

#include "session/session.h"
#include "sheet_model/data_sheet.h"
#include "expr/sheet_expression.h"

class console;
class shell_streams;

struct quorbian_state : session {
  int interrupt_pending = 0;            // Ctrl-C seen; the prompt loop acts on it after the command
  shell_streams* streams = nullptr;     // the shell's screen and streams (null when a test has none)
  console* con = nullptr;               // the screen and keyboard, for the data editor (null when a test has none)
  /// Set by the shell: takes a Ctrl-C that arrived since the last look
  /// (sets interrupt_pending and prints the notice).
  void (*interrupt_check)(quorbian_state&) = nullptr;

  /// For long computations, at safe points: true when a Ctrl-C is pending.
  /// A Ctrl-C that has just arrived prints its notice, and what the command
  /// has printed so far reaches the screen. A few nanoseconds when nothing
  /// waits; in a loop over rows call check_interrupt_every instead.
  bool check_interrupt() {
    if (interrupt_check) interrupt_check(*this);
    return interrupt_pending != 0;
  }
  /// Set by the shell: the flag its Ctrl-C handler raises.
  const volatile std::sig_atomic_t* interrupt_signal = nullptr;
  /// For a loop over rows (or any fine-grained steps), given the step's
  /// number: looks as check_interrupt does at once when a Ctrl-C has just
  /// arrived and otherwise at every 4096th step (so that what has been
  /// printed is shown); costs a load or two on the other steps.
  bool check_interrupt_every(long step) {
    if ((step & 4095) == 0 || (interrupt_signal && *interrupt_signal)) return check_interrupt();
    return interrupt_pending != 0;
  }
  data_sheet sheet;        // the worksheet and the 40 variables
  int result_counter = 0;  // next VV slot record_result fills (0..20)
  macro_dlist macro_list{true};  // macro definitions, in order of definition
  std::string row_condition;     // the "if" clause's condition (expr/row_condition.h)
  sheet_expression row_condition_expression{*this};  // its compiled form
};

/// Stores one statistic into the next of VV1..VV20 (see record_result in
/// sheet_model/data_sheet.h).
inline void record_result(quorbian_state& st, double value) {
  record_result(st.sheet, st.result_counter, value);
}

/// A command handler: gets the rest of the command line, starting at the
/// character that ended the command word (a blank, "\n" or the end), and
/// returns 1 when the command completed, 0 when it failed.
using command_handler = int (*)(quorbian_state& st, std::string_view rest);
