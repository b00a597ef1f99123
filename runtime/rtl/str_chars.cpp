// Characters and case: UPPER, LOWER, ISALPHA, ISDIGIT, ISUPPER, ISLOWER,
// CHR, ASC, LEN.
#include <string>

#include "str_util.hpp"

namespace xrt {
namespace {

using rtl::badArgs;

// A copy of the string with its case changed.
Value withCase(const Value& v, void (*change)(char*, size_t)) {
  std::string out(v.view());
  change(out.data(), out.size());
  return Value::string(std::move(out));
}

// The first byte of a string argument, or -1 for an empty or non-string one.
int firstByte(const Value& v) {
  if (!v.isString() || v.str().empty()) return -1;
  return static_cast<unsigned char>(v.str()[0]);
}

}  // namespace

XRT_FUNC(UPPER) {
  if (!args[0].isString()) return badArgs(1102, "UPPER", args);
  return withCase(args[0], rtl::upperInPlace);
}

XRT_FUNC(LOWER) {
  if (!args[0].isString()) return badArgs(1103, "LOWER", args);
  return withCase(args[0], rtl::lowerInPlace);
}

XRT_FUNC(ISALPHA) {
  int c = firstByte(args[0]);
  return Value::logical((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

XRT_FUNC(ISDIGIT) {
  int c = firstByte(args[0]);
  return Value::logical(c >= '0' && c <= '9');
}

XRT_FUNC(ISUPPER) {
  int c = firstByte(args[0]);
  return Value::logical(c >= 'A' && c <= 'Z');
}

XRT_FUNC(ISLOWER) {
  int c = firstByte(args[0]);
  return Value::logical(c >= 'a' && c <= 'z');
}

XRT_FUNC(CHR) {
  if (!args[0].isNumber()) return badArgs(1104, "CHR", args);
  int64_t n = args[0].toInt();
  return Value::string(std::string(1, static_cast<char>(static_cast<unsigned char>(n & 0xFF))));
}

XRT_FUNC(ASC) {
  if (!args[0].isString()) return badArgs(1107, "ASC", args);
  int c = firstByte(args[0]);
  return Value::integer(c < 0 ? 0 : c);
}

XRT_FUNC(LEN) {
  const Value& v = args[0];
  switch (v.type()) {
    case Type::String: return Value::integer(static_cast<int64_t>(v.str().size()));
    case Type::Array: return Value::integer(static_cast<int64_t>(v.items().size()));
    case Type::Object: return Value::integer(static_cast<int64_t>(v.obj().slots.size()));
    default: return badArgs(1111, "LEN", args);
  }
}

}  // namespace xrt
