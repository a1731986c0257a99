// Appending rows one at a time must stay linear in the number of rows, and a
// worksheet of a million rows by five columns must stay well under 200 MB.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "sheet_model/containers.h"
#include "sheet_model/data_sheet.h"

// Time per appended row should not grow with the number of rows.
static void append_rows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    rv2d m(0, 6);
    for (int r = 0; r < n; ++r) m.add_row(-1);
    benchmark::DoNotOptimize(m.nrows());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(append_rows)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// Heap in use by a 1,000,000 x 5 worksheet filled row by row.
static void million_row_sheet(benchmark::State& state) {
  for (auto _ : state) {
    size_t before = mallinfo2().uordblks;
    data_sheet s;
    for (int c = 1; c <= 5; ++c) s.insert_column(c);
    for (int r = 0; r < 1000000; ++r) {
      s.insert_row(r);
      for (int c = 1; c <= 5; ++c) s.cell(r, c) = static_cast<float>(r + c);
    }
    size_t after = mallinfo2().uordblks;
    state.counters["heap_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
    benchmark::DoNotOptimize(s.row_count);
  }
}
BENCHMARK(million_row_sheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sorting a million rows on one column.
static void sort_million_rows(benchmark::State& state) {
  rv2d m(1000000, 6);
  unsigned x = 12345;
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 0; r < m.nrows(); ++r) {
      x = x * 1103515245u + 12345u;
      m[r][1] = static_cast<float>(x >> 8);
    }
    state.ResumeTiming();
    m.sort_rows(1, false);
  }
}
BENCHMARK(sort_million_rows)->Unit(benchmark::kMillisecond)->Iterations(3);
