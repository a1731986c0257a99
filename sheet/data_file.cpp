// Data: loads the worksheet from a data file or from the lines that follow
// the command, and saves its selected rows to a data file.
//
// A data file is a fixed-column text table: a header line of labels, where
// the column at which each label begins is where that column's values begin,
// then one line per row. Lines end in LF or CRLF.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "fileio/atomic_file.h"
#include "sheet/data_fields.h"
#include "sheet/separated_file.h"
#include "sheet/sheet_commands.h"
#include "sheet/words.h"

namespace {

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// ---------------------------------------------------------------- reading lines

// Where the lines of a load come from: a data file, read in large blocks, or
// the current input stream (THIS).
class line_source {
 public:
  line_source(quorbian_state& st, std::FILE* file) : st_(st) {
    if (file) reader_.emplace(file);
  }

  // The next line without its line end; false at the end of the input. The
  // line stays valid until the next call. `cut` is set when the line was
  // longer than data_line_limit and the rest of it was skipped, or, with
  // `stop_when_cut`, left unread (a header that long is refused, and a
  // device such as /dev/zero has no line end).
  bool next(std::string_view& line, bool& cut, bool stop_when_cut = false) {
    if (!reader_) {
      if (!st_.io->read_data_line(text_, data_line_limit, cut)) return false;
      line = text_;
    } else if (!reader_->next_line(line, data_line_limit, cut, stop_when_cut)) {
      return false;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return true;
  }
  bool read_error() const { return reader_ && reader_->read_error(); }
  // Room for a line of the current input stream, made beforehand so that
  // reading one then needs no memory.
  void make_room() { text_.reserve(data_line_limit + 2); }

 private:
  quorbian_state& st_;
  std::optional<block_reader> reader_;
  std::string text_;
};

// True for a line that ends the data: one without a word, or whose first
// word is END in any case.
bool ends_data(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && is_space_char(line[i])) ++i;
  if (i == line.size()) return true;
  size_t j = i;
  while (j < line.size() && !is_space_char(line[j])) ++j;
  return keyword_is(line.substr(i, j - i), "END");
}

// ---------------------------------------------------------------- the header

struct header_layout {
  std::vector<size_t> starts;     // where each label (and its field) begins
  std::vector<int> widths;
  std::vector<std::string> labels;
};

// Finds the labels of a header line: a label starts where a character other
// than a blank follows a blank or the start of the line (only the blank
// character separates labels). A column's width is the distance to the next
// label, less one; the last column's runs to the end of the line.
header_layout read_header(const std::string& header) {
  header_layout h;
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] != ' ' && (i == 0 || header[i - 1] == ' ')) h.starts.push_back(i);
  for (size_t j = 0; j < h.starts.size(); ++j) {
    size_t start = h.starts[j];
    size_t next = j + 1 < h.starts.size() ? h.starts[j + 1] - 1 : header.size();
    h.widths.push_back(static_cast<int>(next - start));
    size_t end = header.find(' ', start);
    if (end == std::string::npos) end = header.size();
    h.labels.push_back(header.substr(start, std::min<size_t>(end - start, label_limit)));
  }
  return h;
}

// ---------------------------------------------------------------- load

int read_sheet(quorbian_state& st, line_source& source);

int load(quorbian_state& st, std::string name) {
  if (name.empty()) {
    cmd_print(st, "Enter name of file to read data from\n   (THIS for current input stream):     ");
    std::string answer;
    read_line(st, answer);
    name = first_word(answer);
    if (name.empty()) return report_error(st, ERR_BLANK_LINE, "");
  }
  file_ptr file;
  const bool from_input = keyword_is(name, "THIS");
  if (!from_input) {
    if (char separator = separator_for(name)) return load_separated(st, name, separator);
  }
  if (from_input) {
    cmd_print(st, "Accepting data from current input stream -\nEND to finish\n");
  } else {
    file.reset(std::fopen(name.c_str(), "rb"));
    if (!file) return report_error(st, errno == ENOMEM ? ERR_HEAP : ERR_OPEN_FILE, "");
  }
  line_source source(st, file.get());
  if (file) return read_sheet(st, source);
  // A load from THIS that runs out of memory still reads its lines up to the
  // end of the data: they are data, not commands. Room for them is made
  // first, so that skipping them needs no memory.
  try {
    source.make_room();
    return read_sheet(st, source);
  } catch (const std::bad_alloc&) {
    std::string_view line;
    bool cut = false;
    while (source.next(line, cut) && !ends_data(line)) {
    }
    throw;
  }
}

// Reads a header and the rows after it into a new sheet, which takes the old
// one's place only when the whole input has been read: a load that runs out of
// memory (std::bad_alloc, also thrown here after a container's message) leaves
// the worksheet as it was.
int read_sheet(quorbian_state& st, line_source& source) {
  data_sheet& sheet = st.sheet;
  // Everything about the header is checked before the sheet is touched, so
  // that a load refused here leaves the worksheet as it was.
  std::string_view line;
  bool cut = false;
  if (!source.next(line, cut, true)) {
    // Nothing read: an empty file, or one that cannot be read (a directory).
    if (source.read_error()) return report_error(st, ERR_DISK, "reading DATA file");
    return report_error(st, ERR_BAD_DATA_FORMAT, "");
  }
  if (cut)
    return report_error(st, ERR_BAD_DATA_FORMAT,
                        format_text("- header longer than %d characters", static_cast<int>(data_line_limit)));
  // A label with a NUL byte in it would print shorter than it is (a label of
  // NULs alone as nothing at all), and Data save would write a header with
  // fewer labels than its rows have fields. Such a file is not text anyway.
  if (line.find('\0') != std::string::npos) return report_error(st, ERR_BAD_DATA_FORMAT, "- header is not text");
  header_layout layout = read_header(std::string(line));
  if (layout.starts.empty()) return report_error(st, ERR_BAD_DATA_FORMAT, "");
  const int columns = static_cast<int>(layout.starts.size());
  for (int j = 0; j < columns; ++j) {
    if (layout.widths[static_cast<size_t>(j)] > data_width_limit)
      return report_error(st, ERR_BAD_DATA_FORMAT,
                          format_text("- C%d is wider than %d", j + 1, data_width_limit));
  }
  std::vector<column_header> headers;
  if (!allocation_permitted()) throw std::bad_alloc();
  headers.reserve(static_cast<size_t>(columns) + 3);
  headers.resize(static_cast<size_t>(columns) + 1);
  rv2d matrix;
  if (!matrix.set_size(1, columns + 1)) throw std::bad_alloc();  // the container has said why
  for (int j = 1; j <= columns; ++j) {
    column_header& h = headers[static_cast<size_t>(j)];
    h.label = layout.labels[static_cast<size_t>(j - 1)];
    set_column_format(h, layout.widths[static_cast<size_t>(j - 1)], sheet.default_decimals);
  }

  std::vector<int> decimals(static_cast<size_t>(columns) + 1, 0);
  for (int j = 1; j <= columns; ++j) decimals[static_cast<size_t>(j)] = headers[static_cast<size_t>(j)].decimals();
  int rows = 0;
  while (source.next(line, cut)) {
    if (ends_data(line)) break;
    if (rows > 0 && !matrix.add_row(-1)) throw std::bad_alloc();  // the container has said why
    float* row = matrix[rows];
    for (int j = 1; j <= columns; ++j) {
      size_t start = layout.starts[static_cast<size_t>(j - 1)];
      if (start >= line.size()) {
        row[j] = 0;  // the line ended before this field
        continue;
      }
      size_t length = j < columns ? static_cast<size_t>(layout.widths[static_cast<size_t>(j - 1)]) + 1
                                  : line.size() - start;
      length = std::min(length, line.size() - start);
      const char* field = line.data() + start;
      row[j] = static_cast<float>(field_value(field, field + length));
      int places = decimals_in(field, length);
      if (places > decimals[static_cast<size_t>(j)]) decimals[static_cast<size_t>(j)] = places;
    }
    ++rows;
    st.check_interrupt_every(rows);
  }
  for (int j = 1; j <= columns; ++j) {
    column_header& h = headers[static_cast<size_t>(j)];
    if (decimals[static_cast<size_t>(j)] > h.decimals()) set_column_format(h, h.width(), decimals[static_cast<size_t>(j)]);
  }
  // Nothing below needs memory.
  sheet.matrix.swap(matrix);
  sheet.headers.swap(headers);
  sheet.column_count = columns;
  sheet.row_count = rows;
  sheet.current_row = 0;
  if (source.read_error()) report_error(st, ERR_DISK, "reading DATA file");

  widen_command(st, "");
  cmd_print(st, "Adjusting data format...");
  for (int j = 1; j <= columns; ++j) sheet.fit_column_width(st, j);
  cmd_print(st, "  Completed\n");
  return st.error_flag ? 0 : 1;
}

// ---------------------------------------------------------------- save

// Writes the text, without its trailing blank when it is the last column's.
void put_field(std::string& out, const std::string& text, bool last) {
  out.append(text, 0, last && !text.empty() ? text.size() - 1 : text.size());
}

// Writes the selected rows, the columns first widened to their values.
int save_widened(quorbian_state& st, const std::string& name) {
  data_sheet& sheet = st.sheet;
  // A saved file must load again as it was written: every column at most 12
  // wide (after widening for the values saved) and the lines within the
  // reader's limit.
  size_t line_length = 0;
  for (int c = 1; c <= sheet.column_count; ++c) {
    sheet.fit_column_width(st, c);
    int width = sheet.headers[static_cast<size_t>(c)].width();
    if (width > data_width_limit)
      return report_error(st, ERR_BAD_VALUE,
                          format_text("- C%d is %d wide, more than a data file holds: Format it to %d or less",
                                      c, width, data_width_limit));
    line_length += static_cast<size_t>(width) + 1;
  }
  if (line_length - 1 > data_line_limit)
    return report_error(st, ERR_BAD_VALUE,
                        format_text("- too many columns for a data file (lines of %d characters at most)",
                                    static_cast<int>(data_line_limit)));

  atomic_file file;
  if (!file.open(name)) return report_error(st, ERR_OPEN_FILE, name);
  std::string out;
  for (int c = 1; c <= sheet.column_count; ++c)
    put_field(out, format_label(sheet.headers[static_cast<size_t>(c)]), c == sheet.column_count);
  out += '\n';
  std::fputs(out.c_str(), file.file());
  bool warned = false;
  for (int r = 0; r < sheet.row_count; ++r) {
    st.check_interrupt_every(r);
    if (!saving_row(st, r, warned)) continue;
    out.clear();
    for (int c = 1; c <= sheet.column_count; ++c)
      put_field(out, sheet.format_value(c, sheet.cell(r, c)), c == sheet.column_count);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), file.file());
  }
  if (!file.commit()) return report_error(st, ERR_DISK, "writing DATA file");
  return 1;
}

int save(quorbian_state& st, std::string name) {
  data_sheet& sheet = st.sheet;
  if (name.empty()) {
    cmd_print(st, "Enter name of file to save data to:     ");
    std::string answer;
    read_line(st, answer);
    name = first_word(answer);
    if (name.empty()) return report_error(st, ERR_BLANK_LINE, "");
  }

  if (char separator = separator_for(name)) return save_separated(st, name, separator);

  if (sheet.column_count == 0) return report_error(st, ERR_BAD_VALUE, "- there are no columns to save");
  // A save that runs out of memory gives the columns back their widths.
  std::vector<int> widths(static_cast<size_t>(sheet.column_count) + 1);
  for (int c = 1; c <= sheet.column_count; ++c) widths[static_cast<size_t>(c)] = sheet.headers[static_cast<size_t>(c)].width();
  try {
    return save_widened(st, name);
  } catch (const std::bad_alloc&) {
    for (int c = 1; c <= sheet.column_count; ++c) {
      column_header& h = sheet.headers[static_cast<size_t>(c)];
      set_column_format(h, widths[static_cast<size_t>(c)], h.decimals());
    }
    throw;
  }
}

// The next word of the text from `pos` on ("" when there is none), without
// allocating: a Data THIS that runs out of memory must know it is one.
std::string_view next_word(std::string_view text, size_t& pos) {
  while (pos < text.size() && is_blank_char(text[pos])) ++pos;
  size_t start = pos;
  while (pos < text.size() && !is_blank_char(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

}  // namespace

int data_command(quorbian_state& st, std::string_view rest) {
  size_t pos = 0;
  std::string_view first = next_word(rest, pos), second = next_word(rest, pos);
  if (keyword_prefix(first, "SAVE")) return save(st, std::string(second));
  return load(st, std::string(first));
}
