// Component analysis: principal components of k columns (the singular value
// decomposition of the centred, unscaled columns), with each component's
// share of the total variance, the components whose share reaches a limit
// stored as new columns Co1, Co2, ... of component scores, and the
// correlations between components and variables; or, with the option G, a
// multiple plot of the k columns for the graph program.
#pragma once

#include <string_view>
#include <vector>

#include "matrix/svd.h"
#include "stats/column_list.h"

class data_sheet;
struct quorbian_state;

/// "Component analysis [G]": the number of columns from the line or asked
/// for, then the columns one on each line; for the analysis also the limit.
/// Uses every row whose flag is set. Returns 1, or 0 after an error report:
/// no data rows, no number or a number of columns outside 1..column_count
/// (2..column_count for the plot), a word that is no column, a value that is
/// not a finite number, columns none of which varies, no memory, a
/// decomposition that failed (fewer rows than columns), a graph file that
/// cannot be created or written, or a component column that could not be
/// made (the report is printed all the same).
int component_command(quorbian_state& st, std::string_view rest);

/// What the analysis computes.
struct component_analysis {
  int n = 0;                         // rows used
  svdmat s;                          // decomposed: s.a holds U, s.w the singular values
  std::vector<double> share;         // of each component, in the order found
  std::vector<double> correlation;   // k x k, row i: variable i with each component
};

/// Analyses the columns over the selected rows. The caller has checked that
/// there is a selected row, that every value is a finite number and that
/// some column varies.
fit_outcome analyse_components(const data_sheet& sheet, const std::vector<int>& columns, component_analysis& pca);

/// True when a component of this share goes into the worksheet: a limit of
/// 1 or more takes none, 0 or less all, otherwise the shares of at least
/// the limit.
bool component_included(double share, float limit);
