// Extraction and search: SUBSTR, LEFT, RIGHT, AT, RAT, STRTRAN, STUFF.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "str_util.hpp"

namespace xrt {
namespace {

using rtl::badArgs;

// Position of the first occurrence of `needle` in `hay` (npos when absent;
// an empty needle is never found).
// Needles up to this long are compared in place at each candidate (fast,
// and at most this many times the text); longer ones go to a linear search.
constexpr size_t kShortNeedle = 16;

size_t findBytes(std::string_view hay, std::string_view needle, size_t from = 0) {
  if (needle.empty() || from > hay.size() || needle.size() > hay.size() - from) return std::string_view::npos;
  if (needle.size() == 1) return hay.find(needle[0], from);
  if (needle.size() <= kShortNeedle) return hay.find(needle, from);
  // glibc's memmem is linear in the haystack whatever the needle.
  const void* hit = ::memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - hay.data()) : std::string_view::npos;
}

// Position of the last occurrence (npos when absent). A long needle is
// looked for with memmem in reversed copies of both strings: linear, where a
// plain backwards comparison is quadratic.
size_t findLastBytes(std::string_view hay, std::string_view needle) {
  if (needle.empty() || needle.size() > hay.size()) return std::string_view::npos;
  if (needle.size() <= kShortNeedle) return hay.rfind(needle);
  const std::string reversedHay(hay.rbegin(), hay.rend());
  const std::string reversedNeedle(needle.rbegin(), needle.rend());
  const size_t mirrored = findBytes(reversedHay, reversedNeedle);
  if (mirrored == std::string_view::npos) return mirrored;
  return hay.size() - mirrored - needle.size();
}

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kLow7 = 0x7F * kOnes;

// Top bit set in each byte of `word` that equals the byte of `pattern`.
inline uint64_t matchingBytes(uint64_t word, uint64_t pattern) {
  const uint64_t x = word ^ pattern;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Occurrences of byte c in s, eight bytes a step.
size_t countByte(std::string_view s, char c) {
  const uint64_t pattern = static_cast<unsigned char>(c) * kOnes;
  size_t n = 0;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    // One bit per matching byte, summed into the top byte by the multiply.
    n += static_cast<size_t>(((matchingBytes(x, pattern) >> 7) * kOnes) >> 56);
  }
  for (; i < s.size(); ++i) n += s[i] == c;
  return n;
}

// STRTRAN() of every occurrence of one byte: counted first, then copied
// eight bytes a step; within a step the bytes between occurrences go out as
// whole-word stores into a result with a few bytes of slack at its end.
Value replaceByte(const Value& text, char find, std::string_view repl, const Args& args) {
  std::string_view s = text.view();
  const size_t hits = countByte(s, find);
  if (hits == 0) return text;
  if (repl.size() > 1 &&
      static_cast<double>(s.size()) + static_cast<double>(hits) * static_cast<double>(repl.size() - 1) >
          static_cast<double>(rtl::maxStringLength()))
    return rtl::stringOverflow(1126, "STRTRAN", args);
  constexpr size_t kSlack = 16;
  const size_t size = s.size() - hits + hits * repl.size();
  std::string out;
  out.resize(size + kSlack);
  char* w = out.data();
  const bool shortRepl = repl.size() <= 8;
  char repl8[8] = {};
  if (shortRepl && !repl.empty()) std::memcpy(repl8, repl.data(), repl.size());
  auto putRepl = [&] {
    std::memcpy(w, shortRepl ? repl8 : repl.data(), shortRepl ? 8 : repl.size());
    w += repl.size();
  };
  const uint64_t pattern = static_cast<unsigned char>(find) * kOnes;
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t x;
      std::memcpy(&x, s.data() + i, 8);
      uint64_t m = matchingBytes(x, pattern);
      size_t from = 0;
      while (m) {
        const size_t k = static_cast<size_t>(__builtin_ctzll(m)) >> 3;
        const uint64_t part = x >> (8 * from);
        std::memcpy(w, &part, 8);
        w += k - from;
        putRepl();
        from = k + 1;
        m &= m - 1;
      }
      if (from < 8) {
        const uint64_t part = x >> (8 * from);
        std::memcpy(w, &part, 8);
        w += 8 - from;
      }
    }
  }
  for (; i < s.size(); ++i) {
    if (s[i] != find) *w++ = s[i];
    else putRepl();
  }
  out.resize(size);
  return Value::string(std::move(out));
}

}  // namespace

XRT_FUNC(SUBSTR) {
  const Value& text = args[0];
  const Value& start = args[1];
  const Value& count = args[2];
  // A length passed explicitly must be a number, NIL included.
  const bool hasCount = args.count() >= 3;
  if (!text.isString() || !start.isNumber() || (hasCount && !count.isNumber()))
    return badArgs(1110, "SUBSTR", args);
  std::string_view s = text.view();
  const int64_t len = static_cast<int64_t>(s.size());
  int64_t from = start.toInt();
  if (from > 0) --from;
  else if (from < 0) from = std::max<int64_t>(0, from + len);
  if (from >= len) return Value::string(std::string());
  int64_t n = hasCount ? count.toInt() : len - from;
  if (n <= 0) return Value::string(std::string());
  n = std::min(n, len - from);
  return Value::string(s.substr(static_cast<size_t>(from), static_cast<size_t>(n)));
}

XRT_FUNC(LEFT) {
  const Value& text = args[0];
  if (!text.isString() || !args[1].isNumber()) return badArgs(1124, "LEFT", args);
  int64_t n = args[1].toInt();
  std::string_view s = text.view();
  if (n <= 0) return Value::string(std::string());
  if (n >= static_cast<int64_t>(s.size())) return text;
  return Value::string(s.substr(0, static_cast<size_t>(n)));
}

// RIGHT(): "" for a text that is no string or a count that is no number,
// without an error.
XRT_FUNC(RIGHT) {
  const Value& text = args[0];
  if (!text.isString() || !args[1].isNumber()) return Value::string(std::string());
  int64_t n = args[1].toInt();
  std::string_view s = text.view();
  if (n <= 0) return Value::string(std::string());
  if (n >= static_cast<int64_t>(s.size())) return text;
  return Value::string(s.substr(s.size() - static_cast<size_t>(n)));
}

// AT(needle, hay, [start], [end]): the search may be limited to the bytes
// start..end of hay (negative positions count from the end).
XRT_FUNC(AT) {
  if (!args[0].isString() || !args[1].isString()) return badArgs(1108, "AT", args);
  std::string_view hay = args[1].view();
  const int64_t len = static_cast<int64_t>(hay.size());
  int64_t from = args[2].isNumber() ? args[2].toInt() : 1;
  int64_t to = args[3].isNumber() ? args[3].toInt() : len;
  if (from < 0) from = std::max<int64_t>(0, from + len);
  else if (from > 0) --from;
  if (to < 0) to += len + 1;
  if (to > len) to = len;
  if (from >= to) return Value::integer(0);
  std::string_view window = hay.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  size_t pos = findBytes(window, args[0].view());
  return Value::integer(pos == std::string_view::npos ? 0 : static_cast<int64_t>(pos) + from + 1);
}

XRT_FUNC(RAT) {
  if (!args[0].isString() || !args[1].isString()) return Value::integer(0);
  std::string_view needle = args[0].view();
  std::string_view hay = args[1].view();
  if (needle.empty() || needle.size() > hay.size()) return Value::integer(0);
  size_t pos = findLastBytes(hay, needle);
  return Value::integer(pos == std::string_view::npos ? 0 : static_cast<int64_t>(pos) + 1);
}

// STRTRAN(text, find, [replace], [first occurrence], [count])
XRT_FUNC(STRTRAN) {
  const Value& text = args[0];
  const Value& find = args[1];
  if (!text.isString() || !find.isString()) return badArgs(1126, "STRTRAN", args);
  // A replacement that is not a string deletes; a first occurrence below 1
  // or a count below 1 replaces nothing.
  const Value& repl = args[2];
  std::string_view s = text.view();
  std::string_view f = find.view();
  std::string_view r = repl.isString() ? repl.view() : std::string_view();
  const int64_t first = args[3].isNumber() ? args[3].toInt() : 1;
  const bool limited = args[4].isNumber();
  const int64_t count = limited ? args[4].toInt() : -1;
  if (f.empty() || s.size() < f.size() || first < 1 || (limited && count <= 0)) return text;

  if (f.size() == 1 && first == 1 && !limited) return replaceByte(text, f[0], r, args);

  // First pass: where the replaced occurrences lie (the first ones kept in
  // a small buffer), so the result is sized once.
  constexpr int64_t kKept = 64;
  size_t kept[kKept];
  size_t pos = findBytes(s, f);
  int64_t seen = 0;
  int64_t done = 0;
  while (pos != std::string_view::npos) {
    if (++seen >= first) {
      if (done < kKept) kept[done] = pos;
      if (++done == count) break;
    }
    pos = findBytes(s, f, pos + f.size());
  }
  if (done == 0) return text;
  if (r.size() > f.size() &&
      static_cast<double>(s.size()) + static_cast<double>(done) * static_cast<double>(r.size() - f.size()) >
          static_cast<double>(rtl::maxStringLength()))
    return rtl::stringOverflow(1126, "STRTRAN", args);
  std::string out;
  out.resize(s.size() + static_cast<size_t>(done) * r.size() - static_cast<size_t>(done) * f.size());
  char* w = out.data();
  auto put = [&w](const char* p, size_t n) {
    if (n) std::memcpy(w, p, n);
    w += n;
  };
  size_t copied = 0;
  for (int64_t k = 0; k < done; ++k) {
    size_t at = k < kKept ? kept[k] : findBytes(s, f, copied);
    put(s.data() + copied, at - copied);
    put(r.data(), r.size());
    copied = at + f.size();
  }
  put(s.data() + copied, s.size() - copied);
  return Value::string(std::move(out));
}

// STUFF(text, start, delete count, insert); "" unless all four are given
// with their types. A start below 1 or past the end appends; a count below
// 0 or past the end deletes the rest.
XRT_FUNC(STUFF) {
  const Value& text = args[0];
  if (!text.isString() || !args[1].isNumber() || !args[2].isNumber() || !args[3].isString())
    return Value::string(std::string());
  std::string_view s = text.view();
  std::string_view ins = args[3].view();
  const int64_t len = static_cast<int64_t>(s.size());
  int64_t pos = args[1].toInt();
  if (pos != 0) pos = (pos < 1 || pos > len) ? len : pos - 1;
  int64_t del = args[2].toInt();
  if (del != 0 && (del < 1 || del > len - pos)) del = len - pos;
  std::string out;
  out.reserve(static_cast<size_t>(len - del) + ins.size());
  out.append(s.substr(0, static_cast<size_t>(pos)));
  out.append(ins);
  out.append(s.substr(static_cast<size_t>(pos + del)));
  return Value::string(std::move(out));
}

}  // namespace xrt
