// Bits and random numbers of the extension library: HB_BITAND, HB_BITOR,
// HB_BITXOR, HB_BITNOT, HB_BITSHIFT, HB_RANDOM, HB_RANDOMINT.
#include <cstdint>
#include <random>

#include "str_util.hpp"

namespace xrt {
namespace {

using rtl::badArgs;

// Every argument a number, at least `least` of them.
bool allNumbers(const Args& args, int least) {
  if (args.count() < least) return false;
  for (int i = 0; i < args.count(); ++i)
    if (!args[i].isNumber()) return false;
  return true;
}

template <class Op>
Value fold(Args& args, const char* name, Op op) {
  if (!allNumbers(args, 2)) return badArgs(1089, name, args);
  int64_t r = args[0].toInt();
  for (int i = 1; i < args.count(); ++i) r = op(r, args[i].toInt());
  return Value::integer(r);
}

// The generator behind HB_RANDOM and HB_RANDOMINT, seeded once per process.
struct RandomState {
  std::mt19937_64 engine{std::random_device{}()};
};
RandomState& randomState() {
  static RandomState state;
  return state;
}

}  // namespace

XRT_FUNC(HB_BITAND) { return fold(args, "HB_BITAND", [](int64_t a, int64_t b) { return a & b; }); }
XRT_FUNC(HB_BITOR) { return fold(args, "HB_BITOR", [](int64_t a, int64_t b) { return a | b; }); }
XRT_FUNC(HB_BITXOR) { return fold(args, "HB_BITXOR", [](int64_t a, int64_t b) { return a ^ b; }); }

XRT_FUNC(HB_BITNOT) {
  if (!allNumbers(args, 1)) return badArgs(1089, "HB_BITNOT", args);
  return Value::integer(~args[0].toInt());
}

// HB_BITSHIFT(n, bits): to the left for positive bits, to the right (the
// sign kept) for negative ones.
XRT_FUNC(HB_BITSHIFT) {
  if (!allNumbers(args, 2)) return badArgs(1089, "HB_BITSHIFT", args);
  const int64_t n = args[0].toInt(), bits = args[1].toInt();
  if (bits >= 64) return Value::integer(0);
  if (bits >= 0) return Value::integer(static_cast<int64_t>(static_cast<uint64_t>(n) << bits));
  if (bits <= -64) return Value::integer(n < 0 ? -1 : 0);
  return Value::integer(n >> -bits);
}

// HB_RANDOM(): 0 <= r < 1; HB_RANDOM(x): 0 <= r < x; HB_RANDOM(x, y):
// between the two, the higher excluded.
XRT_FUNC(HB_RANDOM) {
  double lo = 0.0, hi = 1.0;
  if (args[0].isNumber() && args[1].isNumber()) {
    lo = args[0].asDouble();
    hi = args[1].asDouble();
  } else if (args[0].isNumber()) {
    hi = args[0].asDouble();
  }
  if (hi < lo) std::swap(lo, hi);
  double r = std::uniform_real_distribution<double>(0.0, 1.0)(randomState().engine);
  double v = lo + (hi - lo) * r;
  if (v >= hi && hi > lo) v = lo;
  return Value::number(v);
}

// HB_RANDOMINT(): 0 or 1; HB_RANDOMINT(x): 1 .. x; HB_RANDOMINT(x, y):
// x .. y, both included.
XRT_FUNC(HB_RANDOMINT) {
  int64_t lo = 0, hi = 1;
  if (args[0].isNumber() && args[1].isNumber()) {
    lo = args[0].toInt();
    hi = args[1].toInt();
  } else if (args[0].isNumber()) {
    lo = 1;
    hi = args[0].toInt();
  }
  if (hi < lo) std::swap(lo, hi);
  return Value::integer(std::uniform_int_distribution<int64_t>(lo, hi)(randomState().engine));
}

}  // namespace xrt
