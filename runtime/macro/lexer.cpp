/*
 * Turns macro text into tokens, one per call of next(). next() skips blanks, then looks at the
 * first character and a few after it: operators are taken on the spot, while number(), dotWord(),
 * name() and quoted() each start at p_ and leave it just past what they read. The only state that
 * changes between calls is p_, so pos() and reset() are enough to look ahead and go back. Text
 * that forms no token comes back as Tok::Bad, and the caller decides what that means. Token texts
 * point into the source, which must outlive them.
 */
#include "lexer.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "xrt/format.hpp"

namespace xrt::macro {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n'); }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool sameWord(std::string_view w, const char* kw) {
  size_t n = std::strlen(kw);
  if (w.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (up(w[i]) != kw[i]) return false;
  return true;
}

// Significant digits an integer of the text is gathered from.
constexpr size_t kMaxExactDigits = 19;
// The powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool hasMacroRef(std::string_view s) {
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '&' && isIdentStart(s[i + 1])) return true;
  return false;
}

}  // namespace

int constIntWidth(int64_t v) {
  if (v < 0) return Value::defaultIntWidth(v);
  int digits = 1;
  for (int64_t x = v; x >= 10; x /= 10) ++digits;
  // Nine digits give 10 and ten digits give 11: 999999999 stays at the minimum, 1000000000 is one
  // wider.
  return digits + 1 > 10 ? digits + 1 : 10;
}

void Lexer::next(Token& t, bool afterOperand) {
  {
    size_t p = p_;
    const size_t size = s_.size();
    while (p < size && isBlank(s_[p])) ++p;
    p_ = p;
  }
  if (p_ >= s_.size()) {
    t.kind = Tok::End;
    t.text = s_.substr(p_, 0);
    return;
  }
  char c = s_[p_];
  size_t start = p_;
  auto op = [&](Tok k, size_t len) {
    t.kind = k;
    t.text = s_.substr(start, len);
    p_ += len;
  };
  // The dot is tried as a number first: .5 is a number, .T. goes on to dotWord().
  if (isDigit(c) || (c == '.' && p_ + 1 < s_.size() && isDigit(s_[p_ + 1]))) return number(t);
  if (c == '.') return dotWord(t);
  if (isIdentStart(c)) return name(t);
  switch (c) {
    case '&':
      if (peekIs(1, '(')) return op(Tok::MacroOpen, 2);
      if (p_ + 1 < s_.size() && isIdentStart(s_[p_ + 1])) return name(t);
      return op(Tok::Bad, 1);
    case '"': return quoted(t, '"');
    case '\'': return quoted(t, '\'');
    case '[':
      // The same byte is an index in a[1] and opens a string in x + [abc]; only the caller knows
      // whether an operand came before it.
      if (afterOperand) return op(Tok::LBracket, 1);
      return quoted(t, ']');
    case ']': return op(Tok::RBracket, 1);
    case '(': return op(Tok::LParen, 1);
    case ')': return op(Tok::RParen, 1);
    case '{': return op(Tok::LBrace, 1);
    case '}': return op(Tok::RBrace, 1);
    case '|': return op(Tok::Pipe, 1);
    case ',': return op(Tok::Comma, 1);
    case '@': return op(Tok::At, 1);
    case '$': return op(Tok::Dollar, 1);
    case '#': return op(Tok::NotEqual, 1);
    case ':':
      if (peekIs(1, '=')) return op(Tok::Assign, 2);
      if (peekIs(1, ':')) return op(Tok::DoubleColon, 2);
      return op(Tok::Colon, 1);
    case '+':
      if (peekIs(1, '+')) return op(Tok::Inc, 2);
      if (peekIs(1, '=')) return op(Tok::PlusAssign, 2);
      return op(Tok::Plus, 1);
    case '-':
      if (peekIs(1, '-')) return op(Tok::Dec, 2);
      if (peekIs(1, '=')) return op(Tok::MinusAssign, 2);
      if (peekIs(1, '>')) return op(Tok::Arrow, 2);
      return op(Tok::Minus, 1);
    case '*':
      // Longer operators are tested before their prefixes, or "**=" would come out as Power and
      // Equal. "**" and "^" give the same tokens.
      if (peekIs(1, '*')) return peekIs(2, '=') ? op(Tok::PowAssign, 3) : op(Tok::Power, 2);
      if (peekIs(1, '=')) return op(Tok::MultAssign, 2);
      return op(Tok::Star, 1);
    case '/':
      if (peekIs(1, '=')) return op(Tok::DivAssign, 2);
      return op(Tok::Slash, 1);
    case '%':
      if (peekIs(1, '=')) return op(Tok::ModAssign, 2);
      return op(Tok::Percent, 1);
    case '^':
      if (peekIs(1, '=')) return op(Tok::PowAssign, 2);
      return op(Tok::Power, 1);
    case '=':
      if (peekIs(1, '=')) return op(Tok::ExactEqual, 2);
      return op(Tok::Equal, 1);
    case '!':
      if (peekIs(1, '=')) return op(Tok::NotEqual, 2);
      return op(Tok::Not, 1);
    case '<':
      if (peekIs(1, '=')) return op(Tok::LessEqual, 2);
      if (peekIs(1, '>')) return op(Tok::NotEqual, 2);
      return op(Tok::Less, 1);
    case '>':
      if (peekIs(1, '=')) return op(Tok::GreaterEqual, 2);
      return op(Tok::Greater, 1);
    default: return op(Tok::Bad, 1);
  }
}

void Lexer::number(Token& t) {
  size_t start = p_;
  const char* b = s_.data();
  // At least one hex digit must follow the x; a bare 0x is read as the number 0 and the name x.
  if (s_[p_] == '0' && p_ + 2 < s_.size() && (s_[p_ + 1] == 'x' || s_[p_ + 1] == 'X') && isHex(s_[p_ + 2])) {
    p_ += 2;
    uint64_t v = 0;
    bool overflow = false;
    while (p_ < s_.size() && isHex(s_[p_])) {
      char h = up(s_[p_++]);
      // From 2^59 on, another digit takes v to 2^63 or more, past INT64_MAX. The flag remembers it
      // even when v wraps round later.
      if (v >> 59) overflow = true;
      v = v * 16 + static_cast<uint64_t>(isDigit(h) ? h - '0' : h - 'A' + 10);
    }
    t.kind = overflow || v > static_cast<uint64_t>(INT64_MAX) ? Tok::Bad : Tok::Number;
    t.integral = true;
    t.integer = static_cast<int64_t>(v);
    t.width = constIntWidth(t.integer);
    t.text = s_.substr(start, p_ - start);
    return;
  }
  if (s_[p_] == '0' && p_ + 9 < s_.size() && (s_[p_ + 1] == 'd' || s_[p_ + 1] == 'D') && isDigit(s_[p_ + 2])) {
    // 0dYYYYMMDD date literal
    size_t q = p_ + 2, n = 0;
    while (q < s_.size() && isDigit(s_[q])) ++q, ++n;
    if (n == 8) {
      auto num = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = 0; i < len; ++i) v = v * 10 + (s_[at + i] - '0');
        return v;
      };
      int day = fmt::dayFromYmd(num(p_ + 2, 4), num(p_ + 6, 2), num(p_ + 8, 2));
      bool zero = num(p_ + 2, 8) == 0;
      p_ = q;
      // Day 0 counts as a failed conversion unless all eight digits are zero, so 0d00000000 is
      // accepted as a Date.
      t.kind = (day || zero) ? Tok::Date : Tok::Bad;
      t.integer = day;
      t.text = s_.substr(start, p_ - start);
      return;
    }
  }
  // The digits as one integer m, exact while there are at most 19
  // significant ones; the decimals counted apart.
  const char* q = b + p_;
  const char* const end = b + s_.size();
  // Nineteen digits always fit in 64 unsigned bits. With more, m wraps and goes unused, since
  // exact is then false.
  uint64_t m = 0;
  while (q < end && *q == '0') ++q;
  const char* from = q;
  for (; q < end && isDigit(*q); ++q) m = m * 10 + static_cast<unsigned>(*q - '0');
  auto significant = static_cast<size_t>(q - from);
  const auto intDigits = static_cast<size_t>(q - (b + start));
  bool point = false;
  size_t frac = 0;
  // A dot before a letter belongs to a dotted word, so 1.OR.2 is read as 1, .OR. and 2.
  if (q < end && *q == '.' && !(q + 1 < end && isIdentStart(q[1]))) {
    point = true;
    const char* fracStart = ++q;
    // While the number is still zero, zeros after the point are skipped too but stay in frac:
    // 0.00012 gives m = 12, two significant digits and frac = 5.
    if (!significant)
      while (q < end && *q == '0') ++q;
    from = q;
    for (; q < end && isDigit(*q); ++q) m = m * 10 + static_cast<unsigned>(*q - '0');
    significant += static_cast<size_t>(q - from);
    frac = static_cast<size_t>(q - fracStart);
  }
  p_ = static_cast<size_t>(q - b);
  t.kind = Tok::Number;
  t.text = s_.substr(start, p_ - start);
  const bool exact = significant <= kMaxExactDigits;
  // Whole numbers past INT64_MAX, such as 9223372036854775808, go on below and are held as a
  // double with no decimals.
  if (!point && exact && m <= static_cast<uint64_t>(INT64_MAX)) {
    t.integral = true;
    t.integer = static_cast<int64_t>(m);
    t.width = significant + 1 > 10 ? static_cast<int>(significant) + 1 : 10;
    return;
  }
  t.integral = false;
  t.width = static_cast<int>(intDigits) + 1 > 10 ? static_cast<int>(intDigits) + 1 : 10;
  t.decimals = static_cast<int>(frac);
  // m and 10^frac are exact doubles: their quotient is the correctly
  // rounded value of the text, as a full conversion gives it.
  if (exact && m <= (uint64_t{1} << 53) && frac < std::size(kPowersOfTen)) {
    t.real = static_cast<double>(m) / kPowersOfTen[frac];
    return;
  }
  // from_chars leaves t.real as it was when the value is out of range, so strtod supplies it; it
  // needs a terminated string, hence the copy.
  if (std::from_chars(b + start, b + p_, t.real).ec == std::errc::result_out_of_range)
    t.real = std::strtod(std::string(b + start, p_ - start).c_str(), nullptr);  // inf or 0
  return;
}

void Lexer::dotWord(Token& t) {
  size_t start = p_;
  size_t q = p_ + 1;
  while (q < s_.size() && isIdentStart(s_[q])) ++q;
  // Without a closing dot only the first dot is consumed; an unknown word between two dots is
  // consumed whole. Both are Bad.
  if (q >= s_.size() || s_[q] != '.') {
    p_ = start + 1;
    t.kind = Tok::Bad;
    t.text = s_.substr(start, 1);
    return;
  }
  std::string_view w = s_.substr(start + 1, q - start - 1);
  p_ = q + 1;
  t.text = s_.substr(start, p_ - start);
  if (sameWord(w, "T") || sameWord(w, "Y")) t.kind = Tok::True;
  else if (sameWord(w, "F") || sameWord(w, "N")) t.kind = Tok::False;
  else if (sameWord(w, "AND")) t.kind = Tok::And;
  else if (sameWord(w, "OR")) t.kind = Tok::Or;
  else if (sameWord(w, "NOT")) t.kind = Tok::Not;
  else t.kind = Tok::Bad;
  return;
}

void Lexer::name(Token& t) {
  size_t start = p_;
  uint32_t h = kNameHashSeed;
  while (p_ < s_.size() && isIdentChar(s_[p_])) h = nameHashStep(h, s_[p_++]);
  // The hash is complete here. If "&" follows, it stays the hash of the leading plain part, which
  // is what an Ident needs when the "&" turns out not to start a variable, as in a&(b).
  if (p_ >= s_.size() || s_[p_] != '&') {
    t.kind = Tok::Ident;
    t.hash = h;
    t.text = s_.substr(start, p_ - start);
    return;
  }
  bool macro = false;
  for (;;) {
    if (p_ < s_.size() && isIdentChar(s_[p_])) {
      while (p_ < s_.size() && isIdentChar(s_[p_])) ++p_;
      continue;
    }
    // n&cSuf.x is one token: n, then &cSuf with its dot, then x. An "&" without a name after it
    // ends the token and is left for the next call.
    if (p_ + 1 < s_.size() && s_[p_] == '&' && isIdentStart(s_[p_ + 1])) {
      macro = true;
      ++p_;
      while (p_ < s_.size() && isIdentChar(s_[p_])) ++p_;
      if (p_ < s_.size() && s_[p_] == '.') ++p_;  // terminator of the macro variable
      continue;
    }
    break;
  }
  t.kind = macro ? Tok::MacroName : Tok::Ident;
  t.hash = h;  // an Ident's: nothing was read past the name
  t.text = s_.substr(start, p_ - start);
  return;
}

void Lexer::quoted(Token& t, char close) {
  size_t start = p_ + 1;
  size_t end = s_.find(close, start);
  if (end == std::string_view::npos) {
    p_ = s_.size();
    t.kind = Tok::Bad;
    return;
  }
  t.kind = Tok::String;
  t.text = s_.substr(start, end - start);
  // Set for strings with and without a reference, since the caller may reuse one Token and an old
  // true would remain.
  t.hasMacro = hasMacroRef(t.text);
  p_ = end + 1;
  return;
}

}  // namespace xrt::macro
