// Chisq: the chi-squared test of a contingency table, with and without
// Yates' correction, and Fisher's exact test of a 2 x 2 table. The table is
// typed in (N) or counted from the worksheet, a condition for each table
// column and each table row; it is printed with percentages and expected
// values and can be written as a bar-chart graph file.
#pragma once

#include <string_view>

struct quorbian_state;

/// The largest table: rows are named by the letters A to Z, and a graph
/// file holds at most 100 columns.
constexpr int chisq_row_limit = 26;
constexpr int chisq_column_limit = 100;

/// "Chisq [G] [Fish] [Num] [cols rows]". Returns 1, or 0 after an error
/// report (no data rows in counted mode, no number or a bad number of rows
/// or columns, a row of values short or not numbers, a count below 0, an
/// empty condition line). A graph file that cannot be created is reported
/// and the command goes on without it.
int chisq_command(quorbian_state& st, std::string_view rest);

/// Fisher's exact probability of the 2 x 2 table a1 a2 / b1 b2 (counts,
/// taken as whole numbers): the probability, with the margins fixed, of the
/// observed table and those further from independence in the same
/// direction, read along the smallest cell (the other tail when that sum
/// passes one half). Each term comes from log factorials in double
/// precision, and there is one term for each value from 0 up to the
/// smallest count, so the work is bounded by the limits below.
/// Returns -1 when it is not computed: no count is below
/// fisher_smallest_limit, or the table holds more than fisher_total_limit.
double fisher_exact(double a1, double a2, double b1, double b2);
constexpr double fisher_smallest_limit = 1000;
constexpr double fisher_total_limit = 1e9;
