// QUORPLOT in a pseudo-terminal whose answers to the graphics queries the
// test plays: the form chosen from them, the picture it then writes decoded
// back to the framebuffer's pixels, terminals that answer nothing or cannot
// place their cursor, and every way out giving the terminal back.
// QUORPLOT_PATH is the program built beside this test.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gfx/test_terminal_images.h"
#include "tests/support/file_text.h"

namespace {

namespace fs = std::filesystem;

const char* const graph =
    "PARMS:S\nTITLE:Weight by age\nTITLEG:\nTITLEG:Age\nTITLEG:Weight\n"
    "20,61\n25,70\n35,80\n41,77\nDATATYPE:XY1,2\nYONX:ON\n";

// QUORPLOT on a pseudo-terminal of 100 x 40 cells of 10 x 20 pixels.
struct pty_run {
  fs::path dir;
  int master = -1;
  pid_t pid = -1;
  std::string seen;  // everything the program wrote

  explicit pty_run(const char* term, const char* display = nullptr) {
    std::string pattern = testing::TempDir() + "terminal_display.XXXXXX";
    dir = mkdtemp(pattern.data());
    std::ofstream(dir / "GRAPH.ME") << graph;
    winsize ws{40, 100, 1000, 800};
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_VIDEODRIVER", "no-desktop-here", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      if (term) setenv("TERM", term, 1);
      else unsetenv("TERM");
      if (display) setenv("FG_DISPLAY", display, 1);
      else unsetenv("FG_DISPLAY");
      execl(QUORPLOT_PATH, "quorplot", "GRAPH.ME", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~pty_run() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    fs::remove_all(dir);
  }

  // Reads until `text` has been written after `from` (true), or 10 s pass.
  bool wait_for(const std::string& text, size_t from = 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[65536];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return seen.find(text, from) != std::string::npos;
      seen.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  void type(const std::string& bytes) { ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(master, bytes.data(), bytes.size())); }
  // Waits for the program to end (reading what it writes); its wait status.
  int ended() {
    wait_for("\x01never\x02");  // drains until the program closes the terminal
    int status = -1;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(100000);
    pid = -1;
    return status;
  }
  // The terminal's settings as the program left them.
  termios settings() const {
    termios t{};
    tcgetattr(master, &t);
    return t;
  }
};

const std::string query_end = "\033[c";
const std::string leave = "\033[?1049l";

// The 640 x 480 framebuffer of the terminal display, as bitmap mode saves
// it (an MSP file: rows from the top, a set bit is paper).
decoded_image framebuffer_of_graph() {
  decoded_image im;
  const fs::path dir = fs::path(testing::TempDir()) / "terminal_display_msp";
  fs::create_directories(dir);
  std::ofstream(dir / "GRAPH.ME") << graph;
  const std::string command = "cd '" + dir.string() + "' && FG_DISPLAY=TEXT '" QUORPLOT_PATH "' GRAPH.ME OUT.MSP";
  if (std::system(command.c_str()) != 0) return im;
  const std::string msp = file_text(dir / "OUT.MSP");
  fs::remove_all(dir);
  if (msp.size() != 32 + 480 * 80) return im;
  im.width = 640;
  im.height = 480;
  im.ink.resize(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      im.ink[static_cast<size_t>(y) * 640 + x] = !(static_cast<unsigned char>(msp[32 + y * 80 + x / 8]) & (0x80 >> (x % 8)));
  return im;
}

int differing(const decoded_image& shown, const decoded_image& want) {
  if (shown.width < want.width || shown.height < want.height) return -1;
  int n = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) n += shown.at(x, y) != want.at(x, y);
  return n;
}

}  // namespace

TEST(TerminalDisplay, GraphicsTheTerminalSaysItHasShowTheFramebuffer) {
  const decoded_image want = framebuffer_of_graph();
  ASSERT_EQ(640, want.width);
  struct {
    const char* answer;
    const char* image_start;
    const char* image_end;
    bool sixel;
  } cases[] = {
      {"\033[6;20;10t\033[?62;4;9;22c", "\033P", "\033\\", true},
      {"\033_Gi=31;OK\033\\\033[?62;9;22c", "\033_Ga=T", "\033_Gm=0", false},
  };
  for (const auto& c : cases) {
    pty_run r("xterm-256color");
    ASSERT_TRUE(r.wait_for(query_end)) << r.seen;
    const size_t asked = r.seen.size();
    r.type(c.answer);
    ASSERT_TRUE(r.wait_for(c.image_start, asked));
    ASSERT_TRUE(r.wait_for(c.image_end, r.seen.find(c.image_start, asked)));
    // M hides the menu: the picture is then the graph alone.
    const size_t menu_hidden = r.seen.size();
    r.type("M");
    ASSERT_TRUE(r.wait_for(c.image_start, menu_hidden));
    const size_t image = r.seen.find(c.image_start, menu_hidden);
    ASSERT_TRUE(r.wait_for(c.image_end, image));
    const std::string bytes = r.seen.substr(image);
    const decoded_image shown = c.sixel ? decode_sixel(bytes) : decode_kitty(bytes);
    EXPECT_EQ(0, differing(shown, want)) << (c.sixel ? "sixel" : "kitty");
    r.type("Q");
    const int status = r.ended();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(std::string::npos, r.seen.find(leave, menu_hidden));
  }
}

TEST(TerminalDisplay, ATerminalThatAnswersNothingGetsSymbols) {
  pty_run r("xterm-256color");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(r.wait_for(query_end));
  ASSERT_TRUE(r.wait_for("Vertical bar chart")) << r.seen;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_NE(std::string::npos, r.seen.find("\xe2\xa3")) << "braille";  // U+28C0 and on
  // The answers arrive after all: swallowed, not read as Escape and keys.
  const size_t before = r.seen.size();
  r.type("\033[?62;4c\033[6;20;10t");
  r.type("R");
  ASSERT_TRUE(r.wait_for("Toggle Y on X", before));
  r.type("\r");
  r.type("Q");
  const int status = r.ended();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(TerminalDisplay, WithoutCursorControlOrATerminalAClearMessage) {
  {
    pty_run r("dumb");
    ASSERT_TRUE(r.wait_for("cannot place its cursor"));
    r.type("x");  // the key the fatal message waits for
    const int status = r.ended();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(std::string::npos, r.seen.find("\033")) << "nothing is sent to a terminal that cannot take it";
    EXPECT_NE(std::string::npos, r.seen.find("(in the terminal: TERM=dumb cannot place its cursor)"));
  }
  {
    pty_run r("dumb", "TEXT");
    ASSERT_TRUE(r.wait_for("cannot place its cursor"));
    r.type("x");
    EXPECT_TRUE(WIFEXITED(r.ended()));
    EXPECT_NE(std::string::npos, r.seen.find("(TERM=dumb cannot place its cursor)")) << r.seen;
  }
}

TEST(TerminalDisplay, EveryWayOutGivesTheTerminalBack) {
  struct {
    const char* how;
    int signal;    // sent to the program, or 0 to type `keys`
    const char* keys;
    int exit_code;  // or -signal for a death by that signal
  } cases[] = {
      {"Quit", 0, "Q", 0},
      {"Ctrl-C", 0, "\x03", -SIGINT},
      {"SIGTERM", SIGTERM, "", -SIGTERM},
      {"SIGHUP", SIGHUP, "", -SIGHUP},
  };
  for (const auto& c : cases) {
    pty_run r("xterm-256color", "TEXT");
    ASSERT_TRUE(r.wait_for("Vertical bar chart")) << c.how;
    const size_t shown = r.seen.size();
    if (c.signal) kill(r.pid, c.signal);
    else r.type(c.keys);
    const int status = r.ended();
    if (c.exit_code >= 0) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit_code) << c.how;
    else EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == -c.exit_code) << c.how << " " << status;
    EXPECT_NE(std::string::npos, r.seen.find("\033[?25h\033[?1049l", shown)) << c.how << ": cursor and screen";
    const termios t = r.settings();
    EXPECT_TRUE((t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG)) << c.how << ": normal mode";
  }
}
