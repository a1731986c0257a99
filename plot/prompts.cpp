// Reading and checking the answers of the menus' prompts.

#include "plot/prompts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plot/render.h"

std::string three_digits(double v) {
  const double m = std::fabs(v) > 1e-5 ? std::fabs(v) * 1.01 : 1;
  const int decimals = std::max(0, 3 - (static_cast<int>(std::floor(std::log10(m))) + 1));
  char format[16];
  std::snprintf(format, sizeof format, "%%.%df", decimals);
  const int n = std::snprintf(nullptr, 0, format, v);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  std::snprintf(out.data(), out.size() + 1, format, v);
  return out;
}

int scan_numbers(std::string_view text, std::string_view kinds, double values[]) {
  const std::string s(text);  // strtof and strtol need the end of the text
  const char* p = s.c_str();
  int count = 0;
  for (char kind : kinds) {
    if (count > 0) {
      while (std::isspace(static_cast<unsigned char>(*p))) ++p;
      if (*p != ',') break;
      ++p;
    }
    char* end = nullptr;
    errno = 0;
    if (kind == 'd') {
      const long v = std::strtol(p, &end, 10);
      if (end == p) break;
      if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return -1;
      values[count] = static_cast<double>(v);
    } else {
      const float v = std::strtof(p, &end);
      if (end == p) break;
      values[count] = v;
    }
    p = end;
    ++count;
  }
  return count;
}

std::string axis_default(const axis_values& a) {
  return three_digits(a.min) + "," + three_digits(a.max) + "," + three_digits(a.inc);
}

bool read_axis_answer(std::string_view answer, int pixels, axis_values& a) {
  if (answer == axis_default(a)) return true;
  double v[3];
  if (scan_numbers(answer, "fff", v) != 3) return false;
  const float min = static_cast<float>(v[0]), max = static_cast<float>(v[1]), inc = static_cast<float>(v[2]);
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(inc)) return false;
  if (!(max > min) || !(inc > 0)) return false;
  const float range = max - min;
  if (!std::isfinite(range) || !std::isfinite(static_cast<float>(pixels) / range)) return false;
  if (static_cast<double>(range) / inc > max_ticks) return false;
  a = {min, max, inc};
  return true;
}

bool read_integer_answer(std::string_view answer, int lo, int hi, int& value) {
  double v[1];
  if (scan_numbers(answer, "d", v) != 1 || v[0] < lo || v[0] > hi) return false;
  value = static_cast<int>(v[0]);
  return true;
}

bool read_pair_answer(std::string_view answer, int columns, xy_pair& pair) {
  double v[3];
  const int n = scan_numbers(answer, "ddf", v);
  if (n < 2) return false;
  auto column = [columns](double c) { return c >= 1 && c <= columns; };
  if (!column(v[0]) || !column(v[1])) return false;
  const double c = n == 3 ? v[2] : -1;
  if (!std::isfinite(c) || !(c <= 0 || column(c))) return false;
  pair = {static_cast<int>(v[0]) - 1, static_cast<int>(v[1]) - 1, static_cast<float>(c)};
  return true;
}

std::string position_default(const floating_title& f) {
  return three_digits(f.x) + "," + three_digits(f.y) + "," + std::to_string(f.rotation);
}

bool read_position_answer(std::string_view answer, floating_title& f) {
  if (answer == position_default(f)) return true;
  double v[3];
  const int n = scan_numbers(answer, "ffd", v);
  if (n < 2) return false;
  const double rotation = n == 3 ? v[2] : 0;
  // Compared in single precision, as read: -0.1 typed is within the bounds.
  const float x = static_cast<float>(v[0]), y = static_cast<float>(v[1]);
  if (!(x >= -0.1f && x <= 1.1f) || !(y >= -0.1f && y <= 0.7f)) return false;
  if (rotation < -32768 || rotation > 32767) return false;
  f.x = x;
  f.y = y;
  f.rotation = static_cast<int>(rotation);
  return true;
}
