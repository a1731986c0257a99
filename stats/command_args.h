// Taking a statistics command's arguments apart: words split at blanks, tabs
// and line ends, each cut to the length a command keeps of a word.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "sheet_model/data_sheet.h"

/// The longest word or condition a statistics command keeps.
constexpr size_t command_word_limit = 120;

/// Up to `most` words of the text, each cut to command_word_limit characters.
inline std::vector<std::string> command_words(std::string_view text, size_t most) {
  std::vector<std::string> words;
  size_t i = 0;
  while (words.size() < most) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) break;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    words.emplace_back(text.substr(start, std::min(i - start, command_word_limit)));
  }
  return words;
}

/// True when the word is a non-empty leading part of the keyword, which is
/// in upper case (the word in any case): S, Sig and SIGNED for SIGNED.
inline bool leading_part_of(std::string_view word, std::string_view keyword) {
  if (word.empty() || word.size() > keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
  return true;
}

/// The line without its line end, for an error's detail.
inline std::string_view without_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

/// True when the word names a column (1..column_count); a variable or
/// nothing gives false.
inline bool column_reference(const data_sheet& sheet, std::string_view word, int& column) {
  return sheet.resolve_reference(word, column) && column > 0;
}

/// Reads a whole number at the start of the text, after blanks, as " %d"
/// reads one: an optional sign, then digits (what follows is ignored). False
/// when there is none. Beyond +-1e9 the number is held at +-1e9, which no
/// count accepts.
inline bool leading_integer(std::string_view text, long long& value) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  long long n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    n = std::min(n * 10 + (text[i] - '0'), 1000000000LL);
  value = negative ? -n : n;
  return true;
}
