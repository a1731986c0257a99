// The console: where QUORBIAN's screen is shown and its keys come from.
//
// Three back ends implement it:
//   - the terminal (ncurses) shows the 80x25 cell model and reads keys;
//   - line mode (switch /B, or standard input or output not a terminal) has
//     no screen: the shell writes plain text to standard output and reads
//     plain lines from standard input;
//   - the test console: keys from a queue, cells read by the test.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/screen.h"

enum class line_status { ok, interrupted, end_of_input };

class console {
 public:
  virtual ~console() = default;

  /// The cells. Screen back ends show them on refresh; line mode ignores them.
  screen_model screen;

  /// True for the line-mode back end: no screen, text and lines instead.
  virtual bool line_mode() const { return false; }

  /// Shows the changed cells and the cursor (a screen may wait a few
  /// milliseconds after its last paint, so that a burst of output costs one).
  virtual void refresh() {}
  /// Shows now what is still waiting: the changed cells of a screen, the
  /// text of line mode not yet written out. Cheap when nothing waits.
  virtual void flush() {}
  /// As flush, but a screen painted within the last few milliseconds waits
  /// for a later call: for the Ctrl-C checks of long commands.
  virtual void show_pending() { flush(); }
  /// Waits for a key and returns its 16-bit value, key_interrupted when a
  /// Ctrl-C arrived during the wait, or key_end_of_input when no key can come.
  virtual int read_key() = 0;
  /// Waits until a key can be read, without taking it (false at the end of input).
  virtual bool wait_for_key() = 0;
  /// Throws away the keys typed ahead.
  virtual void flush_keys() {}
  /// The bell.
  virtual void beep() {}

  /// Gives the terminal back for good (idempotent; also done by the destructor).
  virtual void close() {}

  /// Hands the terminal back before another program runs, and takes it again
  /// afterwards (the cells are then shown again in full).
  virtual void suspend() {}
  virtual void resume() {}
  /// While suspended: waits for one key (end of input gives key_end_of_input).
  virtual int read_key_suspended() { return read_key(); }

  /// Line mode: writes text to standard output as it is.
  virtual void write_text(std::string_view) {}
  /// Line mode: reads one line (without its line end) from standard input.
  virtual line_status read_text_line(std::string& line, size_t limit, bool& cut);
  /// Line mode: true when what the user types is echoed by a terminal.
  virtual bool input_echoed() const { return true; }
};

/// The line-mode back end on standard input and output.
std::unique_ptr<console> open_line_console();

/// The terminal back end on standard input and output. On failure returns
/// null and sets `why` (no usable terminal description, a terminal smaller
/// than 80x25).
std::unique_ptr<console> open_terminal_console(std::string& why);
