#include "sheet/data_editor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "sheet/sheet_commands.h"
#include "sheet/words.h"

namespace {

// ---------------------------------------------------------------- the screen

// Labels on row 1, data rows on rows 2 to 18, columns from screen column 2.
constexpr int label_row = 1;
constexpr int first_data_row = 2;
constexpr int rows_shown = 17;
constexpr int left_column = 2;
constexpr int layout_room = 75;     // the shown columns' widths + 1 add up to less than this
constexpr int right_column = 76;    // the last screen column the view uses
constexpr int field_slots = 41;     // column positions on the screen
// The command window while editing.
constexpr int fallback_row = 20;    // the keys standing in for ones a terminal may not send
constexpr int notice_row = 21;      // the Ctrl-C notice
constexpr int status_row = 22;      // the status line, and messages over it
constexpr int status_column = 3;
constexpr int widest = 12;          // Ctrl+W and Ctrl+D widen up to this
constexpr int page_rows = 15;       // PgUp and PgDn move the top row this far
constexpr int page_columns = 9;     // Tab and Shift+Tab move the first shown column this far
constexpr const char* hint = "\n\n\n\n\nPress ESC to finish editing";

// ---------------------------------------------------------------- keys

// Keys as the editor sees them: the character, or for an extended key
// (character 0) its scan code times 256, as the PC key values have it.
constexpr int ctrl_d = 4, ctrl_f = 6, backspace = 8, tab = 9, enter = 13, ctrl_n = 14, ctrl_w = 23, escape = 27;
constexpr int key_f10 = key_f1 + (9 << 8);

// Ctrl+letters for keys that terminals often cannot send (or take for
// themselves, as emulators do Ctrl+PgUp and Ctrl+PgDn for their tabs).
struct key_fallback {
  char letter;          // Ctrl+letter
  int key;              // the key it stands for
  const char* name;     // as the command window lists it
};
const key_fallback fallbacks[] = {
    {'A', key_ctrl_home, "^Home"},      {'E', key_ctrl_end, "^End"},     {'T', key_ctrl_page_up, "^PgUp"},
    {'L', key_ctrl_page_down, "^PgDn"}, {'R', key_ctrl_right, "^Right"}, {'P', key_back_tab, "Shift+Tab"},
};

int editor_key(int value) {
  int ch = key_char(value);
  int key = ch ? ch : value & 0xFF00;
  for (const key_fallback& f : fallbacks)
    if (key == f.letter - '@') return f.key;
  return key;
}

// The keys that end a field edit and go to the main loop.
bool ends_field(int key) {
  switch (key) {
    case escape: case ctrl_d: case ctrl_f: case tab: case enter: case ctrl_n: case ctrl_w:
    case key_back_tab: case key_f10: case key_home: case key_up: case key_page_up: case key_left:
    case key_right: case key_end: case key_down: case key_page_down: case key_ctrl_page_up:
      return true;
  }
  return (key >= 0x5E00 && key <= 0x7100) || (key >= key_ctrl_right && key <= key_ctrl_home);
}

// The keys that move the cursor without leaving fast-move mode.
bool moves(int key) {
  switch (key) {
    case key_left: case key_right: case key_up: case key_down: case key_home: case key_end:
    case key_page_up: case key_page_down: case tab: case key_back_tab: case key_ctrl_home:
    case key_ctrl_end: case key_ctrl_page_up: case key_ctrl_page_down:
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- form fields

class data_editor;
struct form_field;

// What a field's text converts to.
struct field_value {
  std::string text;   // label fields
  float number = 0;   // number fields
};

// The operations of a field type, in this order: the stored value as text,
// the key filter, text to value (false: not a value of the type), and
// storing a value into the sheet; then the longest text the field takes.
// `row` is the data row of a cell.
struct field_type {
  std::string (*format)(const data_sheet& sheet, const form_field& field, int row);
  bool (*takes)(int ch);
  bool (*convert)(const std::string& text, field_value& value);
  void (*store)(data_sheet& sheet, const form_field& field, int row, const field_value& value);
  int (*longest)(const form_field& field);   // characters that can be typed
};

// Refuses (with a message) or accepts a converted value, which it may adjust.
using check_routine = bool (*)(data_editor& editor, const form_field& field, field_value& value);

struct form_field {
  int offset = 0;              // the column: its cells' place in a row, its entry among the labels
  int row = 0;                 // screen row
  int column = 0;              // screen column
  bool row_relative = false;   // `row` is moved down by the row base given at edit time
  int width = 0;               // characters on the screen
  const field_type* type = nullptr;
  check_routine check = nullptr;
};

const field_type label_field{
    [](const data_sheet& sheet, const form_field& f, int) {
      return sheet.headers[size_t(f.offset)].label.substr(0, size_t(std::max(f.width, 0)));
    },
    [](int ch) { return ch >= 0x20 && ch <= 0x7E; },
    [](const std::string& text, field_value& v) {
      v.text = text;
      return true;
    },
    [](data_sheet& sheet, const form_field& f, int, const field_value& v) {
      sheet.headers[size_t(f.offset)].label = v.text.substr(0, size_t(std::min(f.width, label_limit)));
    },
    [](const form_field& f) { return std::min(f.width, label_limit); },
};

// A number field takes one character more than its width, so that a value
// one too wide reaches the width check and is refused with its message
// instead of losing its last digit.
const field_type number_field{
    [](const data_sheet& sheet, const form_field& f, int row) {
      std::string text = format_value(sheet.headers[size_t(f.offset)], sheet.cell(row, f.offset));
      text.pop_back();   // the value_format's trailing blank
      return text;
    },
    [](int ch) { return (ch >= '0' && ch <= '9') || ch == '.' || ch == '-'; },
    // The whole text (right-justified, so it may begin with blanks) must be
    // a finite number; a blank text is 0, as a blank field of a data file is.
    [](const std::string& text, field_value& v) {
      std::string number(trim_blanks(text));
      char* end = nullptr;
      v.number = number.empty() ? 0.0f : std::strtof(number.c_str(), &end);
      return number.empty() || (end == number.c_str() + number.size() && std::isfinite(v.number));
    },
    [](data_sheet& sheet, const form_field& f, int row, const field_value& v) { sheet.cell(row, f.offset) = v.number; },
    [](const form_field& f) { return f.width + 1; },
};

// ---------------------------------------------------------------- the editor

class data_editor {
 public:
  data_editor(quorbian_state& st, console& con) : st_(st), sheet_(st.sheet), con_(con), screen_(con.screen) {}

  /// Makes a column and a row when the sheet lacks them, sets up the fields
  /// and draws the view. False (reported) when that cannot be done.
  bool start();
  /// The main loop, until Escape.
  void run();

  /// Shows the message over the status line, beeps, waits for a key and
  /// shows the hint again. Returns false, for a check routine to return.
  bool refuse(const std::string& message);
  data_sheet& sheet() { return sheet_; }

 private:
  int read_key();
  void take_interrupt();
  void show_hint();
  void show_status();
  void put(int row, int column, std::string text, uint8_t attr);
  int screen_row(const form_field& f, int data_row) const {
    return f.row_relative ? f.row + data_row - top_ : f.row;
  }

  void lay_out();
  int leftmost_showing(int column) const;
  void draw_field(const form_field& f, int data_row);
  void draw_label_row();
  void draw_data_row(int data_row);
  void draw_view();
  int edit_field(const form_field& f, int data_row);

  void act(int key);
  void next_row();
  bool insert_column(int before);
  void widen(bool add_decimal);
  void keep_in_view(int old_top, int old_first);

  quorbian_state& st_;
  data_sheet& sheet_;
  console& con_;
  screen_model& screen_;
  int first_ = 1;          // first shown column (from 1)
  int shown_ = 0;          // columns on the screen
  int used_ = 0;           // screen columns they take
  int top_ = 0;            // first data row shown (from 0)
  int row_ = 0;            // data row of the cursor (from 0), -1 for the label row
  int col_ = 1;            // column of the cursor (from 1)
  bool fast_ = false;      // fast-move mode: keys read without editing a field
  bool redraw_ = false;    // the view is to be redrawn (unless in fast-move mode)
  bool force_redraw_ = false;
  std::array<form_field, field_slots> labels_;
  std::array<form_field, field_slots> numbers_;
};

bool label_check(data_editor& editor, const form_field&, field_value& v) {
  v.text = first_word(v.text);
  return !v.text.empty() || editor.refuse("Must have a title for this column");
}

bool width_check(data_editor& editor, const form_field& f, field_value& v) {
  std::string text = format_value(editor.sheet().headers[size_t(f.offset)], v.number);
  return int(text.size()) <= f.width + 1 || editor.refuse(format_text("%s is too wide to fit in column", text.c_str()));
}

// Keys from the console as the editor sees them. A Ctrl-C is taken and shown
// and the wait goes on; with no more keys to come, Escape ends the editor.
int data_editor::read_key() {
  for (;;) {
    int value = con_.read_key();
    if (value == key_end_of_input) return escape;
    if (value != key_interrupted) return editor_key(value);
    take_interrupt();
  }
}

void data_editor::take_interrupt() {
  st_.check_interrupt();   // prints the notice into the command window
  if (!st_.interrupt_pending) return;
  show_hint();
  put(notice_row, status_column, interrupt_notice, attr_normal);
  con_.refresh();
}

void data_editor::show_hint() {
  cmd_print(st_, "%s", hint);
  std::string keys;
  for (const key_fallback& f : fallbacks) keys += format_text("^%c=%s ", f.letter, f.name);
  put(fallback_row, status_column, keys + " (^ is Ctrl)", attr_normal);
  show_status();
}

void data_editor::show_status() {
  put(status_row, status_column, format_text("Row: %-4d   Col:%-4d                               ", row_ + 1, col_),
      attr_normal);
}

bool data_editor::refuse(const std::string& message) {
  std::string line = message;
  line.resize(std::max(line.size(), size_t(right_column + 1 - status_column)), ' ');
  put(status_row, status_column, line, attr_normal);
  screen_.set_cursor(status_row, std::min(status_column + int(message.size()), right_column));
  con_.beep();
  read_key();
  show_hint();
  return false;
}

// Writes text on one row, never right of the view's last column.
void data_editor::put(int row, int column, std::string text, uint8_t attr) {
  if (column > right_column) return;
  if (int(text.size()) > right_column + 1 - column) text.resize(size_t(right_column + 1 - column));
  screen_.put_text(row, column, text, attr);
}

// ---------------------------------------------------------------- the view

// Gives the fields the columns from the first shown one while their widths
// + 1 add up to less than 75 (the first is always shown).
void data_editor::lay_out() {
  shown_ = 0;
  used_ = 0;
  for (int c = first_; c <= sheet_.column_count && shown_ < field_slots; ++c) {
    int w = sheet_.headers[size_t(c)].width();
    if (shown_ > 0 && used_ + w + 1 >= layout_room) break;
    for (form_field* f : {&labels_[size_t(shown_)], &numbers_[size_t(shown_)]}) {
      f->offset = c;
      f->column = left_column + used_;
      f->width = w;
    }
    used_ += w + 1;
    ++shown_;
  }
}

// The first shown column that makes `column` the rightmost one.
int data_editor::leftmost_showing(int column) const {
  int first = column;
  int total = sheet_.headers[size_t(column)].width() + 1;
  while (first > 1 && column - first + 1 < field_slots) {
    int w = sheet_.headers[size_t(first - 1)].width() + 1;
    if (total + w >= layout_room) break;
    total += w;
    --first;
  }
  return first;
}

// The stored value, padded to the width, and the blank that separates it
// from the next column. A value too wide for its column (left by a command
// that stopped part way) shows its first characters and ">".
void data_editor::draw_field(const form_field& f, int data_row) {
  std::string text = f.type->format(sheet_, f, data_row);
  int width = std::max(f.width, 1);
  if (int(text.size()) > width) {
    text.resize(size_t(width - 1));
    text += '>';
  }
  text.resize(size_t(width + 1), ' ');
  put(screen_row(f, data_row), f.column, text, attr_normal);
}

void data_editor::draw_label_row() {
  for (int i = 0; i < shown_; ++i) draw_field(labels_[size_t(i)], -1);
  put(label_row, left_column + used_, std::string(size_t(right_column), ' '), attr_normal);
}

void data_editor::draw_data_row(int data_row) {
  for (int i = 0; i < shown_; ++i) draw_field(numbers_[size_t(i)], data_row);
  put(first_data_row + data_row - top_, left_column + used_, std::string(size_t(right_column), ' '), attr_normal);
}

void data_editor::draw_view() {
  lay_out();
  draw_label_row();
  int last = std::min(top_ + rows_shown - 1, sheet_.row_count - 1);
  for (int r = top_; r <= last; ++r) draw_data_row(r);
  for (int r = last + 1; r < top_ + rows_shown; ++r)
    put(first_data_row + r - top_, left_column, std::string(size_t(right_column), ' '), attr_normal);
  con_.refresh();
}

// ---------------------------------------------------------------- editing one field

// Edits one field in reverse video and returns the key that ended the edit.
// Typing first replaces the shown value; the text is converted, checked and
// stored only when the user changed it, so that leaving a cell never stores
// its rounded display. A refused text gives way to the stored value again,
// and typing then goes on after it.
int data_editor::edit_field(const form_field& f, int data_row) {
  const int row = screen_row(f, data_row);
  const int longest = f.type->longest(f);
  auto stored_text = [&] {
    std::string text = f.type->format(sheet_, f, data_row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  std::string text = stored_text();
  bool untouched = true;   // the next character typed replaces the text
  bool changed = false;    // the text is the user's, not the stored value's
  int drawn = 0;           // cells the reverse-video text covered
  auto show = [&] {
    int cells = std::max(int(text.size()), f.width);
    std::string shown = text;
    shown.resize(size_t(cells), ' ');
    put(row, f.column, shown, attr_highlight);
    if (drawn > cells) put(row, f.column + cells, std::string(size_t(drawn - cells), ' '), attr_normal);
    drawn = cells;
    screen_.set_cursor(row, std::min(f.column + int(text.size()), right_column + 1));
    con_.refresh();
  };
  show();
  for (;;) {
    int key = read_key();
    if (key < 0x100 && f.type->takes(key)) {
      if (untouched) text.clear();
      untouched = false;
      if (int(text.size()) >= longest) {
        con_.beep();
      } else {
        text += char(key);
        changed = true;
      }
    } else if (key == backspace || key == key_delete) {
      if (key == key_delete) text.clear();
      else if (!text.empty()) text.pop_back();
      untouched = false;
      changed = true;
    } else if (!ends_field(key)) {
      con_.beep();
      continue;
    } else {
      if (changed) {
        field_value value;
        bool ok = f.type->convert(text, value) ? !f.check || f.check(*this, f, value)
                                               : refuse(format_text("%s is not a number", text.c_str()));
        if (!ok) {
          text = stored_text();
          changed = false;
          show();
          continue;
        }
        f.type->store(sheet_, f, data_row, value);
      }
      // The whole row again: a long text may have covered its neighbours.
      if (data_row < 0) draw_label_row();
      else draw_data_row(data_row);
      return key;
    }
    show();
  }
}

// ---------------------------------------------------------------- the main loop

bool data_editor::start() {
  if (sheet_.column_count == 0 && !new_command(st_, " c1")) return false;
  if (sheet_.row_count == 0 && !sheet_.insert_row(0)) return report_error(st_, ERR_HEAP, "");
  for (form_field& f : labels_) f = {0, label_row, 0, false, 0, &label_field, label_check};
  for (form_field& f : numbers_) f = {0, first_data_row, 0, true, 0, &number_field, width_check};
  screen_.shape = cursor_shape::line;
  show_hint();
  draw_view();
  return true;
}

void data_editor::run() {
  for (;;) {
    const size_t slot = size_t(col_ - first_);   // the cursor's column is always on the screen
    int key = fast_ ? read_key() : edit_field(row_ < 0 ? labels_[slot] : numbers_[slot], row_);
    int old_top = top_, old_first = first_;
    redraw_ = force_redraw_ = false;
    if (fast_ && !moves(key)) {
      fast_ = false;
      redraw_ = true;
    }
    act(key);
    keep_in_view(old_top, old_first);
    show_status();
    if (fast_) screen_.set_cursor(status_row, status_column);
    con_.refresh();
    if (key == escape) break;
  }
}

void data_editor::act(int key) {
  const int rows = sheet_.row_count;
  const int columns = sheet_.column_count;
  switch (key) {
    case key_left: col_ = std::max(col_ - 1, 1); break;
    case key_right: col_ = std::min(col_ + 1, columns); break;
    case key_up: row_ = std::max(row_ - 1, -1); break;
    case key_down: row_ = std::min(row_ + 1, rows - 1); break;
    case key_home: col_ = first_; break;
    case key_end: col_ = first_ + shown_ - 1; break;
    case key_page_up:
      top_ = std::max(top_ - page_rows, 0);
      row_ = std::min(row_, top_ + rows_shown - 1);   // the label row stays: it is always in view
      break;
    case key_page_down:
      top_ = std::max(std::min(top_ + page_rows, rows - 11), 0);
      row_ = std::max(row_, top_);
      break;
    case tab:
      first_ = std::max(std::min(first_ + page_columns, columns - 5), 1);
      lay_out();
      col_ = std::max(col_, first_);
      break;
    case key_back_tab:
      first_ = std::max(first_ - page_columns, 1);
      lay_out();
      col_ = std::min(col_, first_ + shown_ - 1);
      break;
    case key_ctrl_home:
      first_ = col_ = 1;
      force_redraw_ = true;
      break;
    case key_ctrl_end:
      col_ = columns;
      first_ = std::max(columns - 9, 1);
      force_redraw_ = true;
      break;
    case key_ctrl_page_up:
      top_ = row_ = 0;
      force_redraw_ = true;
      break;
    case key_ctrl_page_down:
      row_ = rows - 1;
      top_ = std::max(rows - 11, 0);
      force_redraw_ = true;
      break;
    case enter: next_row(); break;
    case ctrl_n: insert_column(col_); break;
    case key_ctrl_right:
      if (col_ < columns) ++col_;
      else if (insert_column(columns + 1)) col_ = columns + 1;
      break;
    case ctrl_w: widen(false); break;
    case ctrl_d: widen(true); break;
    case ctrl_f: fast_ = true; break;
    default: break;   // Escape, and keys that only end fast-move mode
  }
  row_ = std::min(row_, sheet_.row_count - 1);
  col_ = std::max(std::min(col_, sheet_.column_count), 1);
}

// Enter: the first column of the next row, which is appended (selected, all
// zero) when the cursor is on the last row.
void data_editor::next_row() {
  if (row_ + 1 < sheet_.row_count) {
    ++row_;
    col_ = 1;
    return;
  }
  if (!sheet_.insert_row(sheet_.row_count)) {   // the container has said why
    con_.beep();
    return;
  }
  ++row_;
  col_ = 1;
  if (row_ < top_ + rows_shown) draw_data_row(row_);
}

// A column of zeros labelled NEW before column `before`, as New makes it.
bool data_editor::insert_column(int before) {
  if (!sheet_.insert_column(before)) {
    report_error(st_, ERR_HEAP, new_column_failure);
    draw_view();
    return false;
  }
  redraw_ = true;
  return true;
}

// Ctrl+W widens the column by one; Ctrl+D adds a decimal place and widens it
// by one, or by two for the first decimal place.
void data_editor::widen(bool add_decimal) {
  column_header& h = sheet_.headers[size_t(col_)];
  int width = h.width() + (add_decimal && h.decimals() == 0 ? 2 : 1);
  if (h.width() >= widest || width > widest) {
    refuse("Already at maximum width");
    return;
  }
  set_column_format(h, width, h.decimals() + (add_decimal ? 1 : 0));
  if (int(h.label.size()) > width) h.label.resize(size_t(width));
  redraw_ = true;
}

// Scrolls the view to the cursor, and redraws what changed.
void data_editor::keep_in_view(int old_top, int old_first) {
  lay_out();   // widths and columns may have changed
  if (col_ < first_ || col_ >= first_ + shown_) {
    first_ = col_ < first_ ? col_ : leftmost_showing(col_);
    lay_out();
  }
  if (row_ >= 0 && row_ < top_) top_ = row_;
  if (row_ >= top_ + rows_shown) top_ = row_ - (rows_shown - 1);
  bool changed = redraw_ || top_ != old_top || first_ != old_first;
  if (force_redraw_ || (changed && !fast_)) draw_view();
}

}  // namespace

int edit_command(quorbian_state& st, std::string_view) {
  if (st.con == nullptr || st.con->line_mode())
    return report_error(st, ERR_BAD_SWITCH, "- Edit needs the full screen: run QUORBIAN at a terminal, without /B");
  data_editor editor(st, *st.con);
  if (!editor.start()) return 0;
  editor.run();
  cmd_print(st, "\n\n\nFinished editing\n");
  out_print(st, "\n");
  return 1;
}
