// The rank tests on a worksheet of a million rows, whole commands as a user
// runs them. Kendall's must finish in well under a second however the
// values are tied (pairs are counted in O(n log n), not compared one by one):
// two columns of 1000 distinct values each (heavy ties), and of nearly all
// distinct values. Wilcoxon and Kolmogorov rank both groups together.
#include <benchmark/benchmark.h>

#include <memory>

#include "expr/quorbian_state.h"
#include "expr/session_routines.h"
#include "session/scripted_io.h"
#include "stats/kendall.h"
#include "stats/kolmogorov.h"
#include "stats/wilcoxon.h"

namespace {

constexpr int row_count = 1000000;

struct bench_state : quorbian_state {
  scripted_io script;
  bench_state() {
    io = &script;
    route_expression_errors(*this);
  }
};

/// A sheet of row_count rows: C1 and C2 loosely related, each with
/// `distinct` values; C3 = C2 - C1, the paired differences.
std::unique_ptr<bench_state> sheet_of(unsigned distinct) {
  auto st = std::make_unique<bench_state>();
  data_sheet& sheet = st->sheet;
  for (int c = 1; c <= 3; ++c) sheet.insert_column(c);
  unsigned x = 12345;
  for (int r = 0; r < row_count; ++r) {
    sheet.insert_row(r);
    x = x * 1103515245u + 12345u;
    const unsigned a = (x >> 1) % distinct;
    x = x * 1103515245u + 12345u;
    const unsigned b = (a + (x >> 1) % (distinct / 2 + 1)) % distinct;
    sheet.cell(r, 1) = float(a);
    sheet.cell(r, 2) = float(b);
    sheet.cell(r, 3) = float(b) - float(a);
  }
  return st;
}

/// Runs the command on the sheet, with its answers, as each iteration.
void run(benchmark::State& state, int (*command)(quorbian_state&, std::string_view), const char* args,
         std::initializer_list<const char*> answers) {
  static std::unique_ptr<bench_state> sheets[2];
  const int k = int(state.range(0));
  if (!sheets[k]) sheets[k] = sheet_of(k == 0 ? 1000u : 1u << 30);
  bench_state& st = *sheets[k];
  for (auto _ : state) {
    st.script.out.clear();
    for (const char* a : answers) st.script.lines.emplace_back(a);
    if (command(st, args) != 1) state.SkipWithError(st.script.cmd.c_str());
  }
}

void kendall(benchmark::State& state) { run(state, kendall_command, " C1 C2", {}); }
void wilcoxon_groups(benchmark::State& state) { run(state, wilcoxon_command, " C1", {"C2<C1\n", "C2>=C1\n"}); }
void wilcoxon_signed(benchmark::State& state) { run(state, wilcoxon_command, " S C3", {}); }
void kolmogorov(benchmark::State& state) { run(state, kolmogorov_command, " C1", {"C2<C1\n", "C2>=C1\n"}); }

// Argument 0: 1000 distinct values per column; 1: nearly all distinct.
BENCHMARK(kendall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(wilcoxon_groups)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(wilcoxon_signed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(kolmogorov)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
