// The keystroke script and the keyboard.

#include "plot/keyboard.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings while a key read has it in raw mode, for the
// Ctrl-C handler to put back.
struct termios saved_termios;
volatile std::sig_atomic_t raw_mode_on = 0;

// One byte of standard input; -1 at its end. On a terminal the byte is read
// without echo and without waiting for a line end; Ctrl-C still interrupts.
int read_stdin_byte() {
  unsigned char c;
  if (isatty(STDIN_FILENO)) {
    struct termios raw;
    if (tcgetattr(STDIN_FILENO, &saved_termios) == 0) {
      raw = saved_termios;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      raw_mode_on = 1;
      tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
  }
  ssize_t n;
  do {
    n = read(STDIN_FILENO, &c, 1);
  } while (n < 0 && errno == EINTR);
  keyboard_restore_terminal();
  return n == 1 ? c : -1;
}

int keyboard_key(keyboard_state& k) {
  if (k.ended) return key_none;
  int c = k.source ? k.source() : read_stdin_byte();
  if (c == key_closed) return key_closed;
  if (c < 0) {
    k.ended = true;
    return key_none;
  }
  if (c == '\n' || c == '\r') return key_enter;
  if (c == 127) return key_backspace;
  return c;
}

// Reads the script's next line into its buffer; a CR before the line end
// is dropped, so files with CRLF line ends work. False, with the script
// switched off, when no line can be read.
bool read_script_line(keyboard_state& k) {
  if (!k.script) return false;
  if (!std::fgets(k.buffer, script_buffer_size, k.script) || k.buffer[0] == '\0') {
    close_script(k);
    return false;
  }
  size_t n = std::strlen(k.buffer);
  if (n >= 2 && k.buffer[n - 2] == '\r' && k.buffer[n - 1] == '\n') {
    k.buffer[n - 2] = '\n';
    k.buffer[n - 1] = '\0';
  }
  return true;
}

}  // namespace

keyboard_state::~keyboard_state() { close_script(*this); }

bool open_script(keyboard_state& k, const char* name) {
  close_script(k);
  k.script = std::fopen(name, "r");
  k.buffer[0] = '\0';
  k.position = 0;
  return k.script != nullptr;
}

void close_script(keyboard_state& k) {
  if (k.script) std::fclose(k.script);
  k.script = nullptr;
  k.buffer[0] = '\0';
  k.position = 0;
}

int next_key(keyboard_state& k) {
  const int c = try_next_key(k);
  if (c >= 0) return c;
  if (k.on_end) k.on_end(c == key_closed ? WINDOW_CLOSED : KEYS_ENDED);
  return key_escape;
}

bool keys_can_answer(const keyboard_state& k) {
  return k.script || (!k.ended && (k.source || isatty(STDIN_FILENO)));
}

int try_next_key(keyboard_state& k) {
  if (k.script) {
    if (k.position >= static_cast<int>(std::strlen(k.buffer))) {
      k.position = 0;
      if (!read_script_line(k)) return keyboard_key(k);
    }
    char c = k.buffer[k.position++];
    if (c == '_' || c == '\n') return key_enter;
    if (c == '^') return key_escape;
    return static_cast<unsigned char>(c);
  }
  return keyboard_key(k);
}

bool script_read_line(keyboard_state& k, std::string& line) {
  if (!read_script_line(k)) return false;
  line = k.buffer;
  k.position = static_cast<int>(line.size());
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void keyboard_restore_terminal() {
  if (raw_mode_on) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
    raw_mode_on = 0;
  }
}
