// Drawing a large graph (2000 rows of 100 columns) on the RAM display, as
// bitmap mode does: reading the file into the model, and the whole redraw in
// each chart type. And a scatter redrawn for the terminal in symbol form.

#include <benchmark/benchmark.h>

#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "gfx/ram_device.h"
#include "gfx/terminal_device.h"
#include "gfx/terminal_picture.h"
#include "plot/menus.h"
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

/*
** The terminal's symbol form: a scatter of 2000 points drawn again with the
** top menu over it, turned into the bytes of a whole terminal screen, and
** written to a pseudo-terminal whose other end is read as a terminal reads
** it. What a key that changes the chart costs before the user sees it.
*/
struct terminal_reader {
  int master = -1, slave = -1;
  std::thread drain;
  terminal_reader() {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    drain = std::thread([fd = master] {
      char buf[65536];
      while (read(fd, buf, sizeof buf) > 0) {
      }
    });
  }
  ~terminal_reader() {
    if (slave >= 0) close(slave);  // the reader sees the end
    if (drain.joinable()) drain.join();
    if (master >= 0) close(master);
  }
};

void BM_TerminalSymbolRedrawScatter(benchmark::State& state) {
  std::string text = "PARMS:S\nTITLE:Scatter\nTITLEG:\nTITLEG:X\nTITLEG:Y\n";
  unsigned seed = 777;
  for (int r = 0; r < 2000; ++r) {
    seed = seed * 1103515245u + 12345u;
    const unsigned y = seed >> 8;
    text += std::to_string(r % 100) + "," + std::to_string(y % 1000) + "\n";
  }
  text += "DATATYPE:XY1,2\n";
  plot_state st;
  fg_init_unseen(st.display, fg_terminal_text);  // its 640 x 480 framebuffer
  st.display.keeps_text = true;
  compute_geometry(st);
  create_menus(st);
  std::string message;
  if (!load_graph(st, text, message)) std::fprintf(stderr, "%s\n", message.c_str());
  show_window(st, *st.top_menu);
  fg_terminal_painter painter(fg_picture_form::symbols, fg_colour_depth::direct, true);
  const fg_terminal_shape shape{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0, 0};
  terminal_reader terminal;
  size_t bytes = 0;
  for (auto _ : state) {
    redraw(st);
    const std::string out = painter.paint(st.display, shape);
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = write(terminal.slave, out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes = out.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TerminalSymbolRedrawScatter)->Args({80, 24})->Args({200, 60})->Unit(benchmark::kMillisecond);

}  // namespace
