// Data for comma- and tab-separated files. The first record holds the
// labels; every later record holds one field a column. An empty field is a
// missing value (not-a-number); a column with a field that is not a number
// is text and is left out; a record with another number of fields than the
// labels is refused. The whole file is read into a new matrix before the
// worksheet is replaced, so a refused load leaves the worksheet as it was.

#include "sheet/separated_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "fileio/atomic_file.h"
#include "sheet/sheet_commands.h"
#include "sheet/words.h"

// ---------------------------------------------------------------- records

record_reader::record_reader(block_reader& in, char separator) : in_(in), separator_(separator) {
  for (char c : {separator, '\n', '\r', '"'}) special_[static_cast<unsigned char>(c)] = true;
}

bool record_reader::next(std::vector<std::string_view>& fields) {
  fields.clear();
  text_.clear();
  ends_.clear();
  enum { field_start, unquoted, quoted, quote_seen } state = field_start;
  bool carriage_return = false;  // outside quotes, waiting for a line feed
  bool any = false;
  bool ended = false;
  const long first_line = lines_ + 1;
  while (!ended) {
    std::string_view chunk = in_.bytes();
    if (chunk.empty()) break;
    any = true;
    const char* p = chunk.data();
    const size_t n = chunk.size();
    size_t i = 0;
    while (i < n) {
      if (state == quoted) {
        const void* quote = std::memchr(p + i, '"', n - i);
        const size_t stop = quote ? static_cast<size_t>(static_cast<const char*>(quote) - p) : n;
        lines_ += std::count(p + i, p + stop, '\n');
        text_.append(p + i, stop - i);
        i = stop;
        if (quote) {
          state = quote_seen;
          ++i;
        }
        continue;
      }
      const char c = p[i];
      if (state == quote_seen) {
        if (c == '"') {  // a doubled quote stands for one
          text_ += '"';
          state = quoted;
          ++i;
          continue;
        }
        state = unquoted;
      }
      if (carriage_return) {
        carriage_return = false;
        if (c != '\n') {
          text_ += '\r';
          state = unquoted;
        }
      }
      if (c == '\n') {
        ++lines_;
        ++i;
        ended = true;
        break;
      }
      if (c == separator_) {
        ends_.push_back(text_.size());
        state = field_start;
        ++i;
      } else if (c == '\r') {
        carriage_return = true;
        ++i;
      } else if (c == '"' && state == field_start) {
        state = quoted;
        ++i;
      } else {
        // A run of ordinary characters; a quote inside an unquoted field is
        // kept as it stands.
        size_t stop = i + 1;
        while (stop < n && !special_[static_cast<unsigned char>(p[stop])]) ++stop;
        text_.append(p + i, stop - i);
        i = stop;
        state = unquoted;
      }
    }
    in_.take(i);
  }
  if (!any) return false;
  record_line_ = first_line;
  open_quote_ = state == quoted;
  if (ends_.empty() && text_.empty() && state == field_start) return true;  // an empty line
  ends_.push_back(text_.size());
  size_t start = 0;
  for (size_t end : ends_) {
    fields.emplace_back(text_.data() + start, end - start);
    start = end;
  }
  return true;
}

char separator_for(std::string_view name) {
  auto ends_with = [&](std::string_view suffix) {
    return name.size() > suffix.size() && keyword_is(name.substr(name.size() - suffix.size()), suffix);
  };
  if (ends_with(".CSV")) return ',';
  if (ends_with(".TSV") || ends_with(".TAB")) return '\t';
  return 0;
}

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// What the load learns of a column of the file.
struct column_facts {
  std::string label;
  int decimals = 0;
  long missing = 0;       // empty fields
  long text_line = 0;     // line of the first field that is not a number; 0: none
  std::string text;       // that field
};

// A label is one word of printable characters.
bool valid_label(std::string_view label) {
  if (label.empty()) return false;
  for (char c : label) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7f) return false;
  }
  return true;
}

// The field shortened for a message.
std::string shown(std::string_view field) {
  std::string out;
  for (char c : field.substr(0, 20)) out += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
  return field.size() > 20 ? out + "..." : out;
}

}  // namespace

// ---------------------------------------------------------------- load

int load_separated(quorbian_state& st, const std::string& name, char separator) {
  file_ptr file(std::fopen(name.c_str(), "rb"));
  if (!file) return report_error(st, ERR_OPEN_FILE, "");
  block_reader in(file.get());
  if (in.bytes().substr(0, 3) == byte_order_mark) in.take(3);
  record_reader records(in, separator);
  std::vector<std::string_view> fields;

  if (!records.next(fields)) {
    if (in.read_error()) return report_error(st, ERR_DISK, "reading DATA file");
    return report_error(st, ERR_BAD_DATA_FORMAT, "");
  }
  if (fields.empty()) return report_error(st, ERR_BAD_DATA_FORMAT, "- the first line holds no labels");
  const size_t columns = fields.size();
  std::vector<column_facts> facts(columns);
  for (size_t j = 0; j < columns; ++j) {
    facts[j].label = std::string(trim_blanks(fields[j]));
    facts[j].decimals = st.sheet.default_decimals;
  }
  if (columns > static_cast<size_t>(std::numeric_limits<int>::max() - 1))
    return report_error(st, ERR_BAD_DATA_FORMAT, "- too many columns");

  rv2d matrix;
  if (!matrix.set_size(0, static_cast<int>(columns) + 1)) return report_error(st, ERR_HEAP, "");
  const float missing = std::numeric_limits<float>::quiet_NaN();
  while (records.next(fields)) {
    st.check_interrupt_every(records.line());
    if (fields.empty()) continue;  // an empty line
    if (fields.size() != columns)
      return report_error(st, ERR_BAD_DATA_FORMAT,
                          format_text("- line %ld has %zu field%s, the labels %zu", records.line(), fields.size(),
                                      fields.size() == 1 ? "" : "s", columns));
    if (!matrix.add_row(-1)) return report_error(st, ERR_HEAP, "");
    float* row = matrix[matrix.nrows() - 1];
    for (size_t j = 0; j < columns; ++j) {
      std::string_view field = fields[j];
      column_facts& f = facts[j];
      if (std::all_of(field.begin(), field.end(), is_space_char)) {
        row[j + 1] = missing;
        ++f.missing;
        continue;
      }
      bool whole = false;
      row[j + 1] = static_cast<float>(field_value(field.data(), field.data() + field.size(), &whole));
      if (!whole || field.find('\0') != std::string_view::npos) {
        if (f.text_line == 0) {
          f.text_line = records.line();
          f.text = shown(field);
        }
        continue;
      }
      f.decimals = std::max(f.decimals, decimals_in(field.data(), field.size()));
    }
  }
  if (records.open_quote())
    return report_error(st, ERR_BAD_DATA_FORMAT,
                        format_text("- the quoted field that begins on line %ld is not closed", records.line()));
  if (in.read_error()) return report_error(st, ERR_DISK, "reading DATA file");
  file.reset();

  // Text columns go, last first, so that the numbers of the others hold.
  for (size_t j = columns; j-- > 0;)
    if (facts[j].text_line != 0) matrix.del_col(static_cast<int>(j) + 1);
  std::vector<column_facts> kept;
  for (column_facts& f : facts) {
    if (f.text_line != 0)
      out_print(st, "\nColumn %s holds text (line %ld: \"%s\"): left out\n", shown(f.label).c_str(), f.text_line,
                f.text.c_str());
    else
      kept.push_back(std::move(f));
  }
  if (kept.empty()) return report_error(st, ERR_BAD_DATA_FORMAT, "- no column holds numbers");
  const int count = static_cast<int>(kept.size());
  const int rows = matrix.nrows();
  if (rows == 0 && !matrix.add_row(-1)) return report_error(st, ERR_HEAP, "");  // the sheet's spare row

  std::vector<column_header> headers;
  try {
    if (!allocation_permitted()) throw std::bad_alloc();
    headers.reserve(static_cast<size_t>(count) + 3);
    headers.resize(static_cast<size_t>(count) + 1);
  } catch (const std::bad_alloc&) {
    return report_error(st, ERR_HEAP, "");
  }
  for (int c = 1; c <= count; ++c) {
    column_facts& f = kept[static_cast<size_t>(c - 1)];
    column_header& h = headers[static_cast<size_t>(c)];
    std::string label = f.label.substr(0, label_limit);
    if (!valid_label(label)) {
      std::string given = shown(f.label);
      label = format_text("C%d", c);
      out_print(st, "\n\"%s\" is not a column label: labelled %s instead\n", given.c_str(), label.c_str());
    }
    h.label = label;
    set_column_format(h, std::min(static_cast<int>(label.size()), data_width_limit), f.decimals);
  }

  // The old sheet goes here.
  data_sheet& sheet = st.sheet;
  sheet.matrix.swap(matrix);
  sheet.headers.swap(headers);
  sheet.column_count = count;
  sheet.row_count = rows;
  sheet.current_row = 0;

  widen_command(st, "");
  cmd_print(st, "Adjusting data format...");
  for (int c = 1; c <= count; ++c) sheet.fit_column_width(st, c);
  cmd_print(st, "  Completed\n");
  bool any_missing = false;
  for (int c = 1; c <= count; ++c) {
    const column_facts& f = kept[static_cast<size_t>(c - 1)];
    if (f.missing == 0) continue;
    if (!any_missing) out_print(st, "\nEmpty fields, held as missing values (not-a-number):\n");
    any_missing = true;
    out_print(st, "  C%d %s: %ld\n", c, sheet.headers[static_cast<size_t>(c)].label.c_str(), f.missing);
  }
  return 1;
}

// ---------------------------------------------------------------- save

namespace {

// The text as one field: quoted, with its quotes doubled, when it holds the
// separator, a quote or a line end, or begins with a byte-order mark (which
// a reader would drop at the start of the file).
void put_field(std::string& out, std::string_view text, char separator) {
  if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string_view::npos &&
      text.substr(0, 3) != byte_order_mark) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

bool saving_row(quorbian_state& st, int r, bool& warned) {
  if (st.sheet.row_valid(r)) return true;
  if (!warned) {
    st.io->beep();
    cmd_print(st, "    \nWarning - data set narrowed down, only saving selected rows...");
    warned = true;
  }
  return false;
}

int save_separated(quorbian_state& st, const std::string& name, char separator) {
  data_sheet& sheet = st.sheet;
  if (sheet.column_count == 0) return report_error(st, ERR_BAD_VALUE, "- there are no columns to save");
  atomic_file file;
  if (!file.open(name)) return report_error(st, ERR_OPEN_FILE, name);
  std::string out;
  for (int c = 1; c <= sheet.column_count; ++c) {
    if (c > 1) out += separator;
    put_field(out, sheet.headers[static_cast<size_t>(c)].label, separator);
  }
  out += '\n';
  bool warned = false;
  char number[400];
  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    if (!saving_row(st, r, warned)) continue;
    for (int c = 1; c <= sheet.column_count; ++c) {
      if (c > 1) out += separator;
      const float value = sheet.cell(r, c);
      if (std::isnan(value)) {
        // A missing value is an empty field; alone on its line it is
        // quoted, since an empty line is no record.
        if (sheet.column_count == 1) out += "\"\"";
        continue;
      }
      const int decimals = sheet.headers[static_cast<size_t>(c)].decimals();
      const int length = std::snprintf(number, sizeof number, "%.*f", decimals, static_cast<double>(value));
      if (length >= 0 && length < static_cast<int>(sizeof number))
        out.append(number, static_cast<size_t>(length));
      else
        out += format_text("%.*f", decimals, static_cast<double>(value));
    }
    out += '\n';
    if (out.size() >= (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), file.file());
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), file.file());
  if (!file.commit()) return report_error(st, ERR_DISK, "writing DATA file");
  return 1;
}
