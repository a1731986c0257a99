// The keys a terminal sends, as the menus take them: characters as typed,
// Enter 13 (for CR and LF), Backspace 8 (for 8 and DEL), Escape 27 when it
// comes alone; Ctrl-C (byte 3) as fg_key_interrupt. Escape sequences (arrow
// and function keys, a terminal's answers to queries, Alt with a key) are
// swallowed whole, never handed out as Escape and letters, and so are the
// bytes of characters beyond ASCII.
#pragma once

#include <cstddef>

#include "gfx/device.h"

/// Ctrl-C typed at the terminal.
constexpr int fg_key_interrupt = -3;

class fg_terminal_keys {
 public:
  /// The key that the byte completes, or fg_key_none when it completes none
  /// (it is swallowed, or a sequence has begun).
  int feed(unsigned char byte);
  /// True while the bytes so far may be the start of a sequence: the reader
  /// waits a little for more before calling pause().
  bool waiting() const { return state_ != state::ground; }
  /// No byte came within the wait: an Escape alone is the Escape key; an
  /// unfinished sequence is dropped. fg_key_none when no key results.
  int pause();

 private:
  enum class state { ground, escape, csi, ss3, string, string_escape };
  state state_ = state::ground;
  size_t length_ = 0;  // bytes of the sequence so far
};
