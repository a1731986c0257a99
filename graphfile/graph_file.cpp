// Reading and writing graph description files. See graph_file.h.
#include "graphfile/graph_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <new>

#include "express/express.h"
#include "graphfile/graph_format.h"
#include "probability/checked_math.h"

const char chart_letter[3] = {'V', 'S', 'L'};
const char* const layout_name[5] = {"GRC", "GCR", "GR", "GC", "XY"};
const char* const axis_name[AXIS_COUNT] = {"MINX", "MAXX", "XINC", "MINY", "MAXY", "YINC"};
const char* const flag_name[FLAG_COUNT] = {
    "XAXIS", "YAXIS", "XTICKS", "YTICKS", "XSCALE", "YSCALE", "MEAN", "XONY",
    "YONX", "KEY", "MAINTITLE", "MAINXTITLE", "XTITLES", "YTITLE", "FLOATTITLES", "THREED"};
const bool flag_default[FLAG_COUNT] = {true, true, true, true, false, false, false, false,
                                       false, true, true, true, true, true, true, false};

float graph_tables::value(size_t row, size_t column) const {
  if (row >= rows.size() || column >= rows[row].size()) return value_missing;
  return rows[row][column];
}

const std::string& graph_tables::title_of_row(size_t row) const {
  static const std::string none;
  return row < row_title.size() ? row_title[row] : none;
}

/*
** {==================================================================
** Reading
** ===================================================================
*/

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view skip_blanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  return s.substr(i);
}

bool all_blank(std::string_view s) { return skip_blanks(s).empty(); }

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

/// True when `s` begins with `word`, compared without regard to case.
bool starts_with_word(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (upper(s[i]) != word[i]) return false;
  return true;
}

bool same_word(std::string_view s, std::string_view word) {
  return s.size() == word.size() && starts_with_word(s, word);
}

std::string cut_text(std::string_view s) { return std::string(s.substr(0, title_limit)); }

enum key_kind {
  KEY_PARMS, KEY_PARSE, KEY_IGNORED, KEY_TITLE, KEY_TITLEV, KEY_TITLEC, KEY_TITLEG,
  KEY_TITLEF, KEY_AXIS, KEY_FLAG, KEY_KEYPOS, KEY_SHADE, KEY_DATATYPE
};

struct key_entry {
  const char* name;
  key_kind kind;
  int index;   // axis_setting or graph_flag
};

const key_entry key_table[] = {
    {"PARMS", KEY_PARMS, 0},       {"PARSE", KEY_PARSE, 0},
    {"PCF", KEY_IGNORED, 0},       {"PATH", KEY_IGNORED, 0},
    {"TITLE", KEY_TITLE, 0},       {"TITLEV", KEY_TITLEV, 0},
    {"TITLEC", KEY_TITLEC, 0},     {"TITLEG", KEY_TITLEG, 0},
    {"TITLEF", KEY_TITLEF, 0},     {"MINX", KEY_AXIS, AXIS_MINX},
    {"MAXX", KEY_AXIS, AXIS_MAXX}, {"XINC", KEY_AXIS, AXIS_XINC},
    {"MINY", KEY_AXIS, AXIS_MINY}, {"MAXY", KEY_AXIS, AXIS_MAXY},
    {"YINC", KEY_AXIS, AXIS_YINC}, {"KEYPOS", KEY_KEYPOS, 0},
    {"SHADE", KEY_SHADE, 0},       {"DATATYPE", KEY_DATATYPE, 0},
};

/// Looks the word up among the keys, the flags included.
bool find_key(std::string_view word, key_entry& key) {
  for (const key_entry& k : key_table) {
    if (same_word(word, k.name)) {
      key = k;
      return true;
    }
  }
  for (int f = 0; f < FLAG_COUNT; ++f) {
    if (same_word(word, flag_name[f])) {
      key = {flag_name[f], KEY_FLAG, f};
      return true;
    }
  }
  return false;
}

/// The evaluator's error routine and maths hook while a file is read: the
/// first error reported for an item becomes the reader's fatal message, as
/// in the graph program every evaluator error is fatal. Installed for the
/// lifetime of the object; the routines before it are put back afterwards.
class item_errors : public expr_error_routine {
 public:
  item_errors()
      : previous_routine_(set_expr_error_routine(this)),
        previous_hook_(set_math_error_hook({&math_hook, this})) {}
  ~item_errors() override {
    set_expr_error_routine(previous_routine_);
    set_math_error_hook(previous_hook_);
  }
  item_errors(const item_errors&) = delete;
  item_errors& operator=(const item_errors&) = delete;

  void report(int code, std::string_view detail) override {
    if (!first_) message_ = std::string("Problem with maths/parser: ") + expr_message(code) + " " + std::string(detail);
    first_ = true;
    set_ = true;
  }
  void clear_state() override { set_ = false; }
  bool state_set() const override { return set_; }

  /// True when an error has been reported; `message` is the fatal message.
  bool failed() const { return first_; }
  const std::string& message() const { return message_; }

 private:
  static void math_hook(void* self, const char* function) {
    static_cast<item_errors*>(self)->report(EXPR_MATH, function);
  }

  expr_error_routine* previous_routine_;
  math_error_handler previous_hook_;
  bool set_ = false;
  bool first_ = false;
  std::string message_;
};

/// Splits the text into physical lines, without their line ends.
class line_source {
 public:
  explicit line_source(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t nl = text_.find('\n', pos_);
    size_t end = nl == std::string_view::npos ? text_.size() : nl;
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

class graph_reader {
 public:
  graph_reader(graph_tables& t, std::string& message) : t_(t), message_(message) {}

  bool read(std::string_view text);

 private:
  bool fail(std::string text) {
    message_ = std::move(text);
    return false;
  }
  bool next_logical_line(line_source& src, bool& got);
  bool keyed_line(const key_entry& key, std::string_view value);
  bool data_line(std::string_view line);
  bool data_item(std::string_view item, float& value);
  bool datatype(std::string_view value);
  bool titlef(std::string_view value);
  bool finish();

  graph_tables& t_;
  std::string& message_;
  std::string line_;           // the current logical line
  bool expression_mode_ = false;
  bool data_seen_ = false;
  bool layout_set_ = false;
  int titles_ = 0;             // TITLE lines with text so far
  bool heading_seen_ = false;  // the first TITLEG has been read
  item_errors errors_;         // installed while the file is read
  expression expression_;      // serves every computed item of the file
};

/// Reads the next logical line into line_: blank physical lines skipped,
/// continuations joined. `got` is false at the end of the text.
bool graph_reader::next_logical_line(line_source& src, bool& got) {
  std::string_view piece;
  got = false;
  do {
    if (!src.next(piece)) return true;
  } while (all_blank(piece));
  got = true;
  line_.clear();
  for (;;) {
    size_t slash = piece.find('\\');
    std::string_view keep = piece.substr(0, slash);
    if (line_.size() + keep.size() > logical_line_limit) return fail("Data line too long");
    line_.append(keep);
    if (slash == std::string_view::npos || !src.next(piece)) return true;
  }
}

bool graph_reader::read(std::string_view text) {
  line_source src(text);
  line_.reserve(logical_line_limit + 1);
  for (;;) {
    bool got;
    if (!next_logical_line(src, got)) return false;
    if (!got) break;
    std::string_view line(line_);
    std::string_view start = skip_blanks(line);
    size_t end = start.find_first_of(":,");
    std::string_view word = start.substr(0, std::min(end, title_limit));
    key_entry key;
    if (word.size() != start.substr(0, end).size() || !find_key(word, key)) {
      if (!data_line(line)) return false;
      continue;
    }
    std::string_view value;
    if (end != std::string_view::npos && start[end] == ':') value = start.substr(end + 1);
    if (!keyed_line(key, value)) return false;
  }
  return finish();
}

bool graph_reader::keyed_line(const key_entry& key, std::string_view value) {
  switch (key.kind) {
    case KEY_PARMS: {
      const char* p = value.empty() ? std::end(chart_letter)
                                    : std::find(std::begin(chart_letter), std::end(chart_letter), value[0]);
      if (p == std::end(chart_letter)) return fail("Unknown PARMS switch");
      t_.chart = chart_type(p - chart_letter);
      if (t_.chart != CHART_BAR && !layout_set_) {
        t_.layout = LAYOUT_XY;
        layout_set_ = true;
      }
      return true;
    }
    case KEY_PARSE:
      expression_mode_ = true;
      return true;
    case KEY_IGNORED:
      return true;
    case KEY_TITLE:
      if (data_seen_) return fail("TITLE in the wrong place!");
      if (titles_ >= 2) return fail("3 TITLEs");
      t_.title[titles_] = cut_text(value);
      if (!t_.title[titles_].empty()) ++titles_;
      return true;
    case KEY_TITLEV:
      if (data_seen_) return fail("TITLEV in the wrong place!");
      if (!t_.value_title.empty()) return fail("2 TITLEVs");
      t_.value_title = cut_text(value);
      return true;
    case KEY_TITLEC:
      if (data_seen_) return fail("TITLEC in the wrong place!");
      if (!t_.row_heading.empty()) return fail("2 TITLECs");
      t_.row_heading = cut_text(value);
      return true;
    case KEY_TITLEG:
      if (data_seen_) return fail("TITLEG in the wrong place!");
      if (!heading_seen_) {
        t_.column_heading = cut_text(value);
        heading_seen_ = true;
        return true;
      }
      if (t_.column_title.size() >= max_columns) return fail("Too many TITLEGs");
      t_.column_title.push_back(cut_text(value));
      return true;
    case KEY_TITLEF:
      return titlef(value);
    case KEY_AXIS: {
      float v;
      if (scan_real(skip_blanks(value), v) && std::isfinite(v)) t_.axis[key.index] = v;
      return true;
    }
    case KEY_FLAG: {
      std::string_view word = skip_blanks(value);
      size_t n = 0;
      while (n < word.size() && n < 4 && !is_blank(word[n])) ++n;
      t_.flag[key.index] = same_word(word.substr(0, n), "ON");
      return true;
    }
    case KEY_KEYPOS:
    case KEY_SHADE: {
      long v;
      bool keypos = key.kind == KEY_KEYPOS;
      if (scan_integer(skip_blanks(value), v) && v >= (keypos ? 1 : 0) && v <= (keypos ? 5 : 10))
        (keypos ? t_.keypos : t_.shade) = int(v);
      return true;
    }
    case KEY_DATATYPE:
      return datatype(value);
  }
  return true;
}

/// TITLEF:x,y,rotation,text. Blanks are allowed around the numbers; the
/// text is everything after the third comma.
bool graph_reader::titlef(std::string_view value) {
  floating_title f;
  std::string_view s = value;
  size_t n;
  long rotation;
  bool ok = (n = scan_real(skip_blanks(s), f.x)) != 0 && std::isfinite(f.x);
  if (ok) {
    s = skip_blanks(skip_blanks(s).substr(n));
    ok = !s.empty() && s[0] == ',';
  }
  if (ok) {
    s = skip_blanks(s.substr(1));
    ok = (n = scan_real(s, f.y)) != 0 && std::isfinite(f.y);
  }
  if (ok) {
    s = skip_blanks(s.substr(n));
    ok = !s.empty() && s[0] == ',';
  }
  if (ok) {
    s = skip_blanks(s.substr(1));
    ok = (n = scan_integer(s, rotation)) != 0 && rotation >= -32768 && rotation <= 32767;
  }
  if (ok) {
    s = skip_blanks(s.substr(n));
    ok = !s.empty() && s[0] == ',';
  }
  if (!ok) return fail("Syntax error in TITLEF");
  f.rotation = int(rotation);
  f.text = cut_text(s.substr(1));
  t_.floating_titles.push_back(std::move(f));
  return true;
}

/// DATATYPE: a layout code, or XY a,b[,c].
bool graph_reader::datatype(std::string_view value) {
  std::string_view s = skip_blanks(value);
  for (int l = LAYOUT_GRC; l <= LAYOUT_XY; ++l) {
    if (!starts_with_word(s, layout_name[l])) continue;
    t_.layout = data_layout(l);
    layout_set_ = true;
    if (l != LAYOUT_XY) return true;
    xy_pair pair;   // "XY" alone: columns 1 and 2
    s = skip_blanks(s.substr(2));
    if (s.empty()) {
      t_.pairs.push_back(pair);
      return true;
    }
    long a, b;
    size_t n = scan_integer(s, a);
    bool ok = n != 0;
    if (ok) {
      s = skip_blanks(s.substr(n));
      ok = !s.empty() && s[0] == ',';
    }
    if (ok) {
      s = skip_blanks(s.substr(1));
      ok = (n = scan_integer(s, b)) != 0;
    }
    if (ok) {
      s = skip_blanks(s.substr(n));
      if (!s.empty() && s[0] == ',') {
        s = skip_blanks(s.substr(1));
        ok = (n = scan_real(s, pair.c)) != 0 && std::isfinite(pair.c);
        if (ok) s = skip_blanks(s.substr(n));
      }
    }
    // Columns are checked against the column count at the end of the file.
    ok = ok && s.empty() && a >= 1 && a <= long(max_columns) && b >= 1 && b <= long(max_columns);
    if (!ok) return fail("Syntax error in DATATYPE");
    pair.x_column = int(a - 1);
    pair.y_column = int(b - 1);
    t_.pairs.push_back(pair);
    return true;
  }
  return true;   // no code matches: the layout stays as it was
}

bool graph_reader::data_line(std::string_view line) {
  size_t columns = t_.column_title.size();
  if (columns == 0) return fail("Too many values in a row");
  if (t_.rows.size() >= max_rows) return fail("Too many data rows");
  data_seen_ = true;
  std::vector<float> row(columns, value_missing);
  size_t colon = line.find(':');
  std::string_view values = line.substr(0, colon);
  std::string title;
  if (colon != std::string_view::npos) title = cut_text(line.substr(colon + 1));
  size_t column = 0;
  for (;;) {
    size_t comma = values.find(',');
    if (column >= columns) return fail("Too many values in a row");
    if (!data_item(values.substr(0, comma), row[column])) return false;
    if (comma == std::string_view::npos) break;
    values = values.substr(comma + 1);
    ++column;
  }
  t_.rows.push_back(std::move(row));
  if (t_.row_title.size() < max_row_titles) t_.row_title.push_back(std::move(title));
  return true;
}

/// One item of a data line: empty, OMIT, an expression after PARSE, or a
/// number optionally combined with a second by one of * + - /.
bool graph_reader::data_item(std::string_view item, float& value) {
  std::string_view s = skip_blanks(item);
  if (s.empty()) return true;
  if (starts_with_word(s, "OMIT")) {
    value = value_omitted;
    return true;
  }
  double result;
  if (expression_mode_) {
    std::string text(s);   // compile upper-cases it in place
    bool compiled = expression_.compile(text);
    if (errors_.failed()) return fail(errors_.message());
    if (!compiled) return fail(text + "  - Syntax error");
    result = expression_.evaluate();
    if (errors_.failed()) return fail(errors_.message());
  } else {
    float a, b;
    size_t n = scan_real(s, a);
    if (n == 0) return true;   // not a number: stays missing
    std::string_view rest = skip_blanks(s.substr(n));
    result = a;
    if (!rest.empty()) {
      char op = rest[0];
      rest = skip_blanks(rest.substr(1));
      n = op == '*' || op == '+' || op == '-' || op == '/' ? scan_real(rest, b) : 0;
      if (n == 0 || !all_blank(rest.substr(n))) return fail(std::string(s) + "  - Syntax error");
      switch (op) {
        case '*': result = double(a) * b; break;
        case '+': result = double(a) + b; break;
        case '-': result = double(a) - b; break;
        default: result = double(a) / b; break;
      }
    }
  }
  if (!to_single(result, value)) return fail(std::string(s) + "  - Number out of range");
  return true;
}

bool graph_reader::finish() {
  if (t_.layout == LAYOUT_XY && t_.pairs.empty()) t_.pairs.push_back(xy_pair{});
  if (t_.rows.empty()) return true;
  long columns = long(t_.column_title.size());
  for (const xy_pair& p : t_.pairs) {
    if (p.x_column >= columns || p.y_column >= columns || (p.c > 0 && (p.c < 1 || p.c > columns)))
      return fail("DATATYPE column out of range");
  }
  return true;
}

}  // namespace

bool read_graph_text(std::string_view text, graph_tables& tables, std::string& message) {
  tables = graph_tables{};
  message.clear();
  bool ok;
  try {
    graph_reader reader(tables, message);
    ok = reader.read(text);
  } catch (const std::bad_alloc&) {
    message = "Out of memory (malloc failed)";
    ok = false;
  }
  if (!ok) tables = graph_tables{};
  return ok;
}

bool read_graph_file_text(const std::string& path, std::string& text, std::string& message) {
  text.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  bool ok = f != nullptr;
  if (ok) {
    char buffer[65536];
    size_t n;
    while (text.size() <= graph_file_size_limit && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      text.append(buffer, n);
    ok = !std::ferror(f);
    std::fclose(f);
  }
  if (!ok) {
    message = "Could not open file " + path;
  } else if (text.size() > graph_file_size_limit) {
    message = "Graph file too large";
    ok = false;
  }
  if (!ok) text.clear();
  return ok;
}

bool read_graph_path(const std::string& path, graph_tables& tables, std::string& message) {
  std::string text;
  if (!read_graph_file_text(path, text, message)) {
    tables = graph_tables{};
    return false;
  }
  return read_graph_text(text, tables, message);
}

/*
** }==================================================================
*/

/*
** {==================================================================
** Writing
** ===================================================================
*/

namespace {

void append_keyed(std::string& out, const char* key, std::string_view text) {
  out += key;
  out += ':';
  append_graph_text(out, text);
  out += '\n';
}

}  // namespace

std::string graph_file_text(const graph_tables& t) {
  std::string out;
  out += "PARMS:";
  out += chart_letter[t.chart];
  out += '\n';
  for (const std::string& line : t.title)
    if (!line.empty()) append_keyed(out, "TITLE", line);
  if (!t.row_heading.empty()) append_keyed(out, "TITLEC", t.row_heading);
  if (!t.value_title.empty()) append_keyed(out, "TITLEV", t.value_title);
  append_keyed(out, "TITLEG", t.column_heading);
  for (const std::string& title : t.column_title) append_keyed(out, "TITLEG", title);

  for (size_t r = 0; r < t.rows.size(); ++r) {
    size_t start = out.size();
    for (size_t c = 0; c < t.rows[r].size(); ++c) {
      if (c) out += ',';
      append_graph_value(out, t.rows[r][c]);
    }
    const std::string& title = t.title_of_row(r);
    // A lone missing value would make a blank line, which is skipped on
    // reading: an empty row title keeps the row.
    if (!title.empty() || out.size() == start) out += ':';
    append_graph_text(out, title);
    out += '\n';
  }

  for (int a = 0; a < AXIS_COUNT; ++a) {
    if (t.axis[a] == not_given) continue;
    out += format_graph("%s:%f\n", axis_name[a], double(t.axis[a]));
  }
  if (t.layout == LAYOUT_XY) {
    static const xy_pair default_pair;
    const xy_pair* begin = t.pairs.empty() ? &default_pair : t.pairs.data();
    const xy_pair* end = t.pairs.empty() ? begin + 1 : begin + t.pairs.size();
    for (const xy_pair* p = begin; p != end; ++p)
      out += format_graph("DATATYPE:XY%d,%d,%f\n", p->x_column + 1, p->y_column + 1, double(p->c));
  } else {
    out += "DATATYPE:";
    out += layout_name[t.layout];
    out += '\n';
  }
  for (const floating_title& f : t.floating_titles) {
    out += format_graph("TITLEF:%f,%f,%d,", double(f.x), double(f.y), f.rotation);
    append_graph_text(out, f.text);
    out += '\n';
  }
  for (int f = 0; f < FLAG_COUNT; ++f) {
    out += flag_name[f];
    out += t.flag[f] ? ":ON\n" : ":OFF\n";
    if (f == FLAG_KEY) out += format_graph("KEYPOS:%d\nSHADE:%d\n", t.keypos, t.shade);
  }
  return out;
}

bool write_graph_file(std::FILE* file, const graph_tables& tables) {
  std::string text = graph_file_text(tables);
  std::fwrite(text.data(), 1, text.size(), file);
  return !std::ferror(file);
}

/*
** }==================================================================
*/
