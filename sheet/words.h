// Small helpers the sheet commands share for taking their arguments apart.
#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

inline bool is_blank_char(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

/// Up to `most` words of the text, split at blanks, tabs and line ends.
inline std::vector<std::string> split_args(std::string_view text, size_t most = 64) {
  std::vector<std::string> words;
  size_t i = 0;
  while (words.size() < most) {
    while (i < text.size() && is_blank_char(text[i])) ++i;
    if (i == text.size()) break;
    size_t start = i;
    while (i < text.size() && !is_blank_char(text[i])) ++i;
    words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

/// The first word of the text, or "".
inline std::string first_word(std::string_view text) {
  std::vector<std::string> w = split_args(text, 1);
  return w.empty() ? std::string() : w[0];
}

inline std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

/// True when the word is a non-empty leading part of the keyword (any case).
inline bool keyword_prefix(std::string_view word, std::string_view keyword) {
  if (word.empty() || word.size() > keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
  return true;
}

/// True when the word is the keyword (any case).
inline bool keyword_is(std::string_view word, std::string_view keyword) {
  return word.size() == keyword.size() && keyword_prefix(word, keyword);
}

/// The text without blanks at either end.
inline std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank_char(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank_char(text.back())) text.remove_suffix(1);
  return text;
}

/// Reads a whole number that is all of `text` (an optional sign, then
/// digits). False when the text is anything else or the number is beyond
/// +-1e15.
inline bool whole_number(std::string_view text, long long& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long n = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    n = n * 10 + (text[i] - '0');
    if (n > 1000000000000000LL) return false;
  }
  value = negative ? -n : n;
  return true;
}
