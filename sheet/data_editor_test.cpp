#include "sheet/data_editor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "sheet/sheet_commands.h"
#include "sheet/sheet_test_util.h"

namespace {

// A test console that also keeps the status row as it was at every wait for
// a key, so that a message shown there and then replaced can be checked.
struct editor_console : test_console {
  std::vector<std::string> status_rows;
  int read_key() override {
    status_rows.push_back(screen.text(22, 3, 74));
    return test_console::read_key();
  }
  bool saw(const std::string& text) const {
    for (const std::string& row : status_rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
};

struct editor_test : ::testing::Test {
  test_state st;
  editor_console con;

  editor_test() { st.con = &con; }

  // Queues keys: text is typed character by character, numbers are key values.
  void keys(std::initializer_list<std::string_view> typed) {
    for (std::string_view t : typed) con.type(t);
  }
  void key(int value, int times = 1) {
    for (int i = 0; i < times; ++i) con.keys.push_back(value);
  }
  static int ctrl(char letter) { return key_of_char(uint8_t(letter - '@')); }
  int edit() { return edit_command(st, ""); }
  std::string status() const { return con.screen.text(22, 3, 20); }
  std::string row(int r, int from = 2, int count = 75) const { return con.screen.text(r, from, count); }
};

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST_F(editor_test, an_empty_sheet_gets_c1_labelled_new_and_one_zero_row) {
  EXPECT_EQ(edit(), 1);
  ASSERT_EQ(st.sheet.column_count, 1);
  ASSERT_EQ(st.sheet.row_count, 1);
  EXPECT_EQ(st.labels(), std::vector<std::string>{"NEW"});
  EXPECT_EQ(st.sheet.headers[1].width(), 3);
  EXPECT_EQ(st.sheet.headers[1].decimals(), 0);
  EXPECT_EQ(st.column(0), std::vector<float>{1.0f});
  EXPECT_EQ(st.column(1), std::vector<float>{0.0f});
  EXPECT_EQ(status(), "Row: 1      Col:1   ");
  EXPECT_EQ(row(1, 2, 4), "NEW ");
  EXPECT_EQ(row(2, 2, 4), "  0 ");
  EXPECT_EQ(row(20, 3, 16), "^A=^Home ^E=^End");
  EXPECT_NE(st.script.cmd.find("\n\n\n\n\nPress ESC to finish editing"), std::string::npos);
  EXPECT_NE(st.script.cmd.find("\n\n\nFinished editing\n"), std::string::npos);
  EXPECT_EQ(st.script.out, "\n");
}

TEST_F(editor_test, without_a_screen_edit_reports_an_error) {
  test_line_console line;
  st.con = &line;
  EXPECT_EQ(edit(), 0);
  EXPECT_EQ(st.error_flag, ERR_BAD_SWITCH + 1);
  EXPECT_NE(st.script.cmd.find("Edit needs the full screen"), std::string::npos);
  EXPECT_EQ(st.sheet.column_count, 0);
}

TEST_F(editor_test, typing_replaces_an_untouched_field_and_escape_keeps_a_half_typed_number) {
  st.build({"A", "B"}, {{7, 8}, {9, 10}});
  keys({"123"});
  key(key_down);
  keys({"12"});
  key(key_escape);
  edit();
  EXPECT_EQ(st.column(1), (std::vector<float>{123, 12}));
  EXPECT_EQ(st.column(2), (std::vector<float>{8, 10}));
  EXPECT_EQ(row(2, 2, 8), "123   8 ");
  EXPECT_EQ(row(3, 2, 8), " 12  10 ");
  EXPECT_EQ(status(), "Row: 2      Col:1   ");
}

TEST_F(editor_test, a_number_too_wide_is_refused_until_the_column_is_widened) {
  st.build({"A"}, {{2.71828f}});
  keys({"1234"});
  key(key_down);    // refused
  key('x');         // the key the message waits for
  EXPECT_EQ(edit(), 1);
  EXPECT_TRUE(con.saw("1234  is too wide to fit in column"));
  EXPECT_EQ(bits(st.sheet.cell(0, 1)), bits(2.71828f));

  // Ctrl+D twice: width 6 with 2 decimals, still too narrow for 1234.00.
  con.status_rows.clear();
  key(ctrl('D'), 2);
  keys({"1234"});
  key(key_down);
  key('x');
  edit();
  EXPECT_EQ(st.sheet.headers[1].width(), 6);
  EXPECT_EQ(st.sheet.headers[1].decimals(), 2);
  EXPECT_TRUE(con.saw("1234.00  is too wide to fit in column"));
  EXPECT_EQ(bits(st.sheet.cell(0, 1)), bits(2.71828f));

  // One Ctrl+W more: width 7 takes it.
  key(ctrl('W'));
  keys({"1234"});
  key(key_escape);
  edit();
  EXPECT_EQ(st.sheet.headers[1].width(), 7);
  EXPECT_EQ(st.sheet.cell(0, 1), 1234.0f);
  EXPECT_EQ(row(2, 2, 8), "1234.00 ");
}

TEST_F(editor_test, only_texts_that_are_wholly_a_finite_number_are_stored) {
  struct { const char* typed; bool stored; float value; } cases[] = {
      {"-", false, 0}, {".", false, 0}, {"1-2", false, 0}, {"1.2.3", false, 0}, {"--1", false, 0},
      {"-.5", true, -0.5f}, {"5.", true, 5}, {"007", true, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    st.sheet.clear();
    st.build({"A"}, {{2.5f}});
    set_column_format(st.sheet.headers[1], 6, 0);
    con.status_rows.clear();
    keys({c.typed});
    key(key_escape);
    if (!c.stored) key('x');   // the message's key; the next Escape leaves the restored field
    edit();
    EXPECT_EQ(con.saw(std::string(c.typed) + " is not a number"), !c.stored);
    EXPECT_EQ(bits(st.sheet.cell(0, 1)), bits(c.stored ? c.value : 2.5f));
  }
}

TEST_F(editor_test, erasing_a_number_stores_zero) {
  st.build({"A", "B"}, {{4, 5}});
  key(key_backspace);   // "4" loses its only character
  key(key_right);
  key(key_delete);
  key(key_escape);
  edit();
  EXPECT_EQ(st.column(1), std::vector<float>{0});
  EXPECT_EQ(st.column(2), std::vector<float>{0});
}

TEST_F(editor_test, moving_through_rounded_and_too_wide_cells_stores_nothing) {
  // 2.71828 shows as 3 in a column without decimals; 123456 does not fit in
  // 3 characters (as a command that stopped part way can leave it).
  st.build({"A", "B"}, {{2.71828f, 123456}});
  key(key_right);
  key(key_left);
  key(key_right);
  key(key_escape);
  edit();
  EXPECT_EQ(bits(st.sheet.cell(0, 1)), bits(2.71828f));
  EXPECT_EQ(st.sheet.cell(0, 2), 123456.0f);
  EXPECT_EQ(row(2, 2, 8), "  3 12> ");
  EXPECT_EQ(con.beeps, 0);
}

TEST_F(editor_test, every_movement_key_leaves_every_value_bit_for_bit) {
  std::vector<std::vector<float>> rows;
  const float odd[] = {2.71828f, -0.0f, 1e-7f, 123456789.0f, -3.5f, 0.1f, NAN, 1e30f};
  for (int r = 0; r < 40; ++r) {
    rows.emplace_back();
    for (int c = 0; c < 25; ++c) rows.back().push_back(odd[(r * 7 + c) % 8] * float(r + 1));
  }
  std::vector<const char*> labels(25, "X");
  st.build(labels, rows);
  st.sheet.cell(3, 0) = 0.0f;   // a narrowed row is shown and kept as it is
  set_column_format(st.sheet.headers[2], 8, 3);
  std::vector<std::vector<uint32_t>> before;
  for (int r = 0; r < st.sheet.row_count; ++r) {
    before.emplace_back();
    for (int c = 0; c <= st.sheet.column_count; ++c) before.back().push_back(bits(st.sheet.cell(r, c)));
  }

  const int moves[] = {key_down, key_right, key_page_down, key_tab, key_end, key_home, key_back_tab, key_page_up,
                       key_up, key_left, key_ctrl_end, key_ctrl_page_down, key_ctrl_home, key_ctrl_page_up,
                       key_f1, key_ctrl_left, key_insert, ctrl('A'), ctrl('E'), ctrl('T'), ctrl('L'), ctrl('P'),
                       ctrl('R'), key_of_char('\t')};
  for (int round = 0; round < 3; ++round) {
    for (int k : moves) key(k, round + 1);
    key(ctrl('F'));   // fast-move mode for the next round
  }
  key(key_up, 50);    // the label row, and no further
  for (int k : moves) key(k);
  key(key_escape);
  edit();

  ASSERT_EQ(st.sheet.row_count, 40);
  ASSERT_EQ(st.sheet.column_count, 25);
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c <= 25; ++c) ASSERT_EQ(bits(st.sheet.cell(r, c)), before[size_t(r)][size_t(c)]) << r << "," << c;
  EXPECT_EQ(st.labels(), std::vector<std::string>(25, "X"));
}

TEST_F(editor_test, enter_on_the_last_row_appends_a_selected_row_of_zeros) {
  st.build({"A", "B"}, {{1, 2}, {3, 4}});
  st.sheet.cell(1, 0) = 0.0f;   // the last row narrowed out
  key(key_right);
  key(key_down, 3);             // Down stops at the last row
  key(key_enter);
  EXPECT_EQ(edit(), 1);
  ASSERT_EQ(st.sheet.row_count, 3);
  EXPECT_EQ(st.column(0), (std::vector<float>{1, 0, 1}));
  EXPECT_EQ(st.column(1), (std::vector<float>{1, 3, 0}));
  EXPECT_EQ(st.column(2), (std::vector<float>{2, 4, 0}));
  EXPECT_EQ(status(), "Row: 3      Col:1   ");
  EXPECT_EQ(row(4, 2, 8), "  0   0 ");
}

TEST_F(editor_test, labels_are_edited_on_the_label_row) {
  st.build({"HEIGHT", "B"}, {{1, 2}});
  set_column_format(st.sheet.headers[1], 6, 0);
  key(key_up, 2);               // to the label row, and no further
  keys({"AB CD"});
  key(key_right);
  key(key_backspace);           // "B" becomes blank: refused
  key(key_escape);
  key('x');
  key(key_escape);
  edit();
  EXPECT_EQ(st.labels(), (std::vector<std::string>{"AB", "B"}));
  EXPECT_TRUE(con.saw("Must have a title for this column"));
  EXPECT_EQ(status(), "Row: 0      Col:2   ");
  EXPECT_EQ(row(1, 2, 10), "AB     B  ");
}

TEST_F(editor_test, a_label_takes_at_most_20_characters_however_wide_its_column) {
  st.build({"A"}, {{1}});
  set_column_format(st.sheet.headers[1], 25, 0);   // as a computed column can be widened
  key(key_up);
  keys({"ABCDEFGHIJKLMNOPQRSTUVWXY"});
  key(key_escape);
  edit();
  EXPECT_EQ(st.labels(), std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST"});
  EXPECT_EQ(con.beeps, 5);
}

TEST_F(editor_test, page_up_on_the_label_row_stays_in_the_sheet) {
  st.build({"A"}, {{1}, {2}, {3}});
  key(key_up);
  key(key_page_up);
  keys({"Z"});
  key(key_down);
  keys({"9"});
  key(key_escape);
  edit();
  EXPECT_EQ(st.labels(), std::vector<std::string>{"Z"});
  EXPECT_EQ(st.column(1), (std::vector<float>{9, 2, 3}));
}

TEST_F(editor_test, new_columns_are_labelled_new_from_any_row) {
  st.build({"A", "B"}, {{1, 2}});
  key(key_up);
  key(ctrl('N'));               // on the label row, before A
  key(key_ctrl_end);
  key(key_ctrl_right);          // after the last, and into it
  key(key_down);
  keys({"5"});
  key(key_escape);
  edit();
  EXPECT_EQ(st.labels(), (std::vector<std::string>{"NEW", "A", "B", "NEW"}));
  EXPECT_EQ(st.column(4), std::vector<float>{5});
  EXPECT_EQ(status(), "Row: 1      Col:4   ");
}

TEST_F(editor_test, widening_stops_at_twelve) {
  st.build({"A", "B"}, {{1, 2}});
  set_column_format(st.sheet.headers[1], 12, 2);
  set_column_format(st.sheet.headers[2], 11, 0);
  key(ctrl('W'));
  key('x');
  key(key_right);
  key(ctrl('D'));
  key('x');
  key(ctrl('W'));
  key(key_escape);
  edit();
  EXPECT_EQ(st.sheet.headers[1].width(), 12);
  EXPECT_EQ(st.sheet.headers[2].width(), 12);
  EXPECT_EQ(st.sheet.headers[2].decimals(), 0);
  EXPECT_EQ(con.beeps, 2);
  EXPECT_TRUE(con.saw("Already at maximum width"));
}

TEST_F(editor_test, thirty_narrow_columns_scroll_so_the_cursor_is_rightmost) {
  std::vector<std::string> names;
  for (int c = 1; c <= 30; ++c) names.push_back(format_text("L%02d", c));
  std::vector<const char*> labels;
  for (const std::string& n : names) labels.push_back(n.c_str());
  st.build(labels, {std::vector<float>(30, 1)});

  edit();   // 18 columns of 3 + 1 fit below 75
  EXPECT_EQ(row(1, 70, 7), "L18    ");
  EXPECT_EQ(row(2, 70, 7), "  1    ");

  key(key_right, 18);
  edit();
  EXPECT_EQ(status(), "Row: 1      Col:19  ");
  EXPECT_EQ(row(1, 2, 4), "L02 ");
  EXPECT_EQ(row(1, 70, 7), "L19    ");

  key(key_tab, 3);              // 9 columns on each time, no further than the last - 5
  edit();
  EXPECT_EQ(status(), "Row: 1      Col:25  ");
  EXPECT_EQ(row(1, 2, 4), "L25 ");
  EXPECT_EQ(row(1, 22, 4), "L30 ");
  EXPECT_EQ(row(1, 26, 51), std::string(51, ' '));
}

TEST_F(editor_test, the_fallback_keys_act_as_the_keys_they_stand_for) {
  struct { char letter; int native; } pairs[] = {
      {'A', key_ctrl_home}, {'E', key_ctrl_end}, {'T', key_ctrl_page_up},
      {'L', key_ctrl_page_down}, {'R', key_ctrl_right}, {'P', key_back_tab},
  };
  auto run = [&](int k) {
    st.sheet.clear();
    std::vector<const char*> labels(20, "X");
    st.build(labels, std::vector<std::vector<float>>(30, std::vector<float>(20, 1)));
    key(key_down, 20);
    key(key_tab, 2);
    key(key_right);
    key(k);
    key(key_right);   // Ctrl+Right appended a column at the end: show where the cursor went
    edit();
    return status() + "|" + std::to_string(st.sheet.column_count) + "|" + row(1) + row(2);
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.letter);
    EXPECT_EQ(run(ctrl(p.letter)), run(p.native));
  }
}

TEST_F(editor_test, a_failed_column_insert_redraws_the_view_not_the_screen) {
  struct counting_io : scripted_io {
    int redraws = 0;
    void draw_screen() override { ++redraws; }
  } io;
  st.io = &io;
  st.build({"A"}, {{1}});
  container_fail_allocation(1, true);
  key(ctrl('N'));
  key(key_escape);
  edit();
  container_fail_allocation(0);
  EXPECT_EQ(st.sheet.column_count, 1);
  EXPECT_EQ(io.redraws, 0);
  EXPECT_EQ(st.error_flag, ERR_HEAP + 1);
  EXPECT_NE(io.cmd.find("Error: out of heap memory  - cannot complete this operation."), std::string::npos);
  EXPECT_EQ(row(1, 2, 4), "A   ");
  EXPECT_EQ(row(2, 2, 4), "  1 ");
}

TEST_F(editor_test, a_ctrl_c_is_noted_and_editing_goes_on) {
  st.interrupt_check = [](quorbian_state& s) { s.interrupt_pending = 1; };
  st.build({"A"}, {{1}});
  key(key_interrupted);
  keys({"4"});
  key(key_escape);
  edit();
  EXPECT_EQ(st.interrupt_pending, 1);
  EXPECT_EQ(st.column(1), std::vector<float>{4});
  EXPECT_EQ(row(21, 3, 20), "Control-C pressed - ");
}

}  // namespace
