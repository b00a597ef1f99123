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
  auto bytesAt = [&](size_t at) {
    uint64_t v = 0;
    if (text.size() - at >= 8) {
      std::memcpy(&v, text.data() + at, 8);
    } else {
      for (size_t i = at; i < text.size(); ++i) v = v << 8 | static_cast<unsigned char>(text[i]);
    }
    return v;
  };
  uint64_t h = mixHash(seed, text.size());
  if (!text.empty()) h = mixHash(h, bytesAt(0));
  if (text.size() > 8) h = mixHash(h, bytesAt(8));
  if (text.size() > 16) h = mixHash(h, bytesAt(text.size() - 16));
  if (text.size() > 24) h = mixHash(h, bytesAt(text.size() - 8));
  return h ^ (h >> 29);
}

}  // namespace vx
