// Basics: a description of one column over the selected rows.
#pragma once

#include <span>
#include <string_view>

struct quorbian_state;

/// "Basics [G] [ranks] col [if cond]": total, count and mean (also left in
/// XTOTAL, XNUMBER and XMEAN), minimum, maximum, mode, median, variances,
/// standard deviations, standard error, confidence limits for the mean when
/// they are set, skewness and kurtosis, recorded in VV1..VV13; RANKS adds a
/// table of the distinct values with their ranks and cumulative percentages,
/// G (or GNAME) writes the distribution as a graph file for the graph
/// program. Returns 1, or 0 after reporting a failure.
int basics_command(quorbian_state& st, std::string_view rest);

/// The figures Basics prints that do not come from ranking the values.
struct basics_figures {
  long n = 0;
  double total = 0, mean = 0;  // mean 0 when n is 0
  // The rest only from two values on.
  double variance = 0, population_variance = 0;
  double sd = 0, population_sd = 0, se = 0;
  double lower = 0, upper = 0;            // confidence limits for the mean, when asked for
  bool shape = false;                     // false when the values are all equal
  double skewness = 0, kurtosis = 0;
};

/// The figures of the values, in two compensated passes (the total and the
/// mean, then the powers of the deviations from it), with confidence limits
/// at `percent` (0: none).
basics_figures describe_values(std::span<const float> values, float percent);
