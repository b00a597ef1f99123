#include "key_sort.hpp"

#include <algorithm>
#include <cstring>

namespace xrt::rdd {
namespace {

struct Item {
  uint64_t prefix;  // the first eight varying key bytes, big-endian
  uint32_t row;
};

// LSD radix sort of items on their prefix, eleven bits per pass; passes
// whose digit is the same in every item are skipped.
void radixSort(std::vector<Item>& items) {
  constexpr int kBits = 11, kPasses = (64 + kBits - 1) / kBits;
  constexpr size_t kBuckets = size_t{1} << kBits;
  size_t n = items.size();
  std::vector<uint32_t> counts(kPasses * kBuckets, 0);
  for (const Item& it : items)
    for (int b = 0; b < kPasses; ++b) ++counts[b * kBuckets + ((it.prefix >> (kBits * b)) & (kBuckets - 1))];
  std::vector<Item> spare(n);
  for (int b = 0; b < kPasses; ++b) {
    uint32_t* c = counts.data() + b * kBuckets;
    if (std::find(c, c + kBuckets, static_cast<uint32_t>(n)) != c + kBuckets) continue;
    uint32_t at = 0;
    for (size_t v = 0; v < kBuckets; ++v) {
      uint32_t k = c[v];
      c[v] = at;
      at += k;
    }
    for (const Item& it : items) spare[c[(it.prefix >> (kBits * b)) & (kBuckets - 1)]++] = it;
    items.swap(spare);
  }
}

}  // namespace

std::vector<uint32_t> sortedOrder(const char* keys, size_t width, uint32_t n) {
  std::vector<uint32_t> order(n);
  if (n < 2 || width == 0) {
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    return order;
  }
  // Columns that hold one byte in every key cannot order them: only the
  // others are compared.
  // (Eight bytes at a time: the bits where a key differs from the first.)
  const auto* first = reinterpret_cast<const unsigned char*>(keys);
  size_t words = (width + 7) / 8;
  std::vector<uint64_t> firstWords(words, 0), diffWords(words, 0);
  std::memcpy(firstWords.data(), first, width);
  for (uint32_t i = 1; i < n; ++i) {
    const auto* k = first + size_t{i} * width;
    size_t w = 0;
    for (; (w + 1) * 8 <= width; ++w) {
      uint64_t x;
      std::memcpy(&x, k + w * 8, 8);
      diffWords[w] |= x ^ firstWords[w];
    }
    if (w < words) {
      uint64_t x = 0;
      std::memcpy(&x, k + w * 8, width - w * 8);
      diffWords[w] |= x ^ firstWords[w];
    }
  }
  std::vector<unsigned char> differs(words * 8);
  std::memcpy(differs.data(), diffWords.data(), words * 8);
  std::vector<size_t> cols;
  for (size_t j = 0; j < width; ++j)
    if (differs[j]) cols.push_back(j);
  size_t rest = cols.size() > 8 ? cols.size() - 8 : 0;
  // The varying bytes after the first eight, packed per key.
  std::vector<unsigned char> tail(rest * n);
  std::vector<Item> items(n);
  for (uint32_t i = 0; i < n; ++i) {
    const auto* k = first + size_t{i} * width;
    uint64_t p = 0;
    for (size_t c = 0; c < 8; ++c) p = p << 8 | (c < cols.size() ? k[cols[c]] : 0);
    items[i] = {p, i};
    for (size_t c = 0; c < rest; ++c) tail[size_t{i} * rest + c] = k[cols[8 + c]];
  }
  radixSort(items);
  // Runs of one prefix are in row order; the rest of their bytes orders them.
  if (rest) {
    auto byTail = [&](const Item& x, const Item& y) {
      int c = std::memcmp(&tail[size_t{x.row} * rest], &tail[size_t{y.row} * rest], rest);
      return c < 0 || (c == 0 && x.row < y.row);
    };
    for (size_t i = 0; i < n;) {
      size_t j = i + 1;
      while (j < n && items[j].prefix == items[i].prefix) ++j;
      if (j - i > 1) std::sort(items.begin() + static_cast<long>(i), items.begin() + static_cast<long>(j), byTail);
      i = j;
    }
  }
  for (uint32_t i = 0; i < n; ++i) order[i] = items[i].row;
  return order;
}

}  // namespace xrt::rdd
