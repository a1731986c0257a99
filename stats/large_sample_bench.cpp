// Generated samples of a million and ten million rows: each command's time,
// and its printed figures checked against the drift-free ones of
// large_sample.h (a mismatch ends the benchmark with an error instead of a
// time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "expr/quorbian_state.h"
#include "expr/session_routines.h"
#include "session/scripted_io.h"
#include "stats/anova.h"
#include "stats/basics.h"
#include "stats/large_sample.h"
#include "stats/ttest.h"

namespace {

// A session whose prompts read scripted lines and whose output collects in script.out; io is set
// before the expression errors are routed.
struct sample_state : quorbian_state {
  scripted_io script;
  sample_state() {
    io = &script;
    route_expression_errors(*this);
  }
};

/// The sample of that many rows, made once.
sample_state& sample(long rows) {
  // One sample per row count, kept across benchmark runs and made on first use; a sheet that
  // cannot be made aborts, since no report is possible.
  static std::map<long, std::unique_ptr<sample_state>> samples;
  std::unique_ptr<sample_state>& st = samples[rows];
  if (!st) {
    st = std::make_unique<sample_state>();
    if (!make_large_sample(st->sheet, int(rows))) std::abort();
    // 95 matches the percent passed to each expected_ function.
    st->confidence_percent = 95;
  }
  return *st;
}

/// Times one command on the sample, then checks its last report.
template <class Run, class Want>
void timed(benchmark::State& state, Run run, Want want) {
  sample_state& st = sample(state.range(0));
  for (auto _ : state) {
    // Cleared each iteration, so after the loop out holds only the last run's text.
    st.script.out.clear();
    if (run(st) != 1) state.SkipWithError("the command failed");
  }
  // Worked out after the timed loop, so the expected text is never timed.
  const std::string expected = want(st.sheet);
  if (st.script.out != expected) state.SkipWithError(("printed\n" + st.script.out + "instead of\n" + expected).c_str());
}

void basics(benchmark::State& state) {
  timed(state, [](sample_state& st) { return basics_command(st, " X\n"); },
        [](const data_sheet& s) { return expected_basics(s, 95); });
}

void paired_t(benchmark::State& state) {
  timed(state, [](sample_state& st) { return ttest_command(st, " P X Y\n"); },
        [](const data_sheet& s) { return expected_paired(s, 95); });
}

void unpaired_t(benchmark::State& state) {
  timed(
      state,
      [](sample_state& st) {
        // Set before every run, so each run finds the same answers to its prompts.
        st.script.lines = {"G = 1", "G = 2"};
        return ttest_command(st, " X\n");
      },
      [](const data_sheet& s) { return expected_unpaired(s, 1, 2, 95); });
}

void anova(benchmark::State& state) {
  timed(
      state,
      [](sample_state& st) {
        st.script.lines = {"3", "G = 1", "G = 2", "G = 3"};
        return anova_command(st, " X\n");
      },
      expected_anova);
}

void kruskal_wallis(benchmark::State& state) {
  timed(
      state,
      [](sample_state& st) {
        st.script.lines = {"3", "G = 1", "G = 2", "G = 3"};
        return anova_command(st, " N X\n");
      },
      expected_kruskal);
}

}  // namespace

// Each command runs twice on a million and on ten million rows, timed in milliseconds.
BENCHMARK(basics)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(paired_t)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(unpaired_t)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(anova)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(kruskal_wallis)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(2);
