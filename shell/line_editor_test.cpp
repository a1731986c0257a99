/*
 * Drives line_editor against a console whose key queue, beep count and cell screen the tests fill
 * and read. The fixture queues keys plus Enter and edits row 5 from column 10, while other tests
 * apply one key at a time in single-key mode. The expected numbers follow the editor's arithmetic
 * for scroll steps, window jumps, word stops and mark shifts.
 */
#include "shell/line_editor.h"

#include <gtest/gtest.h>

#include "console/test_console.h"

namespace {

struct editor_fixture : ::testing::Test {
  test_console con;
  // Runs an edit of `text` on row 5 from column 10, feeding `keys` then Enter.
  int run(line_editor& ed, std::string& text, int cursor, std::initializer_list<int> keys, bool enter = true) {
    for (int k : keys) con.keys.push_back(k);
    if (enter) con.keys.push_back(key_enter);
    return ed.edit(5, 10, text, true, cursor, 0, -1, -1, 0);
  }
  std::string shown(const line_editor& ed) const { return con.screen.text(5, 10, ed.visible_width); }
};

}  // namespace

TEST_F(editor_fixture, TypingPastTheWindowScrollsByTheStep) {
  line_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight, 40);
  // Width 20 gives clamp(19, 1, 10) = 10.
  EXPECT_EQ(10, ed.scroll_step);
  std::string text;
  std::string typed = "abcdefghijklmnopqrstuvwxyz0123";
  con.type(typed);
  con.keys.push_back(key_enter);
  // Typing 30 characters moves the window at cursor 20 and again at cursor 30, so indices 20 to 39
  // are shown: the last ten characters, then ten blanks.
  EXPECT_EQ(edit_enter, ed.edit(5, 10, text, true, 0, 0, -1, -1, 0));
  EXPECT_EQ(typed, text);
  EXPECT_EQ(20, ed.scroll_offset);   // two jumps of 10
  EXPECT_EQ("uvwxyz0123          ", shown(ed));
  EXPECT_EQ(30, ed.exit_position);

  // Home resets the offset, and the Enter that run adds rings no bell.
  run(ed, text, 30, {key_home});
  EXPECT_EQ(0, ed.scroll_offset);
  EXPECT_EQ("abcdefghijklmnopqrst", shown(ed));
  EXPECT_EQ(0, con.beeps);
}

TEST_F(editor_fixture, ScrollStepFollowsTheWidth) {
  line_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight);
  EXPECT_EQ(19, ed.max_length);
  // Widths 1 and 0 give clamp(0) and clamp(-1), both raised to 1.
  struct { int width, step; } cases[] = {{77, 10}, {11, 10}, {10, 9}, {2, 1}, {1, 1}, {0, 1}};
  for (auto& c : cases) {
    ed.set_width(c.width);
    EXPECT_EQ(c.step, ed.scroll_step) << c.width;
  }
}

TEST_F(editor_fixture, MovesPastEitherEndOnlyRingTheBell) {
  line_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight);
  std::string text = "abc";
  // Backspace and Left at position 0 each beep.
  run(ed, text, 0, {key_backspace, key_left});
  EXPECT_EQ(2, con.beeps);
  // At the end Right beeps but Delete is silent, so only one beep is added.
  run(ed, text, 3, {key_right, key_delete});
  EXPECT_EQ(3, con.beeps);
  EXPECT_EQ("abc", text);
  // In single-key mode the moves stay silent.
  EXPECT_EQ(edit_key_applied, ed.edit(5, 10, text, true, 0, key_left, -1, -1, 0));
  EXPECT_EQ(3, con.beeps);
}

TEST_F(editor_fixture, FullTextRefusesCharactersInBothModes) {
  line_editor ed(con, 20, false, nullptr, attr_normal, attr_highlight, 3);
  std::string text = "abc";
  run(ed, text, 3, {'d'});
  EXPECT_EQ("abc", text);
  EXPECT_EQ(1, con.beeps);
  run(ed, text, 1, {'X'});            // overwrite in the middle still works
  EXPECT_EQ("aXc", text);
  // Insert turns insert mode on, so Y would lengthen a full text and is refused.
  run(ed, text, 1, {key_insert, 'Y'});
  EXPECT_EQ("aXc", text);
  EXPECT_EQ(2, con.beeps);
  // Insert mode carries over from the previous run because it is a field of the editor.
  run(ed, text, 0, {0x1E01 /* Ctrl+A: refused */});
  EXPECT_EQ(3, con.beeps);
}

TEST_F(editor_fixture, EscapeRestoresTheText) {
  line_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight, 40);
  std::string text = "keep me";
  con.type("xyz");
  // Escape undoes both the typing and the Ctrl+End that cleared everything after Home.
  con.keys.insert(con.keys.end(), {key_home, key_ctrl_end, key_escape});
  EXPECT_EQ(edit_escape, ed.edit(5, 10, text, true, 7, 0, -1, -1, 0));
  EXPECT_EQ("keep me", text);
  EXPECT_EQ("keep me             ", shown(ed));
}

TEST_F(editor_fixture, WordMoves) {
  line_editor ed(con, 30, true, nullptr, attr_normal, attr_highlight);
  std::string text = "abc def  ghi";
  // From 4 the blank before "def" is skipped and "abc" has no blank before it, so the cursor lands
  // on 0; from 9 there is no later word, so it lands on the length, 12.
  struct { int from; int key; int want; } cases[] = {
      {5, key_ctrl_left, 4}, {4, key_ctrl_left, 0}, {0, key_ctrl_left, 0},
      {0, key_ctrl_right, 4}, {4, key_ctrl_right, 9}, {9, key_ctrl_right, 12}, {12, key_ctrl_right, 12},
  };
  for (auto& c : cases) {
    EXPECT_EQ(edit_key_applied, ed.edit(5, 10, text, false, c.from, c.key, -1, -1, 0));
    EXPECT_EQ(c.want, ed.exit_position) << c.from << " " << std::hex << c.key;
  }
}

TEST_F(editor_fixture, WordMovesScrollTheWindow) {
  line_editor ed(con, 8, true, nullptr, attr_normal, attr_highlight, 40);
  EXPECT_EQ(7, ed.scroll_step);
  std::string text = "one two three four five";
  ed.edit(5, 10, text, false, 0, key_end, -1, -1, 0);
  EXPECT_EQ(21, ed.scroll_offset);    // 0, 7, 14, 21: the end (23) is visible
  // Offsets are passed back because each edit takes its offset from the argument. From 23 the word
  // "five" starts at 19, left of 21, so the window drops one step to 14.
  ed.edit(5, 10, text, false, 23, key_ctrl_left, -1, -1, 21);
  EXPECT_EQ(19, ed.exit_position);
  EXPECT_EQ(14, ed.scroll_offset);
  ed.edit(5, 10, text, false, 19, key_ctrl_left, -1, -1, 14);
  // "four" starts at 14, which is already visible, so the offset stays.
  EXPECT_EQ(14, ed.exit_position);
  EXPECT_EQ(14, ed.scroll_offset);
  ed.edit(5, 10, text, false, 14, key_ctrl_left, -1, -1, 14);
  // "three" starts at 8, below 14, so one step back to 7 shows it.
  EXPECT_EQ(8, ed.exit_position);
  EXPECT_EQ(7, ed.scroll_offset);
}

TEST_F(editor_fixture, DeletionsToEitherEndMoveTheMarks) {
  line_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight);
  std::string text = "abcdefgh";
  // Ctrl+Home at 4 removes four characters, so mark 6 becomes 2.
  EXPECT_EQ(edit_key_applied, ed.edit(5, 10, text, true, 4, key_ctrl_home, 2, 6, 0));
  EXPECT_EQ("efgh", text);
  EXPECT_EQ(0, ed.exit_position);
  EXPECT_EQ(0, ed.mark_start);   // inside the deleted part
  EXPECT_EQ(2, ed.mark_end);

  text = "abcdefgh";
  // Ctrl+End at 3 clamps mark 6 to the new end, and mark 1 stays.
  ed.edit(5, 10, text, true, 3, key_ctrl_end, 1, 6, 0);
  EXPECT_EQ("abc", text);
  EXPECT_EQ(1, ed.mark_start);
  EXPECT_EQ(3, ed.mark_end);
}

TEST_F(editor_fixture, MarksFollowInsertAndDeleteAndAreHighlighted) {
  line_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight);
  std::string text = "abcdef";
  // Both marks lie after cursor 1, so each moves right by one.
  ed.edit(5, 10, text, true, 1, 'X', 2, 4, 0);        // insert before the marks
  EXPECT_EQ("aXbcdef", text);
  EXPECT_EQ(3, ed.mark_start);
  EXPECT_EQ(5, ed.mark_end);
  // "cd" is highlighted, the rest is not.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(i >= 3 && i < 5 ? attr_highlight : attr_normal, con.screen.at(5, 10 + i).attr) << i;

  ed.edit(5, 10, text, true, 3, key_backspace, 3, 5, 0);   // at or after the old cursor: left
  EXPECT_EQ("aXcdef", text);
  EXPECT_EQ(2, ed.mark_start);
  EXPECT_EQ(4, ed.mark_end);
  ed.edit(5, 10, text, true, 2, key_delete, 2, 4, 0);      // only marks after the cursor move
  EXPECT_EQ("aXdef", text);
  EXPECT_EQ(2, ed.mark_start);
  EXPECT_EQ(3, ed.mark_end);
}

TEST_F(editor_fixture, InsertTogglesModeAndCursorShape) {
  line_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight);
  std::string text = "abc";
  ed.edit(5, 10, text, true, 0, 'x', -1, -1, 0);
  EXPECT_EQ(cursor_shape::block, con.screen.shape);
  ed.edit(5, 10, text, true, 0, key_insert, -1, -1, 0);
  EXPECT_FALSE(ed.insert_mode);
  EXPECT_EQ(cursor_shape::line, con.screen.shape);
  ed.edit(5, 10, text, true, 0, 'y', -1, -1, 0);
  EXPECT_EQ("yabc", text);   // "x" was inserted, then overwritten
}

TEST_F(editor_fixture, UpDownAndTheEndOfInputEndTheEdit) {
  line_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight);
  std::string text = "abc";
  con.keys = {'d', key_up};
  EXPECT_EQ(edit_up, ed.edit(5, 10, text, true, 3, 0, -1, -1, 0));
  EXPECT_EQ("abcd", text);
  con.keys = {key_down};
  EXPECT_EQ(edit_down, ed.edit(5, 10, text, true, 3, 0, -1, -1, 0));
  con.keys = {};
  // With no keys queued, the read ends the edit.
  EXPECT_EQ(edit_input_ended, ed.edit(5, 10, text, true, 3, 0, -1, -1, 0));
  con.keys = {key_interrupted};
  EXPECT_EQ(edit_interrupted, ed.edit(5, 10, text, true, 2, 0, -1, -1, 0));
  EXPECT_EQ(2, ed.exit_position);
}

TEST_F(editor_fixture, HelpKeyAndControlCharactersShown) {
  static int help_calls = 0;
  // A lambda with no captures converts to the help_routine pointer; the editor passes 0, so one F1
  // adds 1.
  line_editor ed(con, 20, true, [](int arg) { help_calls += 1 + arg; }, attr_normal, attr_highlight);
  std::string text = "a\tb\fc\vd";
  ed.edit(5, 10, text, true, 0, key_f1, -1, -1, 0);
  EXPECT_EQ(1, help_calls);
  // Tab, form feed and vertical tab are drawn as codes 2, 1 and 3.
  EXPECT_EQ(std::string("a\x02" "b\x01" "c\x03" "d"), con.screen.text(5, 10, 7));
  line_editor plain(con, 20, true, nullptr, attr_normal, attr_highlight);
  // The refusal beeps even in single-key mode, since refusals do not go through the silent bell.
  plain.edit(5, 10, text, true, 0, key_f1, -1, -1, 0);
  EXPECT_EQ(1, con.beeps);      // without a help routine F1 is refused like any key
}

namespace {
// A variant editor: maps lower case to upper case and accepts only digits and
// upper-case letters.
struct upper_editor : line_editor {
  using line_editor::line_editor;
  // Tests the low byte and subtracts 32 from the whole key, mapping a to z onto A to Z.
  int translate(int key) override { return (key & 0xFF) >= 'a' && (key & 0xFF) <= 'z' ? key - 32 : key; }
  bool accept(int ch) override { return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'); }
};
}  // namespace

TEST_F(editor_fixture, ReplaceableOperations) {
  upper_editor ed(con, 20, true, nullptr, attr_normal, attr_highlight);
  std::string text;
  // A and B come through translated, the hyphen is refused with the one beep, 1 is kept, and the
  // newline ends the edit.
  con.type("ab-1\n");
  EXPECT_EQ(edit_enter, ed.edit(5, 10, text, false, 0, 0, -1, -1, 0));
  EXPECT_EQ("AB1", text);
  EXPECT_EQ(1, con.beeps);
}
