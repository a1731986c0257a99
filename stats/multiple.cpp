/*
 * Fits one column on k others by least squares over the rows whose flag is set, and runs the
 * command that asks for the columns, prints the fit and can store fitted values. multiple_command
 * reads the dependent column and an optional prediction column from its argument or from a prompt,
 * then the count and the independent columns. It checks the data with usable_data and only then
 * calls fit_multiple, so a failed check or fit prints and records nothing. fit_multiple centres
 * and scales the independent columns, solves through a singular value decomposition and maps the
 * scaled solution back to coefficients, standard errors, t, p, F and R. fitted_value rebuilds each
 * row's prediction from the means stored in the fit.
 */
#include "stats/multiple.h"

#include <cmath>
#include <string>

#include "expr/quorbian_state.h"
#include "matrix/svd.h"
#include "probability/probability.h"
#include "stats/column_list.h"
#include "stats/command_args.h"

namespace {

/// Reports the error and returns false when the data cannot be fitted.
bool usable_data(quorbian_state& st, int y, const std::vector<int>& x) {
  const data_sheet& sheet = st.sheet;
  const int k = int(x.size());
  // Two more rows than columns keep the residual degrees of freedom, n − k − 1, at one or more;
  // with k = 2 the message asks for 4 rows.
  if (selected_rows(sheet) < k + 2)
    return report_error(st, ERR_NO_DATA_ROWS, format_text(" - the regression needs at least %d rows", k + 2));
  // The dependent column goes first in the list, so it is checked for finite values along with the
  // independent ones.
  std::vector<int> all = x;
  all.insert(all.begin(), y);
  if (!finite_values(st, all)) return false;
  // A constant dependent column would make ss_y zero, and R = sqrt(ss_reg / ss_y) would then
  // divide by it.
  if (!column_varies(sheet, y))
    return report_error(st, ERR_BAD_VALUE,
                        format_text(" - C%d (%s) does not vary", y, sheet.headers[size_t(y)].label.c_str()));
  return true;
}

}  // namespace

double fitted_value(const data_sheet& sheet, int r, const std::vector<int>& x, const multiple_fit& fit) {
  double v = fit.y_mean;
  for (size_t i = 0; i < x.size(); ++i) v += fit.b[i] * (sheet.cell(r, x[i]) - fit.mean[i]);
  return v;
}

fit_outcome fit_multiple(const data_sheet& sheet, int y, const std::vector<int>& x, multiple_fit& fit) {
  const int k = int(x.size());
  svdmat s;
  svd_create(s, sheet.row_count, k);
  if (!svd_valid(s)) return fit_outcome::no_memory;
  // The returned n is the count of rows loaded; y_mean below divides the sum over the selected
  // rows by it.
  const int n = svd_load_rows(s, sheet, k, x.data());
  dvector yc(n);
  // The caller has already made sure of k + 2 selected rows, so an n of zero or a short yc is
  // treated as a failed allocation.
  if (n == 0 || yc.size() != n) return fit_outcome::no_memory;

  // y centred, and its sum of squares, in two passes.
  double sum = 0;
  for (int r = 0; r < sheet.row_count; ++r)
    if (sheet.row_valid(r)) sum += sheet.cell(r, y);
  const double y_mean = sum / n;
  // drift is the sum of the deviations, which is zero in exact arithmetic; subtracting drift² / n
  // takes the rounding error of the mean out of the sum of squares.
  double drift = 0, ss_y = 0;
  for (int r = 0, i = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    const double d = sheet.cell(r, y) - y_mean;
    yc[i++] = d;
    drift += d;
    ss_y += d * d;
  }
  ss_y -= drift * drift / n;

  // The columns are scaled to unit spread as well as centred, so that which
  // directions count as negligible does not depend on the columns' units.
  svd_standardise(s, 2);
  if (!svd_decompose(s)) return fit_outcome::no_convergence;
  // Dropping small singular values lets nearly collinear columns share a coefficient rather than
  // blow up; two identical columns with a slope of 2 each get 1.
  svd_drop_small(s, 1.0e-5f);
  dvector scaled;
  if (!svd_solve(s, yc, scaled)) return fit_outcome::no_memory;

  fit.n = n;
  fit.df = n - k - 1;
  fit.y_mean = y_mean;
  fit.mean.assign(s.mean.data(), s.mean.data() + k);
  fit.b.assign(size_t(k), 0);
  std::vector<double> factor(size_t(k), 0);  // variance factors: SE² / MSres
  fit.a = y_mean;
  // Each scaled coefficient is divided by its column's spread to return to the data's units, and
  // the intercept follows from the means: a = ȳ − Σ mean_i·b_i.
  for (int i = 0; i < k; ++i) {
    const double sd = s.sd[i];
    if (sd == 0) continue;  // a constant column explains nothing: b = 0
    // c sums (v_ij / w_j)² over the kept directions, giving the variance of the scaled coefficient
    // per unit of residual variance; dividing by sd² converts it to the column's units.
    double c = 0;
    for (int j = 0; j < k; ++j)
      if (s.w[j] != 0) c += (s.v[i][j] / s.w[j]) * (s.v[i][j] / s.w[j]);
    fit.b[size_t(i)] = scaled[i] / sd;
    factor[size_t(i)] = c / (sd * sd);
    fit.a -= s.mean[i] * fit.b[size_t(i)];
  }

  double ss_res = 0;
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    const double e = fitted_value(sheet, r, x, fit) - sheet.cell(r, y);
    ss_res += e * e;
  }
  // Rounding can leave ss_res slightly above ss_y when nothing is explained; the clamp keeps F and
  // R at 0 instead of taking the root of a negative number.
  fit.ss_reg = std::max(ss_y - ss_res, 0.0);
  // usable_data's check of k + 2 rows keeps df at 1 or more.
  fit.ms_res = ss_res / fit.df;
  fit.f = (fit.ss_reg / k) / fit.ms_res;
  fit.p_f = f_upper(fit.f, k, fit.df);
  fit.r = std::sqrt(fit.ss_reg / ss_y);
  fit.se.assign(size_t(k), 0);
  fit.t.assign(size_t(k), 0);
  fit.p.assign(size_t(k), 1);
  for (size_t i = 0; i < size_t(k); ++i) {
    fit.se[i] = std::sqrt(fit.ms_res * factor[i]);
    // A coefficient none of whose directions was kept is 0 with no error:
    // t is 0, not 0 / 0.
    fit.t[i] = fit.b[i] == 0 ? 0 : fit.b[i] / fit.se[i];
    fit.p[i] = t_two_tailed(fit.t[i], fit.df);
  }
  return fit_outcome::done;
}

int multiple_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  // This check comes before any prompt, so an empty worksheet is reported at once and no answer is
  // read.
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");

  std::vector<std::string> words = command_words(rest, 2);
  if (words.empty()) {
    cmd_print(st,
              "\nMultiple linear regression -  enter column for dependent variable \n"
              "and optional second column for predicted values:\n");
    std::string line;
    read_line(st, line);
    words = command_words(line, 2);
    // A blank answer becomes one empty word, which column_reference rejects with the message "not
    // a column " and nothing after it.
    if (words.empty()) words.emplace_back();
  }
  int y = 0, pc = 0;
  if (!column_reference(sheet, words[0], y)) return report_error(st, ERR_NOT_A_COLUMN, words[0]);
  const bool predict = words.size() >= 2;
  if (predict && !column_reference(sheet, words[1], pc)) return report_error(st, ERR_NOT_A_COLUMN, words[1]);

  cmd_print(st, "Input number of independent variables:   ");
  std::string line;
  read_line(st, line);
  int k = 0;
  // column_count_from reports its own error, with 1 as the least count it accepts.
  if (!column_count_from(st, line, 1, k)) return 0;
  std::vector<int> x;
  if (!read_column_lines(st, k, x)) return 0;

  if (!usable_data(st, y, x)) return 0;
  multiple_fit fit;
  if (!fit_done(st, fit_multiple(sheet, y, x, fit))) return 0;

  out_print(st, "\nMultiple linear regression with C%d (%s) as dependent variable\n", y,
            sheet.headers[size_t(y)].label.c_str());
  // With the counter at 1, the intercept is recorded in VV2 and the coefficients from VV3.
  // Resetting the counter to 0 then puts R in VV1 and leaves the counter at 1, as the tests
  // expect.
  st.result_counter = 1;
  out_print(st, "Regression equation:\nC%d = %8.3f\n", y, fit.a);
  record_result(st, fit.a);
  for (size_t i = 0; i < x.size(); ++i) {
    out_print(st, "          + %6.3f * C%d         SE(b) = %5.3f\n", fit.b[i], x[i], fit.se[i]);
    record_result(st, fit.b[i]);
  }
  out_print(st, "Variance ratio F = (%5.3f/%d)/%5.3f = %5.3f df = %d,%d  \np = %6.4f\n\n", fit.ss_reg, k,
            fit.ms_res, fit.f, k, fit.df, fit.p_f);
  st.result_counter = 0;
  out_print(st, "Multiple correlation coefficient R = %5.3f\n", fit.r);
  record_result(st, fit.r);
  out_print(st, "Significance of each measure (%d degrees of freedom):\n", fit.df);
  for (size_t i = 0; i < x.size(); ++i) out_print(st, "C%d:  t = %5.3f  p = %6.4f\n", x[i], fit.t[i], fit.p[i]);

  if (predict) {
    // Each row's values are read before its prediction is stored, so the
    // predictions may go into the dependent or an independent column.
    for (int r = 0; r < sheet.row_count; ++r)
      if (sheet.row_valid(r)) sheet.cell(r, pc) = float(fitted_value(sheet, r, x, fit));
    // The width note goes to the report before the line naming the column.
    sheet.fit_column_width(st, pc);
    // The column is named as it was typed, so a lower-case label prints in lower case.
    out_print(st, "\nPredicted values entered into %s\n", words[1].c_str());
  }
  return 1;
}
