// A stable sort of fixed-width byte keys, for SORT: the order of n keys of
// `width` bytes each (key i at keys + i * width), compared as unsigned
// bytes, equal keys in their original order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace xrt::rdd {

std::vector<uint32_t> sortedOrder(const char* keys, size_t width, uint32_t n);

}  // namespace xrt::rdd
