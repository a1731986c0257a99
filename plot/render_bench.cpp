// Drawing a large graph (2000 rows of 100 columns) on the RAM display, as
// bitmap mode does: reading the file into the model, and the whole redraw in
// each chart type.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "gfx/ram_device.h"
#include "plot/model.h"
#include "plot/plot_state.h"
#include "plot/render.h"

namespace {

// 2000 rows of 100 values from 0 to 100, the first 100 rows titled.
std::string large_graph(const char* chart, const char* extra) {
  std::string text = std::string("PARMS:") + chart + "\nTITLE:Large\nTITLEC:Rows\nTITLEV:Values\nTITLEG:Columns\n";
  for (int c = 0; c < 100; ++c) text += "TITLEG:C" + std::to_string(c + 1) + "\n";
  unsigned seed = 12345;
  char value[32];
  for (int r = 0; r < 2000; ++r) {
    for (int c = 0; c < 100; ++c) {
      seed = seed * 1103515245u + 12345u;
      std::snprintf(value, sizeof value, "%s%.2f", c ? "," : "", (seed >> 8) % 10000 / 100.0);
      text += value;
    }
    if (r < 100) text += ":R" + std::to_string(r + 1);
    text += "\n";
  }
  return text + "DATATYPE:GRC\n" + extra;
}

struct plot_on_ram {
  plot_state st;
  explicit plot_on_ram(const std::string& text) {
    fg_init(st.display, fg_ram);
    compute_geometry(st);
    std::string message;
    if (!load_graph(st, text, message)) std::fprintf(stderr, "%s\n", message.c_str());
  }
};

void BM_ReadLargeGraph(benchmark::State& state) {
  const std::string text = large_graph("V", "");
  for (auto _ : state) {
    plot_on_ram p(text);
    benchmark::DoNotOptimize(p.st.series.size());
  }
}
BENCHMARK(BM_ReadLargeGraph)->Unit(benchmark::kMillisecond);

void BM_RedrawLargeGraph(benchmark::State& state, const char* chart, const char* extra) {
  plot_on_ram p(large_graph(chart, extra));
  for (auto _ : state) redraw(p.st);
}
BENCHMARK_CAPTURE(BM_RedrawLargeGraph, bars, "V", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedrawLargeGraph, bars_3d, "V", "THREED:ON\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedrawLargeGraph, scatter, "S", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedrawLargeGraph, lines_with_statistics, "L", "MEAN:ON\nYONX:ON\nXONY:ON\n")
    ->Unit(benchmark::kMillisecond);

}  // namespace
