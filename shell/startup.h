// QUORBIAN's start-up: the switches, the wiring of the other subsystems'
// replaceable routines, the console, the screen, the start screen or the
// command file named on the command line, and the prompt loop.
#pragma once

#include <cstdio>
#include <string>

#include "expr/quorbian_state.h"

/// Reads the switches (/I, /B, /L with a percentage) from the last argument
/// to the first. A bad one writes its message to `messages` and gives the
/// exit status 1; otherwise gives -1, and `command_file` is the first
/// argument when that is not a switch. A first argument that begins with
/// "/" but is none of the switches' forms and names an existing file (an
/// absolute path) is the command file too.
int read_switches(int argc, const char* const* argv, session& s, std::string& command_file, std::FILE* messages);

/// The version, as the start screen and --version show it.
constexpr const char* quorbian_version = "QUORBIAN v. 2.1";

/// --help or --version anywhere among the arguments writes the usage or the
/// version to `out` and gives 0; a first argument beginning "--" that is
/// neither is refused with 1. Otherwise -1: the switches and the command
/// file are read_switches' to look at.
int long_option(int argc, const char* const* argv, std::FILE* out);

/// Connects the replaceable routines of the other subsystems to the shell
/// (error reports, failure messages, the mathematical error hook) and
/// creates the worksheet and its variables. Every such wiring goes here.
void connect_subsystems(quorbian_state& st);

/// The whole program; returns its exit status.
int run_quorbian(int argc, const char* const* argv);
