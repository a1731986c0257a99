// The terminal back end: shows the cell model with ncurses (wide build) and
// turns what the terminal sends into PC key values. The terminal is given
// back on every way out: close(), the destructor, exit(), and fatal signals.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/interrupt.h"

namespace {

// The PC character set in Unicode.
const wchar_t pc_charset[257] =
    L" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    L" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    L"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    L"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    L"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(sizeof pc_charset / sizeof pc_charset[0] == 257);

// Keys ncurses does not name, defined by their escape sequences where the
// terminal description lacks them.
constexpr int first_own_key = KEY_MAX + 1;
struct own_key {
  const char* capability;  // extended terminfo name, or null
  const char* sequences[3];
  int value;
};
const own_key own_keys[] = {
    {"kLFT5", {"\033[1;5D", "\033Od", "\033[5D"}, key_ctrl_left},
    {"kRIT5", {"\033[1;5C", "\033Oc", "\033[5C"}, key_ctrl_right},
    {"kHOM5", {"\033[1;5H", "\033[7^", "\033[1;5~"}, key_ctrl_home},
    {"kEND5", {"\033[1;5F", "\033[8^", "\033[4;5~"}, key_ctrl_end},
    {"kPRV5", {"\033[5;5~", "\033[5^", nullptr}, key_ctrl_page_up},
    {"kNXT5", {"\033[6;5~", "\033[6^", nullptr}, key_ctrl_page_down},
};

// What the fatal-signal handler needs, prepared beforehand: it may only make
// async-signal-safe calls.
struct termios saved_termios;
bool have_saved_termios = false;
char leave_sequence[128];
size_t leave_length = 0;
volatile std::sig_atomic_t terminal_active = 0;
const int fatal_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_fatal[std::size(fatal_signals)];

extern "C" void on_fatal_signal(int sig) {
  if (terminal_active) {
    terminal_active = 0;
    if (leave_length) (void)!write(STDOUT_FILENO, leave_sequence, leave_length);
    if (have_saved_termios) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void add_capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  size_t n = std::strlen(s);
  if (leave_length + n >= sizeof leave_sequence) return;
  std::memcpy(leave_sequence + leave_length, s, n);
  leave_length += n;
}

class terminal_console;
terminal_console* active = nullptr;
void close_active_at_exit();

class terminal_console : public console {
 public:
  bool open(std::string& why) {
    have_saved_termios = tcgetattr(STDIN_FILENO, &saved_termios) == 0;
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // Our handlers go in first: ncurses then leaves these signals alone.
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(fatal_signals); ++i) sigaction(fatal_signals[i], &action, &previous_fatal[i]);

    screen_ = newterm(nullptr, stdout, stdin);
    // A terminal that cannot move its cursor (such as "dumb") would show the
    // frame as one garbled line.
    char* move_cursor = screen_ ? tigetstr("cup") : nullptr;
    if (!screen_ || move_cursor == nullptr || move_cursor == reinterpret_cast<char*>(-1)) {
      if (screen_) {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
      }
      const char* term = std::getenv("TERM");
      why = std::string("cannot use the terminal type \"") + (term ? term : "") + "\"; run with /B for line mode";
      restore_signals();
      return false;
    }
    if (LINES < screen_rows || COLS < screen_cols) {
      int rows = LINES, cols = COLS;
      endwin();
      delscreen(screen_);
      screen_ = nullptr;
      restore_signals();
      why = "the terminal has " + std::to_string(cols) + " columns and " + std::to_string(rows) +
            " rows; QUORBIAN needs at least 80 columns and 25 rows. Enlarge it, or run with /B for line mode";
      return false;
    }
    leave_length = 0;
    add_capability("sgr0");
    add_capability("cnorm");
    add_capability("rmcup");
    terminal_active = 1;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(25);
    wtimeout(stdscr, key_poll_ms);
    for (const own_key& k : own_keys) {
      int code = first_own_key + int(&k - own_keys);
      char* s = tigetstr(k.capability);
      if (s && s != reinterpret_cast<char*>(-1) && key_defined(s) > 0) {
        own_codes_[&k - own_keys] = key_defined(s);
        continue;
      }
      own_codes_[&k - own_keys] = code;
      for (const char* seq : k.sequences)
        if (seq && key_defined(seq) == 0) define_key(seq, code);
    }
    active = this;
    static bool registered = false;
    if (!registered) {
      std::atexit(close_active_at_exit);
      registered = true;
    }
    invalidate();
    return true;
  }

  ~terminal_console() override { close(); }

  void close() override {
    if (!screen_) return;
    terminal_active = 0;
    if (!suspended_) endwin();
    delscreen(screen_);
    screen_ = nullptr;
    restore_signals();
    if (active == this) active = nullptr;
  }

  void refresh() override {
    dirty_ = true;
    show_pending();
  }

  void flush() override {
    if (dirty_) paint();
  }

  void show_pending() override {
    if (dirty_ && std::chrono::steady_clock::now() - last_paint_ >= std::chrono::milliseconds(30)) paint();
  }

  int read_key() override {
    paint();
    for (;;) {
      if (interrupt_waiting()) return key_interrupted;
      wint_t ch = 0;
      int r = wget_wch(stdscr, &ch);
      if (r == ERR) {
        if (input_gone()) return key_end_of_input;
        if (dirty_) paint();
        continue;
      }
      if (r == OK && ch == 27 && swallow_sequence()) {
        ::beep();
        continue;
      }
      int key = r == KEY_CODE_YES ? function_key(int(ch)) : char_key(ch);
      if (key == resized) {
        invalidate();
        paint();
        continue;
      }
      if (key >= 0) return key;
      ::beep();   // a key QUORBIAN has no use for
    }
  }

  bool wait_for_key() override {
    paint();
    for (;;) {
      if (interrupt_waiting()) return true;
      wint_t ch = 0;
      int r = wget_wch(stdscr, &ch);
      if (r == ERR) {
        if (input_gone()) return false;
        continue;
      }
      if (r == KEY_CODE_YES && int(ch) == KEY_RESIZE) {
        invalidate();
        paint();
        continue;
      }
      if (r == KEY_CODE_YES) ungetch(int(ch));
      else unget_wch(wchar_t(ch));
      return true;
    }
  }

  void flush_keys() override { flushinp(); }
  void beep() override { ::beep(); }

  void suspend() override {
    if (suspended_ || !screen_) return;
    paint();
    endwin();
    suspended_ = true;
  }

  void resume() override {
    if (!suspended_) return;
    suspended_ = false;
    ::refresh();
    invalidate();
    paint();
  }

  int read_key_suspended() override {
    std::fflush(stdout);
    struct termios before, raw;
    bool set = tcgetattr(STDIN_FILENO, &before) == 0;
    if (set) {
      raw = before;
      raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    unsigned char c = 0;
    ssize_t n;
    do n = ::read(STDIN_FILENO, &c, 1);
    while (n < 0 && errno == EINTR);
    if (n == 1 && set) {
      // The rest of a key that sends several bytes (an arrow, a function key,
      // a UTF-8 character) belongs to this key, not to the next command line.
      unsigned char rest[64];
      struct pollfd p {STDIN_FILENO, POLLIN, 0};
      while (poll(&p, 1, 30) > 0 && (p.revents & POLLIN) && ::read(STDIN_FILENO, rest, sizeof rest) > 0) {
      }
    }
    if (set) tcsetattr(STDIN_FILENO, TCSANOW, &before);
    return n == 1 ? key_of_char(c) : key_end_of_input;
  }

 private:
  static constexpr int resized = -100;
  static constexpr int key_poll_ms = 100;      // how often a wait for a key looks at Ctrl-C and the input
  static constexpr int sequence_gap_ms = 20;   // the longest pause inside one key's bytes
  static constexpr int longest_sequence = 32;

  void restore_signals() {
    for (size_t i = 0; i < std::size(fatal_signals); ++i) sigaction(fatal_signals[i], &previous_fatal[i], nullptr);
  }

  // After an Escape that ncurses could not match to a key: when the bytes of
  // a sequence follow at once (CSI "ESC [" parameters and a final byte, SS3
  // "ESC O" and one byte, or ESC before a key ncurses knows, as some
  // terminals send Alt+key), reads the rest of it and returns true, so that
  // an unknown key is never taken for Escape and a few characters. A lone
  // Escape, or one followed by a character, stays Escape.
  bool swallow_sequence() {
    wint_t next = 0;
    int r = read_within(sequence_gap_ms, next);
    if (r == ERR) return false;
    if (r == KEY_CODE_YES) {
      if (int(next) != KEY_RESIZE) return true;
      ungetch(int(next));
      return false;
    }
    if (next == 'O') {
      read_within(sequence_gap_ms, next);
      return true;
    }
    if (next != '[') {
      unget_wch(wchar_t(next));
      return false;
    }
    for (int i = 0; i < longest_sequence; ++i) {
      if (read_within(sequence_gap_ms, next) != OK || (next >= 0x40 && next <= 0x7E)) return true;  // the final byte
      if (next < 0x20 || next > 0x3F) {   // not a parameter or intermediate byte: not the sequence's
        unget_wch(wchar_t(next));
        return true;
      }
    }
    return true;
  }

  static int read_within(int milliseconds, wint_t& ch) {
    wtimeout(stdscr, milliseconds);
    int r = wget_wch(stdscr, &ch);
    wtimeout(stdscr, key_poll_ms);
    return r;
  }

  static bool input_gone() {
    struct pollfd p {STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN);
  }

  void invalidate() {
    for (auto& row : shown_)
      for (cell& c : row) c.ch = 0, c.attr = 0xFF;
    clearok(curscr, TRUE);
    dirty_ = true;
  }

  void put_cell(int r, int c, const cell& cl) {
    attr_t attr = A_NORMAL;
    if ((cl.attr >> 4) & 7) attr |= A_REVERSE;
    if (cl.attr & 0x08) attr |= A_BOLD;
    if (!utf8_) {
      const cchar_t* line = nullptr;
      switch (cl.ch) {
        case 0xC9: line = WACS_D_ULCORNER; break;
        case 0xBB: line = WACS_D_URCORNER; break;
        case 0xC8: line = WACS_D_LLCORNER; break;
        case 0xBC: line = WACS_D_LRCORNER; break;
        case 0xCD: line = WACS_D_HLINE; break;
        case 0xBA: line = WACS_D_VLINE; break;
        case 0xCC: line = WACS_D_LTEE; break;
        case 0xB9: line = WACS_D_RTEE; break;
      }
      if (line) {
        attron(attr);
        mvadd_wch(r, c, line);
        attroff(attr);
        return;
      }
    }
    wchar_t text[2] = {pc_charset[cl.ch], 0};
    if (!utf8_ && (cl.ch < 0x20 || cl.ch > 0x7E)) text[0] = cl.ch == 0 ? L' ' : L'?';
    cchar_t cc;
    setcchar(&cc, text, attr, 0, nullptr);
    mvadd_wch(r, c, &cc);
  }

  void paint() {
    if (!screen_ || suspended_) return;
    last_paint_ = std::chrono::steady_clock::now();
    dirty_ = false;
    if (LINES < screen_rows || COLS < screen_cols) {
      erase();
      mvprintw(0, 0, "QUORBIAN needs at least 80 columns and 25 rows;");
      mvprintw(1, 0, "this terminal has %d columns and %d rows. Please enlarge it.", COLS, LINES);
      curs_set(0);
      wrefresh(stdscr);
      for (auto& row : shown_)
        for (cell& c : row) c.ch = 0, c.attr = 0xFF;
      return;
    }
    for (int r = 0; r < screen_rows; ++r)
      for (int c = 0; c < screen_cols; ++c) {
        const cell& cl = screen.at(r, c);
        if (cl == shown_[r][c]) continue;
        put_cell(r, c, cl);
        shown_[r][c] = cl;
      }
    curs_set(screen.shape == cursor_shape::hidden ? 0 : screen.shape == cursor_shape::block ? 2 : 1);
    move(screen.cursor_row, screen.cursor_col);
    wrefresh(stdscr);
  }

  int function_key(int code) {
    switch (code) {
      case KEY_RESIZE: return resized;
      case KEY_UP: return key_up;
      case KEY_DOWN: return key_down;
      case KEY_LEFT: return key_left;
      case KEY_RIGHT: return key_right;
      case KEY_HOME: return key_home;
      case KEY_END: return key_end;
      case KEY_PPAGE: return key_page_up;
      case KEY_NPAGE: return key_page_down;
      case KEY_IC: return key_insert;
      case KEY_DC: return key_delete;
      case KEY_BACKSPACE: return key_backspace;
      case KEY_ENTER: return key_enter;
      case KEY_BTAB: return key_back_tab;
    }
    if (code >= KEY_F(1) && code <= KEY_F(10)) return key_f1 + ((code - KEY_F(1)) << 8);
    for (size_t i = 0; i < std::size(own_keys); ++i)
      if (code == own_codes_[i]) return own_keys[i].value;
    return -1;   // a key QUORBIAN has no use for
  }

  // A character as its key value. Ctrl+letters come as they are: the
  // command line's editor and the data editor each give them their meaning.
  static int char_key(wint_t ch) {
    if (ch < 256 && ch != 0xA0 && (ch < 0x80 || ch == 0x7F)) return key_of_char(uint8_t(ch));
    for (int i = 0x80; i < 256; ++i)
      if (pc_charset[i] == wchar_t(ch)) return i;
    return -1;
  }

  SCREEN* screen_ = nullptr;
  bool utf8_ = false;
  bool suspended_ = false;
  bool dirty_ = false;
  std::chrono::steady_clock::time_point last_paint_{};
  cell shown_[screen_rows][screen_cols];
  int own_codes_[std::size(own_keys)] = {};
};

void close_active_at_exit() {
  if (active) active->close();
}

}  // namespace

std::unique_ptr<console> open_terminal_console(std::string& why) {
  auto con = std::make_unique<terminal_console>();
  if (!con->open(why)) return nullptr;
  return con;
}
