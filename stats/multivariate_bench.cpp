// Multiple regression and Component analysis of a worksheet of 1,000,000 rows:
// 10 independent columns and the dependent one, the whole commands as a user
// runs them (arguments, fit, report). Before timing, the figures of both are
// checked against long-double references computed by other routes (normal
// equations; eigenvectors of the covariance matrix): a difference stops the
// benchmark with an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "expr/quorbian_state.h"
#include "session/scripted_io.h"
#include "stats/component.h"
#include "stats/multiple.h"
#include "stats/multivariate_reference.h"

namespace {

namespace ref = multivariate_reference;

constexpr int rows = 1000000, k = 10;

struct bench_state : quorbian_state {
  scripted_io script;
  bench_state() { io = &script; }
};

bench_state& state_with_sheet() {
  static bench_state st;
  static const bool made = ref::generate(st.sheet, rows, k);
  if (!made) std::fprintf(stderr, "could not build the worksheet\n");
  return st;
}

std::vector<int> predictors() {
  std::vector<int> x;
  for (int j = 1; j <= k; ++j) x.push_back(j);
  return x;
}

bool near(double want, double got, double relative) { return std::fabs(want - got) <= relative * std::fabs(want); }

/// Empty when the figures agree with the references, else what differs.
const char* check_figures(const data_sheet& sheet) {
  multiple_fit fit;
  if (fit_multiple(sheet, k + 1, predictors(), fit) != fit_outcome::done) return "the fit failed";
  const ref::regression r = ref::fit(sheet, k + 1, predictors());
  if (!near(double(r.a), fit.a, 1e-9) || !near(double(r.ss_reg), fit.ss_reg, 1e-11) ||
      !near(double(r.ms_res), fit.ms_res, 1e-9) || !near(double(r.r), fit.r, 1e-12))
    return "regression figures differ from the reference";
  for (size_t j = 0; j < size_t(k); ++j)
    if (!near(double(r.b[j]), fit.b[j], 1e-9) || !near(double(r.se[j]), fit.se[j], 1e-9))
      return "a coefficient or its standard error differs from the reference";

  component_analysis pca;
  if (analyse_components(sheet, predictors(), pca) != fit_outcome::done) return "the analysis failed";
  const ref::components c = ref::analyse(sheet, predictors());
  std::vector<double> shares = pca.share;
  std::sort(shares.rbegin(), shares.rend());
  for (size_t j = 0; j < size_t(k); ++j)
    if (std::fabs(double(c.share[j]) - shares[j]) > 1e-12) return "a share differs from the reference";
  return "";
}

void multiple_regression(benchmark::State& state) {
  bench_state& st = state_with_sheet();
  static const char* problem = check_figures(st.sheet);
  if (*problem) {
    state.SkipWithError(problem);
    return;
  }
  for (auto _ : state) {
    st.script.lines = {"10", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10"};
    st.script.out.clear();
    if (!multiple_command(st, " C11")) state.SkipWithError("the command failed");
  }
}

// The limit of 1 stores no component columns, so every run sees the same sheet.
void component_analysis_command(benchmark::State& state) {
  bench_state& st = state_with_sheet();
  for (auto _ : state) {
    st.script.lines = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "1"};
    st.script.out.clear();
    if (!component_command(st, " 10")) state.SkipWithError("the command failed");
  }
}

}  // namespace

BENCHMARK(multiple_regression)->Unit(benchmark::kMillisecond);
BENCHMARK(component_analysis_command)->Unit(benchmark::kMillisecond);
