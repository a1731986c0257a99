// Ten million generated rows: each command's time, and its printed figures
// checked against the drift-free ones of large_sample.h (a mismatch ends the
// benchmark with an error instead of a time).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "expr/quorbian_state.h"
#include "expr/session_routines.h"
#include "session/scripted_io.h"
#include "stats/basics.h"
#include "stats/large_sample.h"
#include "stats/ttest.h"

namespace {

constexpr int row_count = 10000000;

struct sample_state : quorbian_state {
  scripted_io script;
  sample_state() {
    io = &script;
    route_expression_errors(*this);
  }
};

sample_state& sample() {
  static std::unique_ptr<sample_state> st;
  if (!st) {
    st = std::make_unique<sample_state>();
    if (!make_large_sample(st->sheet, row_count)) std::abort();
    st->confidence_percent = 95;
  }
  return *st;
}

/// Times one command on the sample, then checks its last report.
template <class Run>
void timed(benchmark::State& state, Run run, const std::string& want) {
  sample_state& st = sample();
  for (auto _ : state) {
    st.script.out.clear();
    if (run(st) != 1) state.SkipWithError("the command failed");
  }
  if (st.script.out != want) state.SkipWithError(("printed\n" + st.script.out + "instead of\n" + want).c_str());
}

void basics_10m(benchmark::State& state) {
  timed(state, [](sample_state& st) { return basics_command(st, " X\n"); }, expected_basics(sample().sheet, 95));
}

void paired_t_10m(benchmark::State& state) {
  timed(state, [](sample_state& st) { return ttest_command(st, " P X Y\n"); }, expected_paired(sample().sheet, 95));
}

void unpaired_t_10m(benchmark::State& state) {
  timed(
      state,
      [](sample_state& st) {
        st.script.lines = {"G = 1", "G = 2"};
        return ttest_command(st, " X\n");
      },
      expected_unpaired(sample().sheet, 1, 2, 95));
}

}  // namespace

BENCHMARK(basics_10m)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(paired_t_10m)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(unpaired_t_10m)->Unit(benchmark::kMillisecond)->Iterations(2);
