// The terminal device: the framebuffer shown inside the terminal on
// standard output (terminal_picture.h says how), keys from standard input in
// raw mode (terminal_keys.h).
//
// Three rows of the device table, each 640 x 480: KITTY (kitty graphics),
// SIXEL and TEXT (Unicode symbols, with every window's characters as real
// text). The device takes the alternate screen, hides the cursor and reads
// keys without echo; the picture is brought up to date whenever the program
// waits for a key, and fitted again when the terminal is resized. Every way
// out gives the terminal back as it was (normal screen, cursor shown, the
// picture gone): terminating the device, and the signals that end a program
// (Ctrl-C, SIGTERM, SIGHUP, a crash), whose handlers do only what a signal
// handler may.
#pragma once

#include <string>
#include <string_view>

#include "gfx/device.h"
#include "gfx/terminal_picture.h"

/// Terminal device initialise, for the KITTY, SIXEL and TEXT rows. False,
/// with the terminal untouched, when standard input and output are not a
/// terminal that can place its cursor (fg_terminal_failure says why).
bool fg_terminal_init(fg_display& d);

/// Why the last terminal device start failed ("" when none did).
const std::string& fg_terminal_failure();

/// The rows of the device table.
extern const fg_device& fg_terminal_kitty;
extern const fg_device& fg_terminal_sixel;
extern const fg_device& fg_terminal_text;

/// What a terminal says of itself when asked (fg_terminal_query).
struct fg_terminal_answers {
  bool complete = false;  // its device attributes came back: nothing more will
  bool sixel = false;
  bool kitty = false;
  int cell_width = 0, cell_height = 0;  // a cell in pixels, when it said
};

/// The questions, in the order written: does it take kitty graphics, how
/// large is a cell in pixels, and its device attributes (sixels among them),
/// which nearly every terminal answers and which end the wait.
extern const std::string_view fg_terminal_query;
/// The answers found in the bytes a terminal sent back.
fg_terminal_answers fg_read_terminal_answers(std::string_view bytes);
/// Asks the terminal (raw mode on `in` while it waits), waiting at most
/// `timeout_ms` for the answers to be complete.
fg_terminal_answers fg_ask_terminal(int in, int out, int timeout_ms);

/// What the terminal on standard input and output can show.
struct fg_terminal_caps {
  bool usable = false;  // symbols at least: both are a terminal that can place its cursor
  std::string why_not;  // when not usable
  bool sixel = false, kitty = false;
  fg_colour_depth colours = fg_colour_depth::none;  // chafa's detection from the environment
  bool utf8 = false;                                // the locale's characters
};
/// Looks at the terminal; with `ask`, and when it is usable, also asks it
/// (fg_ask_terminal, at most half a second) which graphics it has.
fg_terminal_caps fg_terminal_look(bool ask);
