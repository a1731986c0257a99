// Every allocation of a bitmap-mode run made to fail in turn: the run must
// end through the fatal path with the out-of-memory message, or, where the
// failure is absorbed, write exactly the bitmap of a run without failures.
// The global operator new of this binary counts allocations.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "plot/quorplot.h"
#include "tests/support/file_text.h"

namespace {

long allocations_left = -1;  // -1: never fail

void* allocate(size_t n) {
  if (allocations_left == 0) throw std::bad_alloc();
  if (allocations_left > 0) --allocations_left;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;

constexpr long counting = 1L << 40;

// Writes how many allocations the run made (when it counted them).
void write_count() {
  if (std::FILE* f = std::fopen("count.txt", "w")) {
    std::fprintf(f, "%ld\n", counting - allocations_left);
    std::fclose(f);
  }
}

// In a child process: QUORPLOT in bitmap mode in `dir`, its standard output
// in out.txt, with the allocation numbered `fail` (from 0) failing; with
// `fail` negative none fails and count.txt tells how many there were.
[[noreturn]] void run_failing(const fs::path& dir, long fail) {
  if (chdir(dir.c_str()) != 0 || !std::freopen("out.txt", "w", stdout)) std::_Exit(3);
  setenv("FG_DISPLAY", "RAM", 1);
  char program[] = "quorplot", graph[] = "GRAPH.ME", bitmap[] = "OUT.MSP";
  char* argv[] = {program, graph, bitmap, nullptr};
  if (fail < 0) std::atexit(write_count);
  allocations_left = fail < 0 ? counting : fail;
  std::exit(quorplot_main(3, argv));
}

bool exited_0_or_1(int status) { return WIFEXITED(status) && WEXITSTATUS(status) <= 1; }

}  // namespace

TEST(OutOfMemory, EveryFailedAllocationEndsInTheFatalPath) {
  GTEST_FLAG_SET(death_test_style, "fast");
  std::string pattern = testing::TempDir() + "plot_oom.XXXXXX";
  const fs::path dir = mkdtemp(pattern.data());
  {
    std::ofstream(dir / "GRAPH.ME") << "PARMS:V\nTITLE:Memory\nTITLEC:Rows\nTITLEV:Values\nTITLEG:Columns\n"
                                       "TITLEG:a\nTITLEG:b\n1,2:one\n3,OMIT:two\nTITLEF:0.5,0.5,90,float\n"
                                       "YSCALE:ON\nXSCALE:ON\nMEAN:ON\n";
  }
  EXPECT_EXIT(run_failing(dir, -1), testing::ExitedWithCode(0), "");
  const std::string reference = file_text(dir / "OUT.MSP");
  ASSERT_EQ(32u + 348 * 90, reference.size());

  const std::string malloc_failed = "Fatal error in QUORPLOT\n\nOut of memory (malloc failed)\n";
  const std::string ram_failed = "Fatal error in QUORPLOT\n\nRAM initialisation failed -\nprobably out of memory\n\n\n";
  const long total = std::atol(file_text(dir / "count.txt").c_str());
  ASSERT_GT(total, 10);
  for (long fail = 0; fail < total; ++fail) {
    fs::remove(dir / "OUT.MSP");
    EXPECT_EXIT(run_failing(dir, fail), exited_0_or_1, "") << fail;
    const std::string out = file_text(dir / "out.txt");
    if (out.empty()) {
      // The failure did not reach the fatal path: the picture must be whole.
      ASSERT_EQ(reference, file_text(dir / "OUT.MSP")) << "allocation " << fail;
    } else {
      ASSERT_TRUE(out == malloc_failed || out == ram_failed) << "allocation " << fail << ":\n" << out;
      EXPECT_FALSE(fs::exists(dir / "OUT.MSP")) << fail;
    }
  }
  fs::remove_all(dir);
}
