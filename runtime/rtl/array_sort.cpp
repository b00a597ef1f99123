// ASORT: the language's order of values, or the order a block decides.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string_view>

#include "array_order.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// Moves a value as its bytes: a Value holds no pointer to itself, so its
// representation can be relocated without touching reference counts.
inline void relocate(Value* to, const Value* from) { std::memcpy(static_cast<void*>(to), from, sizeof(Value)); }

// Stable merge sort that stays within bounds whatever the comparison answers
// (a block need not be a consistent order). `less` must not throw: the sort
// relocates elements through a scratch buffer.
template <class Less>
void mergeSort(std::vector<Value>& values, Less less) {
  const size_t n = values.size();
  Value* v = values.data();
  alignas(Value) unsigned char tmpBytes[sizeof(Value)];
  Value* tmp = reinterpret_cast<Value*>(tmpBytes);
  constexpr size_t kRun = 8;
  for (size_t lo = 0; lo < n; lo += kRun) {
    size_t hi = std::min(lo + kRun, n);
    for (size_t i = lo + 1; i < hi; ++i) {
      size_t j = i;
      if (!less(v[j], v[j - 1])) continue;
      relocate(tmp, &v[i]);
      do {
        relocate(&v[j], &v[j - 1]);
        --j;
      } while (j > lo && less(*tmp, v[j - 1]));
      relocate(&v[j], tmp);
    }
  }
  if (n <= kRun) return;
  std::unique_ptr<unsigned char[]> scratch(new unsigned char[n * sizeof(Value)]);
  Value* buf = reinterpret_cast<Value*>(scratch.get());
  Value* src = v;
  Value* dst = buf;
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      if (mid < hi && less(src[mid], src[mid - 1])) {
        while (i < mid && j < hi) relocate(&dst[k++], less(src[j], src[i]) ? &src[j++] : &src[i++]);
      }
      if (i < mid) {
        std::memcpy(static_cast<void*>(&dst[k]), &src[i], (mid - i) * sizeof(Value));
        k += mid - i;
      }
      if (j < hi) std::memcpy(static_cast<void*>(&dst[k]), &src[j], (hi - j) * sizeof(Value));
    }
    std::swap(src, dst);
  }
  if (src != v) std::memcpy(static_cast<void*>(v), src, n * sizeof(Value));
}

// Sorts v in the order a block gives: block(a, b) is .T. when a goes first.
// An error or BREAK inside the block ends the sort: the rest of the
// comparisons answer .F. and the exception goes on once the elements are
// back in place.
void blockSort(std::vector<Value>& v, const Value& block) {
  Value pair[2];
  std::exception_ptr failure;
  mergeSort(v, [&](const Value& a, const Value& b) noexcept {
    if (failure) return false;
    try {
      pair[0] = a;
      pair[1] = b;
      Args ab(pair, 2);
      Value r = evalBlock(block, ab);
      return r.isLogical() && r.asLogical();
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  });
  if (failure) std::rethrow_exception(failure);
}

enum class Kind { Integers, Numbers, Strings, Mixed };

Kind kindOf(const Value* v, size_t n) {
  bool ints = true, nums = true, strs = true;
  for (const Value& x : std::span(v, n)) {
    ints = ints && x.isInteger();
    nums = nums && x.isNumber();
    strs = strs && x.isString();
    if (!nums && !strs) return Kind::Mixed;
  }
  return ints ? Kind::Integers : nums ? Kind::Numbers : strs ? Kind::Strings : Kind::Mixed;
}

// Puts the n values at v in the order of keys (each key carries the index
// it came from), relocating them through a scratch buffer.
template <class Key>
void permute(Value* v, const std::vector<Key>& keys) {
  const size_t n = keys.size();
  std::unique_ptr<unsigned char[]> scratch(new unsigned char[n * sizeof(Value)]);
  Value* out = reinterpret_cast<Value*>(scratch.get());
  for (size_t i = 0; i < n; ++i) relocate(&out[i], &v[keys[i].idx]);
  std::memcpy(static_cast<void*>(v), out, n * sizeof(Value));
}

// An element's place in the order as an unsigned number, and where it
// came from.
struct RadixKey {
  uint64_t key;
  uint32_t idx;
};

// Stable sort by key, least significant byte first; a pass over a byte
// that every key has alike is skipped.
void radixSort(std::vector<RadixKey>& keys) {
  const size_t n = keys.size();
  if (n < 2) return;
  std::vector<RadixKey> scratch(n);
  std::vector<size_t> counts(8 * 256, 0);
  for (const RadixKey& k : keys)
    for (int b = 0; b < 8; ++b) ++counts[static_cast<size_t>(b) * 256 + ((k.key >> (8 * b)) & 255)];
  RadixKey* src = keys.data();
  RadixKey* dst = scratch.data();
  for (int b = 0; b < 8; ++b) {
    size_t* count = &counts[static_cast<size_t>(b) * 256];
    const int shift = 8 * b;
    if (count[(src[0].key >> shift) & 255] == n) continue;
    size_t sum = 0;
    for (int d = 0; d < 256; ++d) sum += std::exchange(count[d], sum);
    for (size_t i = 0; i < n; ++i) dst[count[(src[i].key >> shift) & 255]++] = src[i];
    std::swap(src, dst);
  }
  if (src != keys.data()) std::copy(src, src + n, keys.data());
}

// Sorts through a compact key per element (no reference counting while the
// sort moves things); ties keep their original order.
void sortIntegers(Value* v, size_t n) {
  std::vector<RadixKey> keys(n);
  for (size_t i = 0; i < n; ++i)
    keys[i] = {static_cast<uint64_t>(v[i].asInteger()) ^ (uint64_t{1} << 63), static_cast<uint32_t>(i)};
  radixSort(keys);
  permute(v, keys);
}

// Numbers by value: the bits of a double turned so that they order as the
// numbers do; -0 and 0 are the same number, and NaN goes after all others.
void sortNumbers(Value* v, size_t n) {
  std::vector<RadixKey> keys(n);
  for (size_t i = 0; i < n; ++i) {
    double d = v[i].asDouble();
    uint64_t key;
    if (d != d) {
      key = ~uint64_t{0};
    } else {
      if (d == 0.0) d = 0.0;
      uint64_t bits = std::bit_cast<uint64_t>(d);
      key = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
    }
    keys[i] = {key, static_cast<uint32_t>(i)};
  }
  radixSort(keys);
  permute(v, keys);
}

void sortStrings(Value* v, size_t n, bool exact) {
  // Eight bytes after the prefix that all the strings share decide most
  // comparisons without touching the strings themselves.
  size_t common = n == 0 ? 0 : v[0].str().size();
  for (size_t i = 1; i < n && common > 0; ++i) {
    const std::string& a = v[0].str();
    const std::string& b = v[i].str();
    size_t limit = std::min(common, b.size());
    size_t k = 0;
    while (k < limit && a[k] == b[k]) ++k;
    common = k;
  }
  struct Key { uint64_t prefix; std::string_view text; uint32_t idx; };
  std::vector<Key> keys(n);
  for (size_t i = 0; i < n; ++i) {
    std::string_view t = v[i].view();
    uint64_t p = 0;
    for (size_t k = 0; k < 8; ++k) {
      size_t at = common + k;
      p = (p << 8) | (at < t.size() ? static_cast<unsigned char>(t[at]) : 0u);
    }
    keys[i] = {p, t, static_cast<uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end(), [exact](const Key& a, const Key& b) {
    if (!exact && a.prefix != b.prefix) return a.prefix < b.prefix;
    int r = arrayorder::compareText(a.text, b.text, exact);
    if (r) return r < 0;
    if (a.text.size() != b.text.size()) return a.text.size() < b.text.size();
    return a.idx < b.idx;
  });
  permute(v, keys);
}

// The language's order without a block. No script code runs, so the
// elements are sorted where they are.
void nativeSort(Value* v, size_t n) {
  const bool exact = settings().exact;
  switch (kindOf(v, n)) {
    case Kind::Integers: sortIntegers(v, n); break;
    case Kind::Numbers: sortNumbers(v, n); break;
    case Kind::Strings: sortStrings(v, n, exact); break;
    case Kind::Mixed:
      std::stable_sort(v, v + n, [exact](const Value& a, const Value& b) { return arrayorder::sortLess(a, b, exact); });
      break;
  }
}

}  // namespace

// ASORT(array [, start [, count [, block]]]): sorts in place, returns array.
XRT_FUNC(ASORT) {
  if (!args[0].isArray()) return {};
  Value array = args[0];
  int64_t len = static_cast<int64_t>(array.items().size());
  int64_t start = args[1].isNumber() ? args[1].toInt() : 1;
  if (start < 1) start = 1;
  if (start > len) return array;
  int64_t count = args[2].isNumber() ? args[2].toInt() : 0;
  int64_t end = (count >= 1 && count <= len - start) ? start + count - 1 : len;
  std::vector<Value>& items = array.mutableItems();
  if (!args[3].isBlock()) {
    nativeSort(items.data() + (start - 1), static_cast<size_t>(end - start + 1));
    return array;
  }
  // With a block the range is sorted as a copy: a block that changes the
  // array meanwhile cannot make the sort run outside it.
  std::vector<Value> range(items.begin() + (start - 1), items.begin() + end);
  blockSort(range, args[3]);
  std::vector<Value>& now = array.mutableItems();
  for (size_t i = 0; i < range.size() && static_cast<size_t>(start - 1) + i < now.size(); ++i)
    now[static_cast<size_t>(start - 1) + i] = std::move(range[i]);
  return array;
}

}  // namespace xrt
