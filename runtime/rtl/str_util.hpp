// Helpers shared by the string, number and conversion functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "xrt/error.hpp"
#include "xrt/limits.hpp"
#include "xrt/symbol.hpp"
#include "xrt/value.hpp"

namespace xrt::rtl {

// Longest string a function builds on request (SPACE, REPLICATE, PADx, ...).
inline int64_t maxStringLength() { return limits().stringLength; }

// BASE/EG_STROVERFLOW for `operation`, substitutable.
inline Value stringOverflow(int subCode, std::string_view operation, const Args& args) {
  ErrorInfo e;
  e.genCode = EG_STROVERFLOW;
  e.subCode = subCode;
  e.operation = std::string(operation);
  e.args = args.toArray();
  return raiseSubstitute(std::move(e));
}

// The argument error of `operation` with the call's arguments.
inline Value badArgs(int subCode, std::string_view operation, const Args& args) {
  return argError(subCode, operation, args.toArray());
}

inline bool isBlank(char c) { return c == ' '; }
// LTRIM drops tabs and line ends too.
inline bool isSpaceChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Branch-free, so loops over whole strings vectorise.
inline char upperChar(char c) {
  return static_cast<char>(c ^ (static_cast<unsigned char>(static_cast<unsigned char>(c) - 'a') < 26 ? 0x20 : 0));
}
inline char lowerChar(char c) {
  return static_cast<char>(c ^ (static_cast<unsigned char>(static_cast<unsigned char>(c) - 'A') < 26 ? 0x20 : 0));
}

namespace detail {
// Flips the case bit of the ASCII letters in [lo, hi], eight bytes a step.
inline void flipCase(char* p, size_t n, unsigned char lo, unsigned char hi) {
  constexpr uint64_t ones = 0x0101010101010101ULL;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, p + i, 8);
    const uint64_t low7 = x & (0x7F * ones);
    const uint64_t atLeastLo = low7 + (0x80 - lo) * ones;     // top bit: byte >= lo
    const uint64_t aboveHi = low7 + (0x80 - hi - 1) * ones;   // top bit: byte > hi
    const uint64_t inRange = atLeastLo & ~aboveHi & ~x & (0x80 * ones);
    x ^= inRange >> 2;
    std::memcpy(p + i, &x, 8);
  }
  for (; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (c >= lo && c <= hi) p[i] = static_cast<char>(c ^ 0x20);
  }
}
}  // namespace detail

inline void upperInPlace(char* p, size_t n) { detail::flipCase(p, n, 'a', 'z'); }
inline void lowerInPlace(char* p, size_t n) { detail::flipCase(p, n, 'A', 'Z'); }

}  // namespace xrt::rtl
