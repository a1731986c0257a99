// A large worksheet made by a fixed generator, and the text the statistics
// commands must print for it, worked out apart from the commands: from the
// values as the data have them (one decimal), with sums in long double,
// compensated, deviations taken in a second pass from the mean. The figures
// are then right to far more digits than any command prints, so a command
// whose sums drift (single precision over a million rows loses the third or
// fourth digit) prints something else.
//
// Shared by large_sample_test (a million rows) and large_sample_bench (a
// million and ten million).
#pragma once

#include <string>

class data_sheet;

/// Columns X (normal, mean 50, standard deviation 10), Y (X plus a normal
/// difference of mean 1 and standard deviation 5), both to one decimal and
/// shown with one decimal, and G (the group 1, 2 or 3, at random), every
/// row selected, always the same for the same number of rows. False when
/// memory is short.
bool make_large_sample(data_sheet& sheet, int rows);

/// What "Basics X" prints, with confidence limits at `percent` (0: none).
std::string expected_basics(const data_sheet& sheet, float percent);
/// What "Ttest P X Y" prints.
std::string expected_paired(const data_sheet& sheet, float percent);
/// What "Ttest X" prints with the conditions "G = <a>" and "G = <b>".
std::string expected_unpaired(const data_sheet& sheet, int a, int b, float percent);
/// What "Anova X" prints with the three groups "G = 1", "G = 2", "G = 3".
std::string expected_anova(const data_sheet& sheet);
/// What "Anova N X" prints with the same three groups.
std::string expected_kruskal(const data_sheet& sheet);
