// QUORBIAN, the statistics command interpreter.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "shell/startup.h"

namespace {

constexpr const char* tunables = "GLIBC_TUNABLES";
constexpr const char* huge_pages_tunable = "glibc.malloc.hugetlb=1";
// Set only between the two starts: "-" when GLIBC_TUNABLES was unset, else
// "=" followed by its value.
constexpr const char* tunables_before = "QUOR_TUNABLES_BEFORE";

// A large worksheet is hundreds of megabytes touched once: in 4 KiB pages
// the kernel's page faults cost as much as loading and ranking themselves
// (a million-row Basics takes half the time in 2 MiB pages). The kernel
// gives huge pages to memory that asks for them (transparent huge pages in
// "madvise" mode), and glibc's malloc asks when its tunable says so; the
// tunable is read only as a program starts, so the program starts itself
// once more with it set. The variable is put back as it was on the second
// start, so that programs run from QUORBIAN (System, QUORPLOT) see the
// environment they were given. Nothing happens where the kernel gives huge
// pages to all memory anyway, or to none, or where the program cannot find
// itself; a failed start again simply goes on in small pages. Nor under a
// limit on address space (ulimit -v): malloc then reserves it 2 MiB at a
// time, so the limit would bite sooner, and a second start that the limit
// leaves no room for dies inside the C library before it could say why.
[[maybe_unused]] void start_in_huge_pages(char** argv) {  // not called under a sanitizer
  if (const char* before = std::getenv(tunables_before)) {  // the second start
    if (before[0] == '=')
      setenv(tunables, before + 1, 1);
    else
      unsetenv(tunables);
    unsetenv(tunables_before);
    return;
  }
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur != RLIM_INFINITY) return;
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  if (!std::getline(mode, modes) || modes.find("[madvise]") == std::string::npos) return;
  const char* now = std::getenv(tunables);
  if (now && std::strstr(now, "malloc.hugetlb")) return;  // the user's own choice stands
  const std::string saved = now ? std::string("=") + now : std::string("-");
  const std::string wanted = now && *now ? std::string(now) + ":" + huge_pages_tunable : huge_pages_tunable;
  setenv(tunables_before, saved.c_str(), 1);
  setenv(tunables, wanted.c_str(), 1);
  execv("/proc/self/exe", argv);
  // Still here: go on as started.
  if (saved[0] == '=')
    setenv(tunables, saved.c_str() + 1, 1);
  else
    unsetenv(tunables);
  unsetenv(tunables_before);
}

}  // namespace

// A sanitizer's allocator ignores the tunable.
#if defined(__SANITIZE_ADDRESS__)
#define QUOR_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define QUOR_OWN_ALLOCATOR 1
#endif
#endif

int main(int argc, char** argv) {
#ifndef QUOR_OWN_ALLOCATOR
  start_in_huge_pages(argv);
#endif
  return run_quorbian(argc, argv);
}
