// The terminal device.

#include "gfx/terminal_device.h"

#include <chafa.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/terminal_keys.h"

const std::string_view fg_terminal_query =
    "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\"  // kitty graphics: a one-pixel image, queried only
    "\033[16t"                                  // the size of a cell in pixels
    "\033[c";                                   // primary device attributes

namespace {

std::string last_failure;

// The milliseconds an Escape waits for the rest of a sequence.
constexpr int sequence_wait_ms = 80;
// The longest wait for a terminal's answers.
constexpr int answer_wait_ms = 500;

long long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Keys without echo or line editing, Ctrl-C as a byte; output as it was.
termios raw_from(const termios& t) {
  termios raw = t;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

/*
** What the signal handlers need, prepared beforehand: they may only make
** async-signal-safe calls.
*/
termios saved_termios;
char leave_sequence[256];
size_t leave_length = 0;
volatile std::sig_atomic_t terminal_taken = 0;
volatile std::sig_atomic_t resized = 0;
const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_action[std::size(ending_signals)];
struct sigaction previous_winch;
sigset_t mask_before;

void give_back_terminal() {
  if (!terminal_taken) return;
  terminal_taken = 0;
  (void)!write(STDOUT_FILENO, leave_sequence, leave_length);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
}

extern "C" void on_ending_signal(int sig) {
  give_back_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

extern "C" void on_resize(int) { resized = 1; }

void install_handlers() {
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(ending_signals); ++i) {
    sigaction(ending_signals[i], nullptr, &previous_action[i]);
    // A signal the program was started to ignore stays ignored.
    if (previous_action[i].sa_handler != SIG_IGN) sigaction(ending_signals[i], &action, nullptr);
  }
  struct sigaction winch {};
  winch.sa_handler = on_resize;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, &previous_winch);
  // SIGWINCH is taken only while waiting for a key (ppoll below).
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGWINCH);
  sigprocmask(SIG_BLOCK, &block, &mask_before);
}

// Puts back the actions found at the start where ours are still in place (a
// handler the program put over ours, which passes the signal on to ours,
// stays: ours then only passes it on).
void restore_handlers() {
  for (size_t i = 0; i < std::size(ending_signals); ++i) {
    struct sigaction now;
    if (sigaction(ending_signals[i], nullptr, &now) == 0 && now.sa_handler == on_ending_signal)
      sigaction(ending_signals[i], &previous_action[i], nullptr);
  }
  sigaction(SIGWINCH, &previous_winch, nullptr);
  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

fg_terminal_shape current_shape() {
  fg_terminal_shape s;
  winsize w{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0) {
    s.cols = w.ws_col;
    s.rows = w.ws_row;
    if (w.ws_xpixel > 0 && w.ws_ypixel > 0) {
      s.cell_width = w.ws_xpixel / w.ws_col;
      s.cell_height = w.ws_ypixel / w.ws_row;
    }
  }
  return s;
}

// A cell's size in pixels that the terminal gave when asked, for terminals
// whose size report has no pixels.
int asked_cell_width = 0, asked_cell_height = 0;

struct terminal_state : fg_framebuffer_state {
  fg_picture_form form;
  fg_terminal_painter painter;
  fg_terminal_keys keys;
  std::deque<unsigned char> unread;  // bytes read but not yet decoded
  fg_terminal_shape shape;
  std::string shown;                 // what was written last

  terminal_state(fg_picture_form f, fg_colour_depth c, bool utf8) : form(f), painter(f, c, utf8) {}
  ~terminal_state() override {
    give_back_terminal();
    restore_handlers();
  }
};

terminal_state& state_of(const fg_display& d) { return *static_cast<terminal_state*>(d.state.get()); }

std::string clear_sequence(fg_picture_form form) {
  std::string s = "\033[0m\033[H\033[2J";
  if (form == fg_picture_form::kitty) s += "\033_Ga=d,d=A\033\\";  // every image, freed
  return s;
}

// Brings what the terminal shows up to date.
void present(const fg_display& d) {
  terminal_state& t = state_of(d);
  fg_terminal_shape shape = current_shape();
  if (shape.cell_width == 0 && asked_cell_width > 0) {
    shape.cell_width = asked_cell_width;
    shape.cell_height = asked_cell_height;
  }
  std::string out;
  if (!(shape == t.shape)) {
    t.shape = shape;
    t.shown.clear();
    out = clear_sequence(t.form);
  }
  std::string picture = t.painter.paint(d, shape);
  if (picture == t.shown) return;
  if (t.form == fg_picture_form::kitty && out.empty()) out = "\033_Ga=d,d=A\033\\";
  out += picture;
  t.shown = std::move(picture);
  write_all(STDOUT_FILENO, out);
}

// Ctrl-C typed at the terminal: the interrupt it stands for, even when the
// program was started with interrupts ignored (it is meant for this one).
void interrupt() {
  struct sigaction now;
  if (sigaction(SIGINT, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) {
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
  }
  raise(SIGINT);
}

int terminal_read_key(fg_display& d) {
  terminal_state& t = state_of(d);
  present(d);
  sigset_t waiting_mask = mask_before;
  sigdelset(&waiting_mask, SIGWINCH);
  for (;;) {
    while (!t.unread.empty()) {
      const unsigned char byte = t.unread.front();
      t.unread.pop_front();
      const int key = t.keys.feed(byte);
      if (key == fg_key_interrupt) interrupt();
      else if (key != fg_key_none) return key;
    }
    if (resized) {
      resized = 0;
      present(d);
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    timespec wait{0, sequence_wait_ms * 1000000L};
    const int n = ppoll(&p, 1, t.keys.waiting() ? &wait : nullptr, &waiting_mask);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fg_key_none;
    }
    if (n == 0) {
      const int key = t.keys.pause();
      if (key != fg_key_none) return key;
      continue;
    }
    unsigned char buf[256];
    const ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return fg_key_none;  // the terminal is gone
    t.unread.insert(t.unread.end(), buf, buf + got);
  }
}

bool utf8_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    std::string s(v);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
  }
  return false;
}

fg_colour_depth detected_colours() {
  if (const char* no = std::getenv("NO_COLOR"); no && *no) return fg_colour_depth::none;
  gchar** envp = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  g_strfreev(envp);
  auto has = [info](ChafaTermSeq a, ChafaTermSeq b) {
    return chafa_term_info_have_seq(info, a) && chafa_term_info_have_seq(info, b);
  };
  fg_colour_depth c = fg_colour_depth::none;
  if (has(CHAFA_TERM_SEQ_SET_COLOR_FG_DIRECT, CHAFA_TERM_SEQ_SET_COLOR_BG_DIRECT)) c = fg_colour_depth::direct;
  else if (has(CHAFA_TERM_SEQ_SET_COLOR_FG_256, CHAFA_TERM_SEQ_SET_COLOR_BG_256)) c = fg_colour_depth::indexed256;
  else if (has(CHAFA_TERM_SEQ_SET_COLOR_FG_16, CHAFA_TERM_SEQ_SET_COLOR_BG_16)) c = fg_colour_depth::sixteen;
  chafa_term_info_unref(info);
  return c;
}

// Whether standard input and output are a terminal that can place its
// cursor; why not when they are not.
std::string unusable_terminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return "standard input and output are not a terminal";
  const char* term = std::getenv("TERM");
  if (!term || !*term) return "TERM is not set";
  if (std::strcmp(term, "dumb") == 0) return "TERM=dumb cannot place its cursor";
  return "";
}

}  // namespace

fg_terminal_answers fg_read_terminal_answers(std::string_view bytes) {
  fg_terminal_answers a;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\033') continue;
    if (bytes[i + 1] == '_' && bytes.substr(i + 2, 1) == "G") {  // kitty: ESC _ G i=31;OK ESC \ .
      const size_t end = bytes.find("\033\\", i);
      const std::string_view body = bytes.substr(i + 3, end == std::string_view::npos ? end : end - i - 3);
      if (body.find("i=31") != std::string_view::npos && body.find(";OK") != std::string_view::npos) a.kitty = true;
      continue;
    }
    if (bytes[i + 1] != '[') continue;
    // CSI: parameters up to the final byte.
    size_t j = i + 2;
    while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
    if (j >= bytes.size()) break;
    const std::string_view params = bytes.substr(i + 2, j - i - 2);
    if (bytes[j] == 'c' && !params.empty() && params[0] == '?') {
      a.complete = true;
      size_t k = 1;
      while (k <= params.size()) {
        const size_t semi = std::min(params.find(';', k), params.size());
        if (params.substr(k, semi - k) == "4") a.sixel = true;
        k = semi + 1;
      }
    } else if (bytes[j] == 't' && params.substr(0, 2) == "6;") {
      int h = 0, w = 0;
      if (std::sscanf(std::string(params).c_str(), "6;%d;%d", &h, &w) == 2 && h > 0 && w > 0 && h < 1000 &&
          w < 1000) {
        a.cell_height = h;
        a.cell_width = w;
      }
    }
    i = j;
  }
  return a;
}

fg_terminal_answers fg_ask_terminal(int in, int out, int timeout_ms) {
  termios before{};
  const bool raw = tcgetattr(in, &before) == 0;
  if (raw) {
    const termios r = raw_from(before);
    tcsetattr(in, TCSANOW, &r);
  }
  std::string got;
  fg_terminal_answers a;
  if (write_all(out, fg_terminal_query)) {
    const long long end = now_ms() + timeout_ms;
    for (;;) {
      const long long left = end - now_ms();
      if (left <= 0) break;
      pollfd p{in, POLLIN, 0};
      const int n = poll(&p, 1, static_cast<int>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      char buf[256];
      const ssize_t r = read(in, buf, sizeof buf);
      if (r <= 0) break;
      got.append(buf, static_cast<size_t>(r));
      a = fg_read_terminal_answers(got);
      if (a.complete) break;
    }
  }
  if (raw) tcsetattr(in, TCSANOW, &before);
  return a;
}

fg_terminal_caps fg_terminal_look(bool ask) {
  fg_terminal_caps c;
  c.why_not = unusable_terminal();
  c.usable = c.why_not.empty();
  if (!c.usable) return c;
  c.colours = detected_colours();
  c.utf8 = utf8_locale();
  if (ask) {
    const fg_terminal_answers a = fg_ask_terminal(STDIN_FILENO, STDOUT_FILENO, answer_wait_ms);
    c.sixel = a.sixel;
    c.kitty = a.kitty;
    if (a.cell_width > 0) {
      asked_cell_width = a.cell_width;
      asked_cell_height = a.cell_height;
    }
  }
  return c;
}

const std::string& fg_terminal_failure() { return last_failure; }

bool fg_terminal_init(fg_display& d) {
  last_failure = unusable_terminal();
  if (!last_failure.empty()) return false;
  fg_picture_form form = fg_picture_form::symbols;
  if (d.device == &fg_terminal_kitty) form = fg_picture_form::kitty;
  else if (d.device == &fg_terminal_sixel) form = fg_picture_form::sixel;
  const int width = d.device ? d.device->width : 0, height = d.device ? d.device->height : 0;
  if (tcgetattr(STDIN_FILENO, &saved_termios) != 0) {
    last_failure = std::string("the terminal's settings cannot be read: ") + std::strerror(errno);
    return false;
  }
  std::unique_ptr<terminal_state> t;
  try {
    t = std::make_unique<terminal_state>(form, detected_colours(), utf8_locale());
  } catch (const std::bad_alloc&) {
    last_failure = "out of memory";
    return false;
  }
  // Normal screen, cursor shown, attributes reset, lines wrapped: how the
  // terminal is given back.
  leave_length = 0;
  auto add = [](std::string_view s) {
    if (leave_length + s.size() > sizeof leave_sequence) return;
    std::memcpy(leave_sequence + leave_length, s.data(), s.size());
    leave_length += s.size();
  };
  add(clear_sequence(form));
  add("\033[?7h\033[?25h\033[?1049l");
  const termios raw = raw_from(saved_termios);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  install_handlers();
  terminal_taken = 1;
  write_all(STDOUT_FILENO, "\033[?1049h\033[?25l\033[?7l");  // alternate screen, no cursor, no wrap
  if (!fg_framebuffer_start(d, width, height, std::move(t))) {  // the state given back the terminal
    last_failure = "out of memory";
    return false;
  }
  d.keeps_text = form == fg_picture_form::symbols;
  d.ops.read_key = terminal_read_key;
  return true;
}
