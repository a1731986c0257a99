// Costs of the general routines on the RAM device, which draw every dot
// through the device's draw dot.

#include <benchmark/benchmark.h>

#include "gfx/device.h"
#include "gfx/ram_device.h"
#include "gfx/marks.h"

namespace {

// Holds a display started on the RAM device, 720 by 348 dots, for the length of one benchmark, so
// the setup is not timed.
struct ram {
  fg_display d;
  ram() { fg_init(d, fg_ram); }
};

void BM_FillWholeScreen(benchmark::State& state) {
  ram r;
  for (auto _ : state) fg_fill_box(r.d, 0, FG_MODE_SET, r.d.display_box);
  // Each pass clears every dot of the display, so the item rate reads as dots per second.
  state.SetItemsProcessed(state.iterations() * 720 * 348);
}
BENCHMARK(BM_FillWholeScreen);

void BM_DashedLinesAcrossTheScreen(benchmark::State& state) {
  ram r;
  int k = 0;
  for (auto _ : state) {
    // k cycles the styles 1 to 8 and moves both ends so each pass draws a different line; for
    // example, k = 10 draws style 3 from (0, 10) to (719, 337), and both ends stay on the display.
    fg_draw_line(r.d, 1, FG_MODE_SET, 1 + k % 8, {0, k % 348, 719, 347 - k % 348}, r.d.display_box);
    ++k;
  }
}
BENCHMARK(BM_DashedLinesAcrossTheScreen);

void BM_LineMostlyOffTheScreen(benchmark::State& state) {
  ram r;
  // Almost all of this line lies off the display, so the cost is mostly clipping the huge
  // endpoints.
  for (auto _ : state)
    fg_draw_line(r.d, 1, FG_MODE_SET, 0, {-2000000000, -1000000000, 2000000000, 1000000000}, r.d.display_box);
}
BENCHMARK(BM_LineMostlyOffTheScreen);

void BM_TextLineOf80(benchmark::State& state) {
  ram r;
  const char* text = "Frequency distribution of C3 (2000 rows), mean 12.345, s.d. 0.678; p = 0.0312";
  for (auto _ : state) fg_draw_text(r.d, 1, FG_MODE_SET, 0, 10, 100, text, r.d.display_box);
}
BENCHMARK(BM_TextLineOf80);

void BM_PatternedBar(benchmark::State& state) {
  ram r;
  for (auto _ : state) {
    fg_fill_box(r.d, 0, FG_MODE_SET, {100, 50, 140, 250});
    fg_fill_pattern(r.d, 1, FG_MODE_SET, 2, {101, 51, 139, 249}, r.d.display_box);
    fg_draw_box(r.d, 1, FG_MODE_SET, {100, 50, 140, 250}, r.d.display_box);
  }
}
BENCHMARK(BM_PatternedBar);

void BM_FloodFillSmallFace(benchmark::State& state) {
  ram r;
  for (auto _ : state) {
    // Clearing and outlining the box is not timed, so each timed fill starts from the same empty
    // region.
    state.PauseTiming();
    fg_fill_box(r.d, 0, FG_MODE_SET, {200, 100, 212, 130});
    fg_draw_box(r.d, 1, FG_MODE_SET, {200, 100, 212, 130}, r.d.display_box);
    state.ResumeTiming();
    fg_flood_fill(r.d, 205, 110, 1, 1);
  }
}
BENCHMARK(BM_FloodFillSmallFace);

void BM_Markers(benchmark::State& state) {
  ram r;
  int k = 0;
  for (auto _ : state) {
    // The marker kind cycles through nine values while x steps across 100 to 599.
    fg_draw_marker(r.d, 1, static_cast<fg_marker>(k % 9), 100 + k % 500, 100, r.d.display_box);
    ++k;
  }
}
BENCHMARK(BM_Markers);

}  // namespace
