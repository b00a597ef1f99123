#include "xrt/heap.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace xrt {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kReserve = size_t{256} << 20;
// The heap's first part keeps small pages: a small script never touches a
// huge page (zeroing one costs more than its start-up).
constexpr size_t kSmallPart = size_t{4} << 20;
// The largest block malloc lets the heap serve.
constexpr size_t kHeapBlockLimit = size_t{32} << 20;

uintptr_t programBreak() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

}  // namespace

void useProgramHeap() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kReserve));
  // Every extension of the heap reserves this much beyond the request; the
  // pages cost nothing until touched.
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  const uintptr_t before = programBreak();
  // One block that the heap's current top cannot hold makes it extend.
  void* volatile probe = std::malloc(1 << 20);
  std::free(probe);
  const uintptr_t after = programBreak();
  // Nothing to mark when the break did not move (no brk heap here).
  const uintptr_t from = (before + kSmallPart + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = after & ~(kHugePage - 1);
  if (after > before && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace xrt
