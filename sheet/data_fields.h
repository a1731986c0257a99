// What the fixed-column and the comma- or tab-separated data files share:
// reading a file in large blocks, and turning a field's text into a number
// and a count of decimal places.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The blanks of the C locale: space, tab, line feed, vertical tab, form
/// feed, carriage return.
inline bool is_space_char(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit_char(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter_char(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

/// The number a field holds: blanks skipped, then a decimal number (an
/// optional sign, digits with an optional point, an optional exponent) up to
/// the first character that cannot continue it; 0 when the field does not
/// begin with one. The words printf writes for values that are not finite
/// (inf, -inf, nan, -nan) read back when they stand alone, so that a saved
/// sheet loads as it was; a word that merely begins like them ("Nancy",
/// "Info") is not a number, and neither is more than the 0 of "0x1A".
/// The field ends at `end` or at a NUL byte. `whole` tells whether the
/// number was all the field held, blanks aside.
inline double field_value(const char* p, const char* end, bool* whole = nullptr) {
  auto at_end = [&](const char* q) { return q == end || *q == '\0'; };
  auto rest_blank = [&](const char* q) {
    while (!at_end(q) && is_space_char(*q)) ++q;
    return at_end(q);
  };
  if (whole) *whole = false;
  while (p != end && is_space_char(*p)) ++p;
  const char* start = p;
  if (p != end && (*p == '+' || *p == '-')) ++p;
  if (!at_end(p) && is_letter_char(*p)) {
    const char* q = p;
    while (!at_end(q) && is_letter_char(*q)) ++q;
    std::string word(p, q);
    for (char& c : word) c = static_cast<char>(c & ~0x20);
    bool alone = at_end(q) || is_space_char(*q);
    if (!alone || (word != "INF" && word != "INFINITY" && word != "NAN")) return 0;
    if (whole) *whole = rest_blank(q);
    return std::strtod(std::string(start, q).c_str(), nullptr);
  }
  // The digits are gathered as they are checked: up to 19 of them fit in
  // an integer, and when that integer and the power of ten are exact as
  // doubles, one multiplication or division rounds as the full conversion
  // would. Anything else goes through std::from_chars.
  const char* q = p;
  bool digits = false;
  unsigned long long mantissa = 0;
  int significant = 0, scale = 0;
  auto take_digit = [&](char c) {
    if (significant < 19) {
      mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
      if (mantissa != 0) ++significant;
      return true;
    }
    return false;
  };
  bool exact = true;
  // A NUL is no digit, so the loops need only watch for the end.
  for (; q != end && is_digit_char(*q); ++q) {
    digits = true;
    if (!take_digit(*q)) exact = false;
  }
  if (q != end && *q == '.')
    for (++q; q != end && is_digit_char(*q); ++q) {
      digits = true;
      if (!take_digit(*q)) exact = false;
      --scale;
    }
  if (!digits) return 0;
  if (q != end && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    bool minus = false;
    if (e != end && (*e == '+' || *e == '-')) minus = *e++ == '-';
    if (e != end && is_digit_char(*e)) {
      int power = 0;
      for (; e != end && is_digit_char(*e); ++e)
        if (power < 10000) power = power * 10 + (*e - '0');
      scale += minus ? -power : power;
      q = e;
    }
  }
  if (whole) *whole = rest_blank(q);
  static constexpr double exact_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (exact && mantissa <= (1ULL << 53) && scale >= -22 && scale <= 22) {
    double value = static_cast<double>(mantissa);
    value = scale < 0 ? value / exact_powers[-scale] : value * exact_powers[scale];
    return *start == '-' ? -value : value;
  }
  double value = 0;
  auto [stop, failure] = std::from_chars(*start == '+' ? start + 1 : start, q, value);
  (void)stop;
  // Past the range of doubles: infinity or the nearest tiny value, as the
  // C library gives them.
  if (failure != std::errc()) return std::strtod(std::string(start, q).c_str(), nullptr);
  return value;
}

/// Number of characters other than the blank that follow the last "." of
/// the field (0 without a ".").
inline int decimals_in(const char* field, size_t length) {
  size_t i = length;
  while (i > 0 && field[i - 1] != '.') --i;
  if (i == 0) return 0;
  int count = 0;
  for (; i < length; ++i)
    if (field[i] != ' ') ++count;
  return count;
}

/// Reads a file in large blocks and hands out its lines or its bytes.
class block_reader {
 public:
  /// Blocks of `block` bytes, or fewer for a smaller file (never fewer
  /// than a long line needs).
  explicit block_reader(std::FILE* file, size_t block = 1 << 18) : file_(file) {
    struct stat facts;
    if (block > small_block && fstat(fileno(file), &facts) == 0 && S_ISREG(facts.st_mode) &&
        facts.st_size >= 0 && static_cast<unsigned long long>(facts.st_size) < block)
      block = std::max(small_block, static_cast<size_t>(facts.st_size) + 1);
    buffer_.reset(new char[block]);
    size_ = block;
  }

  /// The next line without its line feed; false at the end of the file.
  /// A line longer than `limit` is cut there and `cut` is set; the rest is
  /// skipped, or with `stop_when_cut` left unread (a file without line ends,
  /// such as /dev/zero, must not be read to its end).
  bool next_line(std::string_view& line, size_t limit, bool& cut, bool stop_when_cut = false) {
    cut = false;
    for (;;) {
      const char* begin = buffer_.get() + pos_;
      const size_t have = end_ - pos_;
      if (const void* nl = std::memchr(begin, '\n', have)) {
        const size_t length = static_cast<size_t>(static_cast<const char*>(nl) - begin);
        cut = length > limit;
        line = std::string_view(begin, cut ? limit : length);
        pos_ += length + 1;
        return true;
      }
      if (have > limit) {
        long_line_.assign(begin, limit);
        line = long_line_;
        cut = true;
        if (stop_when_cut) return true;
        pos_ = end_;
        while (fill()) {
          const char* from = buffer_.get() + pos_;
          if (const void* nl = std::memchr(from, '\n', end_ - pos_)) {
            pos_ += static_cast<size_t>(static_cast<const char*>(nl) - from) + 1;
            return true;
          }
          pos_ = end_;
        }
        return true;
      }
      if (!fill()) {
        if (pos_ == end_) return false;
        line = std::string_view(buffer_.get() + pos_, end_ - pos_);
        pos_ = end_;
        return true;
      }
    }
  }

  /// The bytes read and not yet taken; empty at the end of the file.
  std::string_view bytes() {
    if (pos_ == end_) fill();
    return std::string_view(buffer_.get() + pos_, end_ - pos_);
  }
  /// Takes n of the bytes handed out by bytes().
  void take(size_t n) { pos_ += n; }

  bool read_error() const { return std::ferror(file_) != 0; }

 private:
  // Keeps the bytes not yet taken, moved to the front, and reads more after
  // them; false when nothing more could be read.
  bool fill() {
    if (eof_) return false;
    const size_t keep = end_ - pos_;
    if (keep > 0 && pos_ > 0) std::memmove(buffer_.get(), buffer_.get() + pos_, keep);
    pos_ = 0;
    end_ = keep;
    const size_t got = std::fread(buffer_.get() + end_, 1, size_ - end_, file_);
    if (got == 0) {
      eof_ = true;
      return false;
    }
    end_ += got;
    return true;
  }

  static constexpr size_t small_block = 1 << 13;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  std::string long_line_;
};
