/*
 * Checks the screen model's clipping and scrolling, the key values that key_of_char gives
 * characters, and how the line-mode console splits piped standard input into lines, cuts long ones
 * and turns one line into a key.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"

TEST(Screen, ScrollMovesOnlyTheArea) {
  screen_model s;
  for (int r = 0; r < 5; ++r) s.put_text(r, 0, std::string(10, char('a' + r)));
  // Rows 1 to 3, columns 2 to 5: row 2's "cccc" moves to row 1, row 3's "dddd" to row 2, and row
  // 3's span is blanked in attr_highlight, while columns outside the area keep their letters.
  s.scroll_up(1, 2, 3, 5, attr_highlight);
  EXPECT_EQ("aaaaaaaaaa", s.text(0, 0, 10));
  EXPECT_EQ("bbccccbbbb", s.text(1, 0, 10));
  EXPECT_EQ("ccddddcccc", s.text(2, 0, 10));
  EXPECT_EQ("dd    dddd", s.text(3, 0, 10));
  EXPECT_EQ(attr_highlight, s.at(3, 2).attr);
  EXPECT_EQ("eeeeeeeeee", s.text(4, 0, 10));
}

TEST(Screen, WritesOutsideTheScreenAreDropped) {
  screen_model s;
  // Only "abcde" fits in columns 75 to 79; the fill below is clipped to the whole screen, so text
  // from column 74 stops at column 79 with 6 dots.
  s.put_text(24, 75, "abcdefgh");
  s.put(-1, 0, 'x');
  s.put(0, 80, 'x');
  s.fill(-5, -5, 100, 100, '.', attr_normal);
  EXPECT_EQ("......", s.text(24, 74, 10));
}

TEST(Keys, CharactersGetTheirKeyboardValues) {
  // Ctrl-A (1) and Ctrl-C (3) take the scan codes of 'a' (0x1E) and 'c' (0x2E); 0xE9 is on no scan
  // row and comes back as it is.
  struct { uint8_t ch; int key; } cases[] = {
      {'\r', key_enter}, {'\n', key_enter}, {27, key_escape}, {8, key_backspace}, {127, key_backspace},
      {'\t', key_tab}, {'a', 0x1E61}, {'A', 0x1E41}, {'1', 0x0231}, {'!', 0x0221}, {' ', 0x3920},
      {'/', 0x352F}, {1, 0x1E01}, {3, 0x2E03}, {0xE9, 0x00E9},
  };
  for (auto& c : cases) EXPECT_EQ(c.key, key_of_char(c.ch)) << int(c.ch);
  EXPECT_EQ('a', key_char(key_of_char('a')));
}

namespace {
// Puts `input` on standard input for the life of the object.
struct piped_stdin {
  // The real standard input, put back by the destructor.
  int saved = dup(STDIN_FILENO);
  explicit piped_stdin(const std::string& input) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    // A write can block until the console reads, so the writer runs apart from the test; closing
    // its end gives the console its end of input.
    std::thread writer([fd = fds[1], input] {
      size_t done = 0;
      while (done < input.size()) {
        ssize_t n = write(fd, input.data() + done, input.size() - done);
        if (n <= 0) break;
        done += size_t(n);
      }
      close(fd);
    });
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    writer_ = std::move(writer);
  }
  // Joined before standard input is restored, so the pipe's last bytes are written first.
  ~piped_stdin() {
    writer_.join();
    dup2(saved, STDIN_FILENO);
    close(saved);
  }
  std::thread writer_;
};
}  // namespace

TEST(LineConsole, LinesFromStandardInput) {
  std::string junk(100000, 'j');   // no line end for a long stretch
  piped_stdin in("first\r\n" + std::string(300, 'x') + "\n\nk\n" + junk + "\nlast without end");
  auto con = open_line_console();
  ASSERT_TRUE(con->line_mode());
  std::string line;
  bool cut = true;
  // "\r\n" loses its carriage return; the 300 x's keep 240 and report a cut; the blank line is an
  // empty, uncut line.
  struct { const char* want; size_t size; bool cut; } cases[] = {
      {"first", 5, false}, {"xxxx", 240, true}, {"", 0, false},
  };
  for (auto& c : cases) {
    ASSERT_EQ(line_status::ok, con->read_text_line(line, 240, cut));
    EXPECT_EQ(c.size, line.size());
    EXPECT_EQ(0u, line.find(c.want));
    EXPECT_EQ(c.cut, cut);
  }
  // The whole line "k" is used up by one key read.
  EXPECT_EQ('k', key_char(con->read_key()));       // a wait for a key takes one line
  ASSERT_EQ(line_status::ok, con->read_text_line(line, 240, cut));
  // Of the 100000 j's only the first 240 are kept and the rest up to the line end are skipped.
  EXPECT_TRUE(cut);
  EXPECT_EQ(std::string(240, 'j'), line);
  ASSERT_EQ(line_status::ok, con->read_text_line(line, 240, cut));
  EXPECT_EQ("last without end", line);
  EXPECT_EQ(line_status::end_of_input, con->read_text_line(line, 240, cut));
  EXPECT_EQ(key_end_of_input, con->read_key());
}
