// ASORT: the language's order of values, or the order a block decides.
#include <algorithm>
#include <bit>
#include <cmath>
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

// Sorts v in the order a block gives: block(a, b) is .T. when a goes first
// (the caller keeps the block alive).
// An error or BREAK inside the block ends the sort: the rest of the
// comparisons answer .F. and the exception goes on once the elements are
// back in place.
void blockSort(std::vector<Value>& v, BlockData& block) {
  Value pair[2];
  std::exception_ptr failure;
  mergeSort(v, [&](const Value& a, const Value& b) noexcept {
    if (failure) return false;
    try {
      pair[0] = a;
      pair[1] = b;
      Args ab(pair, 2);
      Value r = runBlock(block, ab);
      return r.isLogical() && r.asLogical();
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  });
  if (failure) std::rethrow_exception(failure);
}

enum class Kind { Integers, WholeNumbers, Numbers, Strings, Mixed };

// Whole numbers of at most this magnitude are exact as doubles, so their
// integer order is the order of their values as doubles.
constexpr int64_t kExactInt = int64_t{1} << 53;
constexpr double kExactWhole = static_cast<double>(kExactInt);

bool wholeDouble(double d) { return d >= -kExactWhole && d <= kExactWhole && d == static_cast<double>(static_cast<int64_t>(d)); }

Kind kindOf(const Value* v, size_t n) {
  bool ints = true, whole = true, nums = true, strs = true;
  for (const Value& x : std::span(v, n)) {
    if (x.isInteger()) {
      whole = whole && x.asInteger() >= -kExactInt && x.asInteger() <= kExactInt;
      strs = false;
    } else if (x.isDouble()) {
      ints = false;
      whole = whole && wholeDouble(x.asDoubleRaw());
      strs = false;
    } else {
      ints = whole = nums = false;
      strs = strs && x.isString();
      if (!strs) return Kind::Mixed;
    }
  }
  return ints ? Kind::Integers : whole ? Kind::WholeNumbers : nums ? Kind::Numbers : strs ? Kind::Strings : Kind::Mixed;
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

// A key that is the whole value: equal keys are equal values, so no index
// is needed to keep ties in order.
struct ValueKey {
  uint64_t key;
};

// Sorts keys stably by their key field. Only the span of bits in which the
// keys differ is sorted on, in digits of at most 11 bits: small whole
// numbers take one or two passes. The last pass hands each key, its key
// field as it came in, to place(position, key) rather than moving it.
// Returns false, placing nothing, when the keys are already in order.
template <class Key, class Place>
bool radixSort(std::vector<Key>& keys, Place place) {
  const size_t n = keys.size();
  if (n < 2) return false;
  uint64_t lo = keys[0].key, hi = lo, differ = 0;
  bool ordered = true;
  for (size_t i = 1; i < n; ++i) {
    const uint64_t k = keys[i].key;
    ordered = ordered && keys[i - 1].key <= k;
    lo = std::min(lo, k);
    hi = std::max(hi, k);
    differ |= k ^ keys[0].key;
  }
  if (ordered) return false;
  // The bits below the lowest that differs are alike in every key.
  const int shift = std::countr_zero(differ);
  const int bits = std::bit_width((hi - lo) >> shift);
  const int passes = (bits + 10) / 11;
  const int digit = (bits + passes - 1) / passes;
  const size_t buckets = size_t{1} << digit;
  const uint64_t mask = buckets - 1;
  std::vector<size_t> counts(static_cast<size_t>(passes) * buckets, 0);
  size_t* count0 = counts.data();
  size_t* count1 = passes > 1 ? count0 + buckets : nullptr;
  if (passes <= 2) {
    // The usual case, small whole numbers: without the loop over passes.
    for (Key& k : keys) {
      k.key = (k.key - lo) >> shift;
      ++count0[k.key & mask];
      if (count1) ++count1[(k.key >> digit) & mask];
    }
  } else {
    for (Key& k : keys) {
      k.key = (k.key - lo) >> shift;
      for (int p = 0; p < passes; ++p) ++counts[static_cast<size_t>(p) * buckets + ((k.key >> (p * digit)) & mask)];
    }
  }
  std::vector<Key> scratch(passes > 1 ? n : 0);
  Key* src = keys.data();
  Key* dst = scratch.data();
  // Turns a pass's counts into starting positions; false when every key
  // has the same digit there (the pass would move nothing).
  auto starts = [&](int p) {
    size_t* count = &counts[static_cast<size_t>(p) * buckets];
    if (count[(src[0].key >> (p * digit)) & mask] == n) return false;
    size_t sum = 0;
    for (size_t d = 0; d < buckets; ++d) sum += std::exchange(count[d], sum);
    return true;
  };
  for (int p = 0; p + 1 < passes; ++p) {
    if (!starts(p)) continue;
    size_t* at = &counts[static_cast<size_t>(p) * buckets];
    for (size_t i = 0; i < n; ++i) dst[at[(src[i].key >> (p * digit)) & mask]++] = src[i];
    std::swap(src, dst);
  }
  auto original = [&](Key k) {
    k.key = (k.key << shift) + lo;
    return k;
  };
  const int last = passes - 1;
  if (starts(last)) {
    size_t* at = &counts[static_cast<size_t>(last) * buckets];
    for (size_t i = 0; i < n; ++i) place(at[(src[i].key >> (last * digit)) & mask]++, original(src[i]));
  } else {
    for (size_t i = 0; i < n; ++i) place(i, original(src[i]));
  }
  return true;
}

// Puts the values at v (one per key, keys[i].idx their places) in the
// stable order of the keys; values already in order move nothing.
void radixOrder(Value* v, std::vector<RadixKey>& keys) {
  const size_t n = keys.size();
  // Untouched, so free of cost, when the keys turn out to be in order.
  std::unique_ptr<unsigned char[]> moved(new unsigned char[n * sizeof(Value)]);
  Value* out = reinterpret_cast<Value*>(moved.get());
  if (radixSort(keys, [&](size_t at, const RadixKey& k) { relocate(&out[at], &v[k.idx]); }))
    std::memcpy(static_cast<void*>(v), out, n * sizeof(Value));
}

// Integer keys as unsigned numbers in the same order.
constexpr uint64_t kSignBit = uint64_t{1} << 63;
inline uint64_t integerKey(int64_t i) { return static_cast<uint64_t>(i) ^ kSignBit; }
inline int64_t keyInteger(uint64_t k) { return static_cast<int64_t>(k ^ kSignBit); }
// A double's bits turned so that they order as the numbers do (-0 before
// 0, NaN by its bits), and back.
inline uint64_t orderedBits(double d) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  return (bits >> 63) ? ~bits : bits | kSignBit;
}
inline double orderedDouble(uint64_t k) { return std::bit_cast<double>((k >> 63) ? k & ~kSignBit : ~k); }

// Plain numbers of one kind (all integers, or all doubles, with the same
// width and decimals and nothing else in them): each value is rebuilt from its key, so
// only the keys move. Whole doubles sort by their integer value (a narrow
// span of bits), other doubles by their ordered bits. Not taken for -0,
// which reads as 0 in the order, nor for NaN: neither comes back from its
// key.
bool sortUniformNumbers(Value* v, size_t n) {
  const Value& first = v[0];
  if (!first.isNumber()) return false;
  const bool integers = first.isInteger();
  const int width = first.width(), decimals = first.decimals();
  bool whole = true;
  // Each value must be exactly what it is rebuilt as.
  for (const Value& x : std::span(v, n)) {
    if (integers) {
      if (!x.isInteger() || !Value::integer(x.asInteger(), width).sameItem(x)) return false;
      continue;
    }
    const double d = x.isDouble() ? x.asDoubleRaw() : 0.0;
    if (!x.isDouble() || d != d || (d == 0.0 && std::signbit(d)) || !Value::number(d, width, decimals).sameItem(x))
      return false;
    whole = whole && wholeDouble(d);
  }
  std::vector<ValueKey> keys(n);
  if (integers) {
    for (size_t i = 0; i < n; ++i) keys[i].key = integerKey(v[i].asInteger());
    radixSort(keys, [&](size_t at, ValueKey k) { v[at] = Value::integer(keyInteger(k.key), width); });
  } else if (whole) {
    for (size_t i = 0; i < n; ++i) keys[i].key = integerKey(static_cast<int64_t>(v[i].asDoubleRaw()));
    radixSort(keys, [&](size_t at, ValueKey k) {
      v[at] = Value::number(static_cast<double>(keyInteger(k.key)), width, decimals);
    });
  } else {
    for (size_t i = 0; i < n; ++i) keys[i].key = orderedBits(v[i].asDoubleRaw());
    radixSort(keys, [&](size_t at, ValueKey k) { v[at] = Value::number(orderedDouble(k.key), width, decimals); });
  }
  return true;
}

// Sorts through a compact key per element (no reference counting while the
// sort moves things); ties keep their original order.
void sortIntegers(Value* v, size_t n) {
  std::vector<RadixKey> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = {integerKey(v[i].asInteger()), static_cast<uint32_t>(i)};
  radixOrder(v, keys);
}

// Whole numbers that doubles hold exactly, by their integer values (a
// number and its decimal copy have the same key).
void sortWholeNumbers(Value* v, size_t n) {
  std::vector<RadixKey> keys(n);
  for (size_t i = 0; i < n; ++i) {
    const int64_t w = v[i].isInteger() ? v[i].asInteger() : static_cast<int64_t>(v[i].asDoubleRaw());
    keys[i] = {integerKey(w), static_cast<uint32_t>(i)};
  }
  radixOrder(v, keys);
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
      key = orderedBits(d);
    }
    keys[i] = {key, static_cast<uint32_t>(i)};
  }
  radixOrder(v, keys);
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
  if (n > 1 && sortUniformNumbers(v, n)) return;
  const bool exact = settings().exact;
  switch (kindOf(v, n)) {
    case Kind::Integers: sortIntegers(v, n); break;
    case Kind::WholeNumbers: sortWholeNumbers(v, n); break;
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
  // Held here while the sort runs: the block stays alive whatever it assigns.
  const Value block = args[3];
  blockSort(range, block.blk());
  std::vector<Value>& now = array.mutableItems();
  for (size_t i = 0; i < range.size() && static_cast<size_t>(start - 1) + i < now.size(); ++i)
    now[static_cast<size_t>(start - 1) + i] = std::move(range[i]);
  return array;
}

}  // namespace xrt
