// QUORPLOT from its command line to its exit.
#pragma once

/// The version line, after two blank lines, that /V prints.
constexpr const char* quorplot_version = "QUORPLOT v1.2";

/// Runs QUORPLOT: reads the graph file named by the first argument (default
/// GRAPH.ME), starts the display chosen by FG_DISPLAY, draws the graph, and
/// then either saves it (bitmap mode: a second argument containing .MSP,
/// or ending in .PNG, in any case) or takes keys (from the keystroke script
/// named by a second argument, then the keyboard) until Quit. Returns the
/// exit status; every failure ends the program through fatal_error.
int quorplot_main(int argc, char** argv);
