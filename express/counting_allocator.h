// Test support: replaces the global operator new of a test binary that links
// counting_allocator.cpp. It counts every allocation and can make one of them
// fail, so that a test can check that a path allocates nothing or that every
// allocation failure on a path is survived.
#pragma once

namespace counting_allocator {
extern long allocations;     // allocations made so far
extern long fail_countdown;  // the allocation after this many more fails once; < 0: none
extern bool fail_persistent; // set: every allocation after that one fails too (memory gone for good)
extern long failures;        // allocations refused so far
}  // namespace counting_allocator
