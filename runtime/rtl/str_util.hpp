// Helpers shared by the string, number and conversion functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "xrt/error.hpp"
#include "xrt/symbol.hpp"
#include "xrt/value.hpp"

namespace xrt::rtl {

// Longest string a function builds on request (SPACE, REPLICATE, PADx);
// longer requests raise "String overflow" instead of exhausting memory.
constexpr int64_t kMaxStringLength = int64_t{1} << 30;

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

}  // namespace xrt::rtl
