// The command table and the dispatcher: a typed word runs the first entry
// whose name it is a leading part of (any case), so the order of the rows is
// part of the command language.
#pragma once

#include <string_view>

#include "shell/quorbian_state.h"

struct command_entry {
  const char* name;          // the help text: the command word, then its arguments
  command_handler handler;
};

/// In the fixed order of the command language, closed by an entry whose name is "".
extern const command_entry command_table[];

/// Runs the handler of the first entry that the line's first word matches,
/// with the rest of the line (from the character that ended the word).
/// Returns 1 when a handler ran; otherwise reports "unknown command" with the
/// line and returns 0. A line without a word does nothing and returns 0.
int dispatch_command(quorbian_state& st, std::string_view line);

/// The prompt loop: prompt, read a line, dispatch it, then the Ctrl-C pause
/// and the command-file error step. Runs until the program ends.
[[noreturn]] void run_prompt_loop(quorbian_state& st);
