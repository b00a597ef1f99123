// A quick hash for texts kept by content and compared whole on a hit: it
// reads the length and at most the first and last sixteen bytes, so texts
// that agree on those share a number.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vx {

inline uint64_t mixHash(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

inline uint64_t headTailHash(std::string_view text, uint64_t seed = 0) {
  const size_t n = text.size();
  auto word = [&](size_t at) {
    uint64_t v = 0;
    std::memcpy(&v, text.data() + at, 8);
    return v;
  };
  uint64_t h = mixHash(seed, n);
  if (n <= 8) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(text[i]);
    h = mixHash(h, v);
  } else {
    h = mixHash(h, word(0));
    if (n > 16) {
      h = mixHash(h, word(8));
      h = mixHash(h, word(n - 16));
    }
    h = mixHash(h, word(n - 8));
  }
  return h ^ (h >> 29);
}

}  // namespace vx
