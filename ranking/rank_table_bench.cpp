// Ranking must cost about as much as sorting, however many values are tied:
// a million values with only 100 distinct ones (heavy ties) and with nearly
// all distinct. Each run gathers the values into fresh memory first, as a
// command gathers them from the worksheet: into a vector for std::sort, into
// the table for ranking.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "ranking/rank_table.h"

namespace {

constexpr int item_count = 1000000;

std::vector<float> values(unsigned distinct) {
  std::vector<float> v(item_count);
  unsigned x = 12345;
  for (float& f : v) {
    x = x * 1103515245u + 12345u;
    f = static_cast<float>((x >> 8) % distinct);
  }
  return v;
}

void plain_sort(benchmark::State& state) {
  const std::vector<float> source = values(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    std::vector<float> v;
    v.reserve(item_count);
    for (float f : source) v.push_back(f);
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}

// create, add every value, sort_and_rank, and read every row's rank.
void rank_values(benchmark::State& state) {
  const std::vector<float> source = values(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    rank_table t;
    t.create(item_count, 1);
    for (int r = 0; r < item_count; ++r) t.add(source[static_cast<size_t>(r)], r, 0);
    t.sort_and_rank();
    float sum = 0;
    for (int r = 0; r < item_count; r += 1000) sum += t.rank_of_row(r);
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(plain_sort)->Arg(100)->Arg(1 << 24)->Unit(benchmark::kMillisecond);
BENCHMARK(rank_values)->Arg(100)->Arg(1 << 24)->Unit(benchmark::kMillisecond);
