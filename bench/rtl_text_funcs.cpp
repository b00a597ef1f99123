// SubStr, At, StrTran and Transform over 100,000 strings (and numbers), each
// called by symbol with its arguments on a stack window, as compiled code
// calls them. The python3 peer (rtl_text_funcs.py) does the same work with
// its own string operations. Prints one line per figure: "<name> <seconds>".
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "xrt/xrt.hpp"

using namespace xrt;

namespace {

constexpr int kCount = 100000;

template <class F>
double best(F&& f) {
  double bestSeconds = 1e9;
  for (int round = 0; round < 11; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < bestSeconds) bestSeconds = s;
  }
  return bestSeconds;
}

// The same texts the peer builds: "Customer <i> lives at <i*7> Elm Street, room <i%97>".
std::vector<Value> texts() {
  std::vector<Value> v;
  v.reserve(kCount);
  for (int i = 0; i < kCount; ++i)
    v.push_back(Value::string("Customer " + std::to_string(i) + " lives at " + std::to_string(i * 7) +
                              " Elm Street, room " + std::to_string(i % 97)));
  return v;
}

// Calls fn once per element with the element in argument slot 0.
template <class Fill>
size_t run(Symbol* fn, const std::vector<Value>& items, int argc, Fill fill) {
  Value stack[5];
  fill(stack);
  size_t total = 0;
  for (const Value& item : items) {
    stack[0] = item;
    Args a(stack, argc);
    Value r = call(fn, a);
    total += r.isString() ? r.str().size() : static_cast<size_t>(r.toInt());
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  // An optional figure name runs that figure alone (for profiling).
  const std::string only = argc > 1 ? argv[1] : "";
  auto wanted = [&only](const char* name) { return only.empty() || only == name; };
  std::vector<Value> strs = texts();
  std::vector<Value> nums;
  nums.reserve(kCount);
  for (int i = 0; i < kCount; ++i) nums.push_back(Value::number(i * 12.345 - 50000.0, 10, 3));
  size_t sink = 0;

  Symbol* substr = intern("SUBSTR");
  double t = 0;
  if (wanted("substr")) t = best([&] { sink += run(substr, strs, 3, [](Value* s) { s[1] = Value::integer(10); s[2] = Value::integer(5); }); });
  if (wanted("substr")) std::printf("substr %.6f\n", t);

  // At() finds a word near the end, so the search scans most of the text.
  Symbol* at = intern("AT");
  if (wanted("at")) t = best([&] {
    Value stack[2];
    stack[0] = Value::string("room");
    size_t total = 0;
    for (const Value& item : strs) {
      stack[1] = item;
      Args a(stack, 2);
      total += static_cast<size_t>(call(at, a).toInt());
    }
    sink += total;
  });
  if (wanted("at")) std::printf("at %.6f\n", t);

  Symbol* strtran = intern("STRTRAN");
  if (wanted("strtran")) t = best([&] { sink += run(strtran, strs, 3, [](Value* s) { s[1] = Value::string("e"); s[2] = Value::string("EE"); }); });
  if (wanted("strtran")) std::printf("strtran %.6f\n", t);

  Symbol* transform = intern("TRANSFORM");
  if (wanted("transform_num")) t = best([&] { sink += run(transform, nums, 2, [](Value* s) { s[1] = Value::string("999,999.99"); }); });
  if (wanted("transform_num")) std::printf("transform_num %.6f\n", t);

  if (wanted("transform_str")) t = best([&] { sink += run(transform, strs, 2, [](Value* s) { s[1] = Value::string("@!"); }); });
  if (wanted("transform_str")) std::printf("transform_str %.6f\n", t);

  std::fprintf(stderr, "checksum %zu\n", sink);
  return 0;
}
