// Decoding the terminal's bytes into keys.

#include "gfx/terminal_keys.h"

namespace {
constexpr unsigned char esc = 27;
// A sequence longer than this is no key: it is given up (its remaining
// bytes are then read as keys, unless a pause ends it first).
constexpr size_t longest_sequence = 4096;
}  // namespace

int fg_terminal_keys::feed(unsigned char byte) {
  if (state_ != state::ground && ++length_ > longest_sequence) state_ = state::ground;
  switch (state_) {
    case state::ground:
      length_ = 0;
      if (byte == esc) {
        state_ = state::escape;
        return fg_key_none;
      }
      if (byte == 3) return fg_key_interrupt;
      if (byte == '\r' || byte == '\n') return 13;
      if (byte == 127 || byte == 8) return 8;
      if (byte >= 0x80) return fg_key_none;  // part of a character the font does not have
      return byte;
    case state::escape:
      switch (byte) {
        case '[': state_ = state::csi; return fg_key_none;
        case 'O': state_ = state::ss3; return fg_key_none;
        case 'P': case ']': case '_': case '^': case 'X': state_ = state::string; return fg_key_none;
        case esc: return 27;  // the first was Escape alone; the second may begin a sequence
        default: state_ = state::ground; return fg_key_none;  // Alt with a key
      }
    case state::csi:
      if (byte >= 0x40 && byte <= 0x7E) state_ = state::ground;  // the final byte
      return fg_key_none;
    case state::ss3:
      state_ = state::ground;
      return fg_key_none;
    case state::string:
      if (byte == 7) state_ = state::ground;
      else if (byte == esc) state_ = state::string_escape;
      return fg_key_none;
    case state::string_escape:
      state_ = byte == '\\' ? state::ground : state::string;
      return fg_key_none;
  }
  return fg_key_none;
}

int fg_terminal_keys::pause() {
  const bool lone_escape = state_ == state::escape;
  state_ = state::ground;
  return lone_escape ? 27 : fg_key_none;
}
