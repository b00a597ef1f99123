#include "xrt/heap.hpp"

#include <malloc.h>

#include <cstddef>

namespace xrt {
namespace {

// The largest block malloc lets the heap serve rather than a mapping.
constexpr size_t kHeapBlockLimit = size_t{32} << 20;
// Free memory at the heap's top kept rather than given back.
constexpr size_t kKeptTop = size_t{256} << 20;
// Each extension of the heap reaches this far past the request.
constexpr size_t kTopPad = size_t{4} << 20;

}  // namespace

void useProgramHeap() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptTop));
  mallopt(M_TOP_PAD, static_cast<int>(kTopPad));
}

}  // namespace xrt
