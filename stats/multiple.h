// Multiple regression: the least-squares fit of one column on k others,
// through the singular value decomposition of the centred and scaled
// independent columns, with the standard error, t and p of each coefficient,
// the variance ratio F and the multiple correlation coefficient R, and the
// fitted values into a column.
#pragma once

#include <string_view>
#include <vector>

#include "stats/column_list.h"

class data_sheet;
struct quorbian_state;

/// "Multiple regression [col [col]]": the dependent column and an optional
/// column for the predicted values; asks for k and the k independent columns.
/// Uses every row whose flag is set. Returns 1, or 0 after an error report:
/// no data rows, a word that is no column, no number or a number of columns
/// outside 1..column_count, fewer than k + 2 rows, a dependent column that
/// does not vary, a value that is not a finite number, no memory, or a
/// decomposition that did not converge.
int multiple_command(quorbian_state& st, std::string_view rest);

/// What Multiple regression computes.
struct multiple_fit {
  int n = 0;            // rows used
  int df = 0;           // n - k - 1
  double a = 0;         // the intercept
  std::vector<double> b, se, t, p;  // per independent column
  double y_mean = 0;
  std::vector<double> mean;         // of each independent column
  double ss_reg = 0, ms_res = 0, f = 0, p_f = 0, r = 0;
};

/// Fits column y on the columns x over the selected rows. The caller has
/// checked that there are at least x.size() + 2 of them, that y varies and
/// that every value is a finite number.
fit_outcome fit_multiple(const data_sheet& sheet, int y, const std::vector<int>& x, multiple_fit& fit);

/// The fitted value of row r, ȳ + Σ b_i·(x_i − mean_i) (which is a + Σ b_i·x_i
/// without the cancellation of a large intercept).
double fitted_value(const data_sheet& sheet, int r, const std::vector<int>& x, const multiple_fit& fit);
