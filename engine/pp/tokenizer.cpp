#include "pp/tokenizer.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "pp/chars.hpp"
#include "pp/ppstate.hpp"

namespace vx {
namespace {

constexpr CharSet kIdentChars =
    CharSet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_\\").withHighBytes();

// What a byte is to the tokenizer where it is looked at most: the first
// character of a name, a later one, a token of its own that is never read
// together with the next character (and whether an index may follow it),
// or an operator that may be the first of two. One table, as names,
// punctuation and operators are most of what it reads.
enum TokenByte : uint8_t { kNameFirst = 1, kNameLater = 2, kAlone = 4, kIndexAfter = 8, kOperator = 16 };
constexpr std::array<uint8_t, 256> tokenBytes() {
  constexpr CharSet kAloneChars("()]{}@,|#$~&");
  constexpr CharSet kOperatorChars("+-*/:=^!<>%?");
  std::array<uint8_t, 256> bytes{};
  for (size_t b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    unsigned bits = ((isLetter(c) || c == '_') ? kNameFirst : 0) | (kIdentChars.has(c) ? kNameLater : 0);
    if (kOperatorChars.has(c)) bits |= kOperator;
    if (kAloneChars.has(c)) bits |= kAlone | ((c == ')' || c == ']' || c == '}') ? kIndexAfter : 0);
    bytes[b] = static_cast<uint8_t>(bits);
  }
  return bytes;
}
constexpr std::array<uint8_t, 256> kTokenBytes = tokenBytes();
uint8_t tokenByte(char c) { return kTokenBytes[static_cast<unsigned char>(c)]; }
bool isNameFirst(char c) { return tokenByte(c) & kNameFirst; }
bool isIdentChar(char c) { return tokenByte(c) & kNameLater; }

constexpr CharSet kSingleTokens("+-*/:=^!&()[]{}@,|<>#%?$~");
constexpr CharSet kIdentifierDelimiters(" ,([{|^*/+-=!#<>:&$)]}");
constexpr CharSet kSubscriptable("])}_.");

void unexpectedCharacter(std::string_view rest) {
  ++ppState().nDiagnostics;
  std::string text = "\nUnexpected case: ";
  text.append(rest);
  text += '\n';
  consoleWrite(text);
  waitKey();
}

// Length of the token at the start of s (no leading blanks, s not empty).
// A token the tokenizer writes anew (quotes, brackets, .NOT., the logical
// words in capitals when not so written) is written into token and
// rewritten set; otherwise the token is s.substr(0, length) and token is
// left alone.
size_t scanToken(std::string_view s, std::string& token, bool& rewritten) {
  const size_t n = s.size();
  const char c = s[0];
  auto write = [&](std::string_view text, size_t len) {
    token.assign(text);
    rewritten = true;
    return len;
  };
  // A logical word: as written when already in capitals.
  auto word = [&](std::string_view capitals) {
    return s.substr(0, capitals.size()) == capitals ? capitals.size() : write(capitals, capitals.size());
  };
  if (n >= 2 && isTwoCharOperator(c, s[1])) return 2;
  if (n >= 2 && c == '[' && s[1] == '[') {
    size_t close = s.find("]]", 2);
    return close == std::string_view::npos ? 1 : close + 2;
  }
  if (isNameFirst(c)) {
    size_t i = 1;
    while (i < n && isIdentChar(s[i])) ++i;
    return i;
  }
  if (isDigit(c)) {
    size_t i = 1;
    while (i < n && (isDigit(s[i]) || s[i] == '\\')) ++i;
    if (i + 1 < n && s[i] == '.' && isDigit(s[i + 1])) {
      i += 2;
      while (i < n && (isDigit(s[i]) || s[i] == '\\')) ++i;
    }
    return i;
  }
  if (c == '.') {
    if (n >= 2 && isDigit(s[1])) {
      size_t i = 1;
      while (i < n && isDigit(s[i])) ++i;
      return i;
    }
    if (n >= 5 && startsWithUpper(s, ".AND.")) return word(".AND.");
    if (n >= 5 && startsWithUpper(s, ".NOT.")) return write("!", 5);
    if (n >= 4 && startsWithUpper(s, ".OR.")) return word(".OR.");
    if (n >= 3 && startsWithUpper(s, ".T.")) return word(".T.");
    if (n >= 3 && startsWithUpper(s, ".F.")) return word(".F.");
    return 1;
  }
  if (c == '"') {
    size_t close = s.find('"', 1);
    return close == std::string_view::npos ? 1 : close + 1;
  }
  if (c == '\'') {
    size_t close = s.find('\'', 1);
    if (close == std::string_view::npos) return 1;
    std::string_view text = s.substr(0, close + 1);
    if (text.find('"') != std::string_view::npos) return close + 1;
    write(text, close + 1);
    token.front() = '"';
    token.back() = '"';
    return close + 1;
  }
  if (c == '[') {
    if (ppState().bArrayPrefix) return 1;
    size_t close = s.find(']', 1);
    if (close == std::string_view::npos) return 1;
    std::string_view inner = s.substr(1, close - 1);
    if (inner.find('"') == std::string_view::npos) {
      write(s.substr(0, close + 1), close + 1);
      token.front() = '"';
      token.back() = '"';
    } else if (inner.find('\'') == std::string_view::npos) {
      write(s.substr(0, close + 1), close + 1);
      token.front() = '\'';
      token.back() = '\'';
    }
    return close + 1;
  }
  if (c == '\\') return n >= 2 ? 2 : 1;
  if (kSingleTokens.has(c)) return 1;
  unexpectedCharacter(s);
  return 1;
}

// The array-prefix flag after a token of text (its blanks cut): an index may
// follow a name, a number, a closing bracket and the like.
[[gnu::always_inline]] inline bool flagAfterText(std::string_view text) {
  if (text.empty()) return true;
  const char c = text[0];
  if (c == '.') return !(text.size() > 1 && text.back() == '.');
  return isLetter(c) || isDigit(c) || kSubscriptable.has(c);
}

bool flagAfter(std::string_view token) { return flagAfterText(trimRight(token)); }

// The token at start (not a blank, a name, punctuation or an operator) and
// its blanks; returns where they end. Kept out of line so that the common
// tokens stay cheap to read.
[[gnu::noinline]] size_t scanOther(std::string_view line, size_t start, std::string& buffer, std::string_view& text,
                                   bool& flag) {
  bool rewritten = false;
  size_t end = start + scanToken(line.substr(start), buffer, rewritten);
  const size_t blanksFrom = end;
  while (end < line.size() && line[end] == ' ') ++end;
  if (rewritten) {
    flag = flagAfterText(buffer);
    buffer.append(end - blanksFrom, ' ');
    text = buffer;
  } else {
    // The token and its blanks as written.
    text = line.substr(start, end - start);
    flag = flagAfterText(line.substr(start, blanksFrom - start));
  }
  return end;
}

}  // namespace

size_t nextTokenView(std::string_view line, std::string& buffer, std::string_view& text, bool keepFlag) {
  const size_t n = line.size();
  if (n == 0) return std::string_view::npos;
  size_t start = 0;
  while (start < n && line[start] == ' ') ++start;
  size_t end = start;
  bool flag = true;
  if (start == n) {
    text = line.substr(start);
  } else if (const uint8_t kind = tokenByte(line[start]); kind & kNameFirst) {
    // A name, as written; an index may follow it.
    end = start + 1;
    while (end < n && isIdentChar(line[end])) ++end;
    while (end < n && line[end] == ' ') ++end;
    text = line.substr(start, end - start);
  } else if (kind & kAlone) {
    end = start + 1;
    while (end < n && line[end] == ' ') ++end;
    text = line.substr(start, end - start);
    flag = kind & kIndexAfter;
  } else if (kind & kOperator) {
    // One operator or two read as one; no index follows.
    end = start + (start + 1 < n && isTwoCharOperator(line[start], line[start + 1]) ? 2 : 1);
    while (end < n && line[end] == ' ') ++end;
    text = line.substr(start, end - start);
    flag = false;
  } else {
    end = scanOther(line, start, buffer, text, flag);
  }
  if (!keepFlag) {
    auto& st = ppState();
    st.bArrayPrefix = flag;
    ++st.nArrayPrefixWrites;
  }
  return end;
}

size_t nextToken(std::string_view line, std::string& token, bool keepFlag) {
  std::string_view text;
  const size_t used = nextTokenView(line, token, text, keepFlag);
  if (used != std::string_view::npos && text.data() != token.data()) token.assign(text);
  return used;
}

namespace {

// What each byte is to the identifier scan: a delimiter, a character that
// may only go on with an identifier, one that may begin it (a letter, "_",
// a byte above 127), a quote or a dot. Before an identifier the scan passes
// over delimiters and the others at once; within one it goes on over the
// others and the starters.
enum class IdClass : uint8_t { Delimiter, Other, Start, Quote, Dot };

constexpr std::array<IdClass, 256> idClasses() {
  std::array<IdClass, 256> classes{};
  for (size_t b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    classes[b] = kIdentifierDelimiters.has(c)  ? IdClass::Delimiter
                 : c == '"' || c == '\''       ? IdClass::Quote
                 : c == '.'                    ? IdClass::Dot
                 : isLetter(c) || c == '_'     ? IdClass::Start
                                               : IdClass::Other;
  }
  return classes;
}
constexpr std::array<IdClass, 256> kIdClass = idClasses();

IdClass idClassOf(char c) { return kIdClass[static_cast<unsigned char>(c)]; }
bool passedBeforeName(IdClass k) { return k == IdClass::Delimiter || k == IdClass::Other; }
bool goesOnWithName(IdClass k) { return k == IdClass::Other || k == IdClass::Start; }

// The length of a dot word (.T. .F. .OR. .AND. .NOT.) at the start of at,
// less one; 0 for a lone dot.
size_t dotWordTail(std::string_view at) {
  if (startsWithUpper(at, ".T.") || startsWithUpper(at, ".F.")) return 2;
  if (startsWithUpper(at, ".OR.")) return 3;
  if (startsWithUpper(at, ".AND.") || startsWithUpper(at, ".NOT.")) return 4;
  return 0;
}

}  // namespace

bool nextIdentifier(std::string_view line, size_t& start, size_t& stop) {
  const size_t n = line.size();
  size_t i = 0;
  // Up to the first character that may begin an identifier; quoted text
  // and dot words are passed over whole.
  for (;;) {
    while (i < n && passedBeforeName(idClassOf(line[i]))) ++i;
    if (i >= n) return false;
    const IdClass k = idClassOf(line[i]);
    if (k == IdClass::Start) break;
    if (k == IdClass::Quote) {
      const size_t close = line.find(line[i], i + 1);
      if (close == std::string_view::npos) return false;
      i = close + 1;
    } else {
      i += dotWordTail(line.substr(i)) + 1;
    }
  }
  start = i++;
  // The identifier runs to the next delimiter or dot; a quote within it
  // takes its quoted text along (an unclosed one, the rest of the line).
  for (;;) {
    while (i < n && goesOnWithName(idClassOf(line[i]))) ++i;
    if (i >= n || idClassOf(line[i]) != IdClass::Quote) break;
    const size_t close = line.find(line[i], i + 1);
    if (close == std::string_view::npos) {
      i = n;
      break;
    }
    i = close + 1;
  }
  stop = i;
  return true;
}

NatSkipScan::NatSkipScan(std::string_view find, std::string_view text, size_t from)
    : find_(find), text_(text), bytes_{find.empty() ? '\0' : find[0], '"', '\'', '['} {
  for (size_t k = 0; k < kStops; ++k) at_[k] = locate(bytes_[k], from);
}

size_t NatSkipScan::locate(char c, size_t from) const {
  if (from >= text_.size()) return text_.size();
  const void* hit = std::memchr(text_.data() + from, c, text_.size() - from);
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text_.data()) : text_.size();
}

size_t NatSkipScan::stop(size_t from) {
  size_t best = text_.size();
  for (size_t k = 0; k < kStops; ++k) {
    if (at_[k] < from) at_[k] = locate(bytes_[k], from);
    if (at_[k] < best) best = at_[k];
  }
  return best;
}

size_t NatSkipScan::next(size_t from) {
  const size_t n = text_.size();
  if (find_.empty()) return from < n ? from + 1 : 0;
  // last: the character before a "[" outside quotes, which tells an index
  // from a bracketed string.
  char last = ' ';
  for (size_t pos = from; pos < n; ++pos) {
    const size_t passed = pos;
    pos = stop(pos);
    if (pos >= n) return 0;
    if (pos > passed) last = text_[pos - 1];
    const char c = text_[pos];
    if (c == find_[0] && n - pos >= find_.size() && text_.compare(pos, find_.size(), find_) == 0) return pos + 1;
    if (c == '"' || c == '\'') {
      size_t close = text_.find(c, pos + 1);
      if (close == std::string_view::npos) return 0;
      pos = close;
    } else if (c == '[') {
      if (!(isLetter(last) || isDigit(last) || kSubscriptable.has(last))) {
        size_t close = text_.find(']', pos + 1);
        if (close == std::string_view::npos) return 0;
        pos = close;
      }
      last = ']';
    } else {
      last = c;
    }
  }
  return 0;
}

size_t natSkipStr(std::string_view find, std::string_view text, size_t start) {
  if (start < 1) start = 1;
  return NatSkipScan(find, text, start - 1).next(start - 1);
}

std::string_view extractLeadingWs(std::string_view& line) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string_view ws = line.substr(0, i);
  line.remove_prefix(i);
  return ws;
}

size_t dropTrailingWs(std::string& line) {
  size_t n = line.size();
  while (n > 0 && line[n - 1] == ' ') --n;
  size_t dropped = line.size() - n;
  line.resize(n);
  return dropped;
}

void dropExtraTrailingWs(std::string& line) {
  size_t i = line.size();  // 1-based position of the last character
  while (i > 2 && line[i - 1] == ' ' && line[i - 2] == ' ') --i;
  line.resize(i);
}

bool flagAfterToken(std::string_view token) { return flagAfter(token); }


}  // namespace vx
