// The Kruskal-Wallis test: the groups of rows given by conditions compared
// by the ranks of one column's values, all groups ranked together. It has
// no command of its own: "Anova N col" runs it.
#pragma once

#include <string>
#include <vector>

class rank_table;
struct quorbian_state;

/// Runs the test on the column named by `column_word` (asked for when it
/// is empty): asks for the number of groups (2 to 26) and each group's
/// condition, and prints each group's size and mean rank, the pairwise
/// differences of mean ranks with their probabilities, and H with its tie
/// correction. Uses every row whose flag is set. Returns 1, or 0 after an
/// error report: a word that is no column, a bad number of groups, a
/// condition that does not compile, a group without rows, a value that is
/// not a number, all values equal, or memory short for the ranking.
int kruskal_wallis(quorbian_state& st, const std::string& column_word);

/// What the test computes.
struct kruskal_figures {
  long n = 0;                       // items over all groups
  std::vector<long> counts;         // per group
  std::vector<double> mean_ranks;
  bool ties = false;                // some value is shared by two or more items
  double h = 0, p = 0;              // H corrected for ties, and its chi-squared probability
  // Group u against each earlier group v: the difference of mean ranks and
  // its two-tailed probability corrected for multiple comparisons, at
  // pair(u, v).
  std::vector<double> d, p_pair;
  static size_t pair(size_t u, size_t v) { return u * (u - 1) / 2 + v; }
};

/// The test from a table that has ranked every group's items together
/// (sort_and_rank done). Ranks, rank sums and H are worked out here in
/// double from the numbers of items of each distinct value. Every group
/// needs an item and the items must not all be equal.
kruskal_figures compute_kruskal(const rank_table& table);
