#include "plot/keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A keystroke script in a temporary file, removed afterwards.
struct script_file {
  std::string path = testing::TempDir() + "plot_keyboard_test.keys";
  explicit script_file(const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  ~script_file() { std::remove(path.c_str()); }
};

// The keyboard: the characters of a string, then the end of its input.
void keyboard_gives(keyboard_state& k, std::string typed) {
  k.source = [typed, i = size_t{0}]() mutable { return i < typed.size() ? static_cast<unsigned char>(typed[i++]) : -1; };
}

std::vector<int> keys(keyboard_state& k, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(next_key(k));
  return v;
}

}  // namespace

TEST(Keyboard, ScriptLinesThenTheKeyboard) {
  struct {
    const char* script;
    std::vector<int> want;  // the keyboard gives "k" after the script
  } cases[] = {
      {"R3_Q\n", {'R', '3', 13, 'Q', 13, 'k', 27}},
      {"^a\r\nb\n", {27, 'a', 13, 'b', 13, 'k'}},
      {"x", {'x', 'k'}},
      {"", {'k', 27, 27}},
      {"\n\nA\n", {13, 13, 'A', 13, 'k'}},
  };
  for (const auto& c : cases) {
    script_file f(c.script);
    keyboard_state k;
    keyboard_gives(k, "k");
    ASSERT_TRUE(open_script(k, f.path.c_str()));
    EXPECT_EQ(c.want, keys(k, static_cast<int>(c.want.size()))) << c.script;
    EXPECT_EQ(nullptr, k.script) << c.script;
  }
  keyboard_state k;
  EXPECT_FALSE(open_script(k, "no/such/dir/keys"));
}

TEST(Keyboard, TheLineEditorTakesWholeLines) {
  // An answer line is used up whole, its CR too: "F2", "graph2.me", "Q"
  // goes on with Q, not with the rest of the name.
  struct {
    const char* text;
    int then;
  } cases[] = {{"F2\ngraph2.me\nQ\n", 'Q'}, {"F2\r\ngraph2.me\r\nQ\r\n", 'Q'}, {"F2\ngraph2.me\r", 27}};
  for (const auto& [text, then] : cases) {
    script_file f(text);
    keyboard_state k;
    keyboard_gives(k, "");
    ASSERT_TRUE(open_script(k, f.path.c_str()));
    EXPECT_EQ((std::vector<int>{'F', '2'}), keys(k, 2));
    std::string line;
    ASSERT_TRUE(script_read_line(k, line));
    EXPECT_EQ("graph2.me", line);
    EXPECT_EQ(then, next_key(k)) << text;
  }
  script_file f("A\n");
  keyboard_state k;
  ASSERT_TRUE(open_script(k, f.path.c_str()));
  std::string line;
  EXPECT_TRUE(script_read_line(k, line));
  EXPECT_FALSE(script_read_line(k, line));
  EXPECT_EQ(nullptr, k.script);
}

TEST(Keyboard, KeysAndTheEndOfInput) {
  keyboard_state k;
  int asked = 0;
  std::string typed = "a\n\r\x7f";
  k.source = [&]() { return asked < static_cast<int>(typed.size()) ? static_cast<unsigned char>(typed[asked++]) : (++asked, -1); };
  EXPECT_EQ((std::vector<int>{'a', 13, 13, 8, 27, 27, 27}), keys(k, 7));
  EXPECT_TRUE(k.ended);
  EXPECT_EQ(5, asked);  // once ended, the keyboard is not asked again
  EXPECT_EQ(key_none, try_next_key(k));
  EXPECT_FALSE(keys_can_answer(k));
}

TEST(Keyboard, WhenNoKeyCanComeTheProgramIsTold) {
  struct {
    std::function<int()> source;
    key_end want;
  } cases[] = {
      {[] { return key_none; }, KEYS_ENDED},
      {[] { return key_closed; }, WINDOW_CLOSED},
  };
  for (auto& c : cases) {
    script_file f("ab\n");
    keyboard_state k;
    k.source = c.source;
    std::vector<key_end> told;
    k.on_end = [&](key_end why) { told.push_back(why); };
    ASSERT_TRUE(open_script(k, f.path.c_str()));
    EXPECT_TRUE(keys_can_answer(k));
    EXPECT_EQ((std::vector<int>{'a', 'b', 13}), keys(k, 3));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(27, next_key(k));  // the handler returned: Esc
    EXPECT_EQ(std::vector<key_end>{c.want}, told);
  }
}
