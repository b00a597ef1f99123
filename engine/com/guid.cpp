/*
 * Compares identifiers and converts them to and from the braced text of the registry. Parsing
 * checks the length and punctuation first, then reads each group of digits at its fixed position.
 * The two conversions mirror each other, so text made here parses back to an equal identifier.
 */
#include "com/guid.hpp"

#include <cstdio>
#include <cstring>

namespace tarrow {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads 2 * bytes hex digits at text[at].
bool readHex(std::string_view text, size_t at, int bytes, uint64_t& out) {
  out = 0;
  for (int i = 0; i < 2 * bytes; ++i) {
    int d = hexDigit(text[at + static_cast<size_t>(i)]);
    if (d < 0) return false;
    // Each digit shifts the earlier ones up by four bits: "9D" gives 9, then 9 * 16 + 13 = 157.
    out = out << 4 | static_cast<uint64_t>(d);
  }
  return true;
}

}  // namespace

bool sameGuid(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

std::string guidToString(const GUID& g) {
  // The text takes 38 characters and a terminating zero, 39 bytes in all.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

std::optional<GUID> guidFromString(std::string_view t) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (t.size() != 38 || t[0] != '{' || t[37] != '}' || t[9] != '-' || t[14] != '-' || t[19] != '-' || t[24] != '-')
    return std::nullopt;
  GUID g{};
  uint64_t v;
  if (!readHex(t, 1, 4, v)) return std::nullopt;
  g.Data1 = static_cast<uint32_t>(v);
  if (!readHex(t, 10, 2, v)) return std::nullopt;
  g.Data2 = static_cast<uint16_t>(v);
  if (!readHex(t, 15, 2, v)) return std::nullopt;
  g.Data3 = static_cast<uint16_t>(v);
  // Offsets of the last eight bytes, two digits each; the step from 22 to 25 skips the dash at 24.
  static constexpr size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!readHex(t, kByteAt[i], 1, v)) return std::nullopt;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

}  // namespace tarrow
