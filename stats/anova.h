// Anova: one-way analysis of variance of one column across groups of rows,
// each group given by a condition: every group's size and mean, two-tailed
// t tests between every pair of groups on the pooled within-groups
// variance, and the overall F test; optionally the groups' values as a
// graph file. "Anova N" hands over to the Kruskal-Wallis test.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "probability/accurate_sum.h"

struct quorbian_state;

/// "Anova [G or N] [col]". A first word beginning with N (and naming no
/// column) runs the Kruskal-Wallis test on the column that follows; a word
/// beginning with G (and naming no column), before or after the column,
/// asks for a graph file. Asks for the column when none is given, then for
/// the number of groups (2 to 26) and each group's condition. Returns 1, or
/// 0 after an error report: no data rows, a word that is no column, a bad
/// number of groups, a condition that does not compile, a group without
/// rows, every group of one row, values that do not vary within the groups,
/// a value that is not a finite number, or a graph file that cannot be
/// finished.
int anova_command(quorbian_state& st, std::string_view rest);

/// What the analysis of variance computes.
struct anova_figures {
  long n = 0;                  // items over all groups (a row in two groups counts twice)
  int df_between = 0, df_within = 0;
  std::vector<long> counts;    // per group
  std::vector<double> means;
  double between = 0, within = 0;        // sums of squares
  double ms_between = 0, ms_within = 0;  // mean squares
  double f = 0, p = 0;
  // Group i against each earlier group j: t = (mean j - mean i) / its
  // standard error, and the two-tailed p, at pair(i, j).
  std::vector<double> t, p_pair;
  static size_t pair(size_t i, size_t j) { return i * (i - 1) / 2 + j; }
};

/// The analysis from each group's moments. Every group needs a value, some
/// group two, and the values must vary within some group (else the mean
/// squares divide by zero).
anova_figures compute_anova(std::span<const running_moments> groups);
