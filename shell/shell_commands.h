// The shell's own commands. Each gets the rest of its command line and
// returns 1 when it completed, 0 when it failed.
#pragma once

#include <string_view>

#include "expr/quorbian_state.h"

int help_command(quorbian_state& st, std::string_view rest);
int echo_command(quorbian_state& st, std::string_view rest);
int input_command(quorbian_state& st, std::string_view rest);
int output_command(quorbian_state& st, std::string_view rest);
int log_command(quorbian_state& st, std::string_view rest);
int screen_command(quorbian_state& st, std::string_view rest);
int pause_command(quorbian_state& st, std::string_view rest);
int system_command(quorbian_state& st, std::string_view rest);
int quit_command(quorbian_state& st, std::string_view rest);
