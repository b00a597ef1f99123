// Binary integers in strings (little-endian): BIN2W, BIN2I, BIN2L, BIN2U,
// I2BIN, W2BIN, L2BIN, U2BIN.
#include <cstdint>
#include <string>

#include "str_util.hpp"

namespace xrt {
namespace {

// The first `n` bytes of a string argument as an unsigned little-endian
// number; missing bytes count as zero, a non-string as all zeros.
uint32_t readLE(const Value& v, size_t n) {
  if (!v.isString()) return 0;
  std::string_view s = v.view();
  uint32_t r = 0;
  for (size_t i = 0; i < n && i < s.size(); ++i)
    r |= static_cast<uint32_t>(static_cast<unsigned char>(s[i])) << (8 * i);
  return r;
}

Value writeLE(const Value& v, size_t n) {
  uint32_t bits = v.isNumber() ? static_cast<uint32_t>(static_cast<uint64_t>(v.toInt())) : 0;
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return Value::string(std::move(out));
}

}  // namespace

XRT_FUNC(BIN2W) { return Value::integer(static_cast<int64_t>(readLE(args[0], 2))); }
XRT_FUNC(BIN2I) { return Value::integer(static_cast<int16_t>(readLE(args[0], 2))); }
XRT_FUNC(BIN2L) { return Value::integer(static_cast<int32_t>(readLE(args[0], 4))); }
XRT_FUNC(BIN2U) { return Value::integer(static_cast<int64_t>(readLE(args[0], 4))); }
XRT_FUNC(I2BIN) { return writeLE(args[0], 2); }
XRT_FUNC(W2BIN) { return writeLE(args[0], 2); }
XRT_FUNC(L2BIN) { return writeLE(args[0], 4); }
XRT_FUNC(U2BIN) { return writeLE(args[0], 4); }

}  // namespace xrt
