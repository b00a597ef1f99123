// Argument helpers of the screen functions: coordinates and colours.
#pragma once

#include "xrt/gt.hpp"
#include "xrt/symbol.hpp"

namespace xrt::screenargs {

// A coordinate argument, bounded far outside any screen so that sums of
// coordinates cannot overflow; def when it is not a number.
inline int64_t coord(const Value& v, int64_t def) {
  constexpr int64_t kFar = int64_t{1} << 40;
  if (!v.isNumber()) return def;
  int64_t n = v.toInt();
  return n < -kFar ? -kFar : (n > kFar ? kFar : n);
}

// A coordinate narrowed for the cursor (which clips it to the screen).
inline int position(int64_t v) {
  constexpr int64_t kLimit = 1000000000;
  return static_cast<int>(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}

// A colour argument: a colour string (its first pair) or an attribute
// number; def otherwise.
inline uint8_t colorArg(const Value& v, uint8_t def) {
  if (v.isString()) {
    gt::ColorPair fallback{def & 15, def >> 4};
    return gt::parseColor(v.view(), fallback).attr();
  }
  if (v.isNumber()) return static_cast<uint8_t>(v.toInt() & 0xFF);
  return def;
}

}  // namespace xrt::screenargs
