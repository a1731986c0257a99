// Basics: a description of one column over the selected rows.
#pragma once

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
