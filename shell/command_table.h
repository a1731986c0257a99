// The command table and the dispatcher: a typed word runs the first entry
// whose name it is a leading part of (any case), so the order of the rows is
// part of the command language.
#pragma once

#include <string>
#include <string_view>

#include "expr/quorbian_state.h"

struct command_entry {
  const char* name;          // the help text: the command word, then its arguments
  command_handler handler;
};

/// In the fixed order of the command language, closed by an entry whose name is "".
extern const command_entry command_table[];

/// The first entry that the line's first word is a leading part of (any
/// case), with `word_end` the position of the character that ended the word;
/// null when the line has no word or no entry matches.
const command_entry* find_command(std::string_view line, size_t& word_end);

/// Runs a handler under the guard every command runs under: an allocation
/// that fails anywhere inside it (std::bad_alloc) ends the command with error
/// 9 " - cannot complete this operation", and the values of the variables,
/// the results counter and XTOTAL, XMEAN, XNUMBER are put back as they were
/// before the command. Commands that change the columns or rows make every
/// allocation they need before their first change, so those are as before
/// too. Returns the handler's result, 0 after a failed allocation.
int run_command(quorbian_state& st, command_handler handler, std::string_view rest);

/// Runs the handler (through run_command) of the first entry that the line's first word matches,
/// with the rest of the line (from the character that ended the word).
/// Returns 1 when a handler ran; otherwise reports "unknown command" with the
/// line and returns 0. A line without a word does nothing and returns 0.
int dispatch_command(quorbian_state& st, std::string_view line);

/// The prompt loop: read_command_line, dispatch_command, after_command.
/// Runs until the program ends. Memory running out while a line is read or
/// after a command is error 9 too, and the loop goes on.
[[noreturn]] void run_prompt_loop(quorbian_state& st);

/// The prompt loop's first step: the prompt, the row condition cleared, the
/// next line read into `line`.
void read_command_line(quorbian_state& st, std::string& line);

/// The prompt loop's last step: the Ctrl-C pause and the command-file error
/// step (with no shell, just clears the flags).
void after_command(quorbian_state& st);
