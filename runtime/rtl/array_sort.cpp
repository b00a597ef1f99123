// ASORT: the language's order of values, or the order a block decides.
#include <algorithm>

#include "array_order.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// Stable merge sort that stays within bounds whatever the comparison
// answers (a block need not be a consistent order).
template <class Less>
void mergeSort(std::vector<Value>& v, Less less) {
  const size_t n = v.size();
  constexpr size_t kRun = 8;
  for (size_t lo = 0; lo < n; lo += kRun) {
    size_t hi = std::min(lo + kRun, n);
    for (size_t i = lo + 1; i < hi; ++i) {
      for (size_t j = i; j > lo && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    }
  }
  std::vector<Value> buf(n);
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      if (mid >= hi || !less(v[mid], v[mid - 1])) {
        for (size_t t = lo; t < hi; ++t) buf[t] = std::move(v[t]);
        continue;
      }
      while (i < mid && j < hi) buf[k++] = less(v[j], v[i]) ? std::move(v[j++]) : std::move(v[i++]);
      while (i < mid) buf[k++] = std::move(v[i++]);
      while (j < hi) buf[k++] = std::move(v[j++]);
    }
    v.swap(buf);
  }
}

enum class Kind { Integers, Numbers, Strings, Mixed };

Kind kindOf(const std::vector<Value>& v) {
  bool ints = true, nums = true, strs = true;
  for (const Value& x : v) {
    ints = ints && x.isInteger();
    nums = nums && x.isNumber();
    strs = strs && x.isString();
    if (!nums && !strs) return Kind::Mixed;
  }
  return ints ? Kind::Integers : nums ? Kind::Numbers : strs ? Kind::Strings : Kind::Mixed;
}

void nativeSort(std::vector<Value>& v) {
  const bool exact = settings().exact;
  switch (kindOf(v)) {
    case Kind::Integers:
      std::stable_sort(v.begin(), v.end(), [](const Value& a, const Value& b) { return a.asInteger() < b.asInteger(); });
      break;
    case Kind::Numbers:
      std::stable_sort(v.begin(), v.end(),
                       [](const Value& a, const Value& b) { return arrayorder::compareNumbers(a, b) < 0; });
      break;
    case Kind::Strings:
      std::stable_sort(v.begin(), v.end(), [exact](const Value& a, const Value& b) {
        int r = arrayorder::compareText(a.view(), b.view(), exact);
        return r ? r < 0 : a.str().size() < b.str().size();
      });
      break;
    case Kind::Mixed:
      std::stable_sort(v.begin(), v.end(),
                       [exact](const Value& a, const Value& b) { return arrayorder::sortLess(a, b, exact); });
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
  // The range is sorted as a copy: a block that changes the array meanwhile
  // cannot make the sort run outside it.
  std::vector<Value> range(array.items().begin() + (start - 1), array.items().begin() + end);
  if (args[3].isBlock()) {
    Value block = args[3];
    mergeSort(range, [&block](const Value& a, const Value& b) {
      Value pair[2] = {a, b};
      Args ab(pair, 2);
      Value r = evalBlock(block, ab);
      return r.isLogical() && r.asLogical();
    });
  } else {
    nativeSort(range);
  }
  std::vector<Value>& items = array.items();
  for (size_t i = 0; i < range.size() && static_cast<size_t>(start - 1) + i < items.size(); ++i)
    items[static_cast<size_t>(start - 1) + i] = std::move(range[i]);
  return array;
}

}  // namespace xrt
