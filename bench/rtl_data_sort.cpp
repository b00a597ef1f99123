// ASort of 500,000 numbers and of 200,000 strings, with and without a block,
// called by symbol as compiled code calls it. The python3 peer
// (rtl_data_sort.py) sorts the same data with list.sort. Prints one line per
// figure: "<name> <seconds>".
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "xrt/xrt.hpp"

using namespace xrt;

namespace {

constexpr int kNumbers = 500000;
constexpr int kStrings = 200000;

// The generator both sides use: x' = (x * 1103515245 + 12345) mod 2^31.
struct Lcg {
  uint64_t x = 20240229;
  uint64_t next() { return x = (x * 1103515245u + 12345u) % 2147483648u; }
};

std::vector<Value> numbers() {
  Lcg g;
  std::vector<Value> v;
  v.reserve(kNumbers);
  for (int i = 0; i < kNumbers; ++i) v.push_back(Value::numberDec(static_cast<double>(g.next()) / 1000.0, 3));
  return v;
}

std::vector<Value> strings() {
  Lcg g;
  std::vector<Value> v;
  v.reserve(kStrings);
  for (int i = 0; i < kStrings; ++i) v.push_back(Value::string("Customer " + std::to_string(g.next())));
  return v;
}

// Best of `rounds` sorts of a fresh copy of items; checks the result is ordered.
double timeSort(const std::vector<Value>& items, const Value& block, int rounds) {
  Symbol* asort = findSymbol("ASORT");
  double best = 1e9;
  for (int r = 0; r < rounds; ++r) {
    Value array = Value::array(items);
    Value stack[4] = {array, Value(), Value(), block};
    Args a(stack, block.isNil() ? 1 : 4);
    auto t0 = std::chrono::steady_clock::now();
    call(asort, a);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < best) best = s;
    const std::vector<Value>& out = array.items();
    for (size_t i = 1; i < out.size(); ++i) {
      bool bad = out[i].isString() ? out[i].str() < out[i - 1].str() : out[i].asDouble() < out[i - 1].asDouble();
      if (bad) {
        std::fprintf(stderr, "not sorted at %zu\n", i);
        std::exit(1);
      }
    }
  }
  return best;
}

}  // namespace

int main() {
  std::vector<Value> nums = numbers();
  std::vector<Value> strs = strings();
  Value less = macro::compile("{|x, y| x < y}");
  std::printf("asort_numbers %.6f\n", timeSort(nums, Value(), 5));
  std::printf("asort_strings %.6f\n", timeSort(strs, Value(), 5));
  std::printf("asort_numbers_block %.6f\n", timeSort(nums, less, 3));
  std::printf("asort_strings_block %.6f\n", timeSort(strs, less, 3));
  return 0;
}
