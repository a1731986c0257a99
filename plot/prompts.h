// What the menus' prompts show and how their answers are read: numbers with
// three significant digits, lists of numbers separated by commas, and the
// checks each answer must pass before it changes the graph.
#pragma once

#include <string>
#include <string_view>

#include "graphfile/graph_file.h"

/// A value written with three significant digits: for m = |v|·1.01 when |v|
/// > 1e-5, else 1, the decimals are 3 - (floor(log10(m)) + 1), at least 0
/// (0.25 is "0.250", 150 is "150", 1234 is "1234").
std::string three_digits(double v);

/// Reads numbers separated by commas, blanks allowed around each, the way
/// "%f , %f , %d" reads them: `kinds` holds 'f' for a real and 'd' for an
/// integer. Returns how many were read before the first that is missing or
/// malformed (the rest of the text is not looked at), or -1 when an integer
/// does not fit an int. Reals are read in single precision, so one beyond
/// its range reads as infinite.
int scan_numbers(std::string_view text, std::string_view kinds, double values[]);

/// An axis from the answer to a rescale prompt: three reals, min < max, the
/// increment above 0, all finite, the range and its pixels per unit finite
/// in single precision, and at most max_ticks steps. An answer equal to the
/// default shown keeps the values exactly (the default shows them rounded).
/// False for a bad answer, which leaves the values as they were.
struct axis_values {
  float min = 0, max = 1, inc = 1;
};
std::string axis_default(const axis_values& a);
bool read_axis_answer(std::string_view answer, int pixels, axis_values& a);

/// An integer from lo to hi, read as "%d" reads it (what follows the number
/// is ignored). False for a bad answer, which leaves the value.
bool read_integer_answer(std::string_view answer, int lo, int hi, int& value);

/// An XY pair "x,y[,z]": column numbers from 1 to `columns`, and a third
/// value, if given, 0 or less or a column number; without it -1. Stored
/// counted from 0. False for a bad answer.
bool read_pair_answer(std::string_view answer, int columns, xy_pair& pair);

/// A floating title's position "x,y[,rotation]": -0.1 <= x <= 1.1, -0.1 <= y
/// <= 0.7, the rotation in degrees within 16 bits (0 when absent). An answer
/// equal to the default shown keeps the values exactly. False for a bad
/// answer, which leaves the title as it was.
std::string position_default(const floating_title& f);
bool read_position_answer(std::string_view answer, floating_title& f);
