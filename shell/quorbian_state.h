// QUORBIAN's program-wide state: one object, made at start-up and passed by
// reference to every command handler, so that a test can make a fresh one.
// Each subsystem adds its own members here (the worksheet and its variables,
// the macro list, the streams); nothing else is global except what a signal
// handler must reach.
#pragma once

#include <string_view>

#include "shell/session.h"
#include "sheet/data_sheet.h"

struct quorbian_state : session {
  data_sheet sheet;        // the worksheet and the 40 variables
  int result_counter = 0;  // next VV slot record_result fills (0..20)
};

/// Stores one statistic into the next of VV1..VV20 (see record_result in
/// sheet/data_sheet.h).
inline void record_result(quorbian_state& st, double value) {
  record_result(st.sheet, st.result_counter, value);
}

/// A command handler: gets the rest of the command line, starting at the
/// character that ended the command word (a blank, "\n" or the end), and
/// returns 1 when the command completed, 0 when it failed.
using command_handler = int (*)(quorbian_state& st, std::string_view rest);
