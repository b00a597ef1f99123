// Tokens of a macro text, scanned in place.
#pragma once

#include <cstdint>
#include <string_view>

#include "xrt/value.hpp"

namespace xrt::macro {

enum class Tok : uint8_t {
  End, Bad,
  Number, String, Date, True, False,
  Ident,      // plain name
  MacroName,  // name with &var parts: &cName, n&cSuf., &a.b
  MacroOpen,  // &(
  LParen, RParen, LBracket, RBracket, LBrace, RBrace, Pipe, Comma,
  Colon, DoubleColon, Arrow, At,
  Assign, PlusAssign, MinusAssign, MultAssign, DivAssign, ModAssign, PowAssign,
  Plus, Minus, Star, Slash, Percent, Power, Inc, Dec,
  Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual, Dollar,
  And, Or, Not,
};

// A token: a view of the source and, for literals, what they stand for.
// Plain data; the lexer sets kind and text of every token, and the fields
// of its kind.
struct Token {
  Tok kind = Tok::End;
  bool hasMacro = false;  // String: contains &name
  bool integral = false;  // Number: held in `integer`, else in `real`
  int width = 0;          // Number: display width
  int decimals = 0;       // Number
  uint32_t hash = 0;      // Ident: nameHash() of the text
  std::string_view text;  // the token's bytes (a string's contents without quotes)
  int64_t integer = 0;    // Number (integral); Date: the day number
  double real = 0;        // Number (not integral)

  // The value of a Number or Date token.
  Value value() const {
    if (kind == Tok::Date) return Value::date(static_cast<int32_t>(integer));
    return integral ? Value::integer(integer, width) : Value::number(real, width, decimals);
  }
};

class Lexer {
 public:
  explicit Lexer(std::string_view src) : s_(src) {}
  // Reads the next token into t; `afterOperand` decides whether "[" opens
  // an index or a string.
  void next(Token& t, bool afterOperand);
  size_t pos() const { return p_; }
  void reset(size_t pos) { p_ = pos; }

 private:
  void number(Token& t);
  void dotWord(Token& t);
  void name(Token& t);
  void quoted(Token& t, char close);
  bool peekIs(size_t off, char c) const { return p_ + off < s_.size() && s_[p_ + off] == c; }

  std::string_view s_;
  size_t p_ = 0;
};

inline bool isIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }

// The hash of a name regardless of letter case, one step per character:
// letters count as their upper case (digits and "_" stay apart from them).
inline uint32_t nameHashStep(uint32_t h, char c) {
  return (h ^ (static_cast<uint8_t>(c) & 0xDFu)) * 16777619u;
}
inline constexpr uint32_t kNameHashSeed = 2166136261u;
inline uint32_t nameHash(std::string_view name) {
  uint32_t h = kNameHashSeed;
  for (char c : name) h = nameHashStep(h, c);
  return h;
}

// Width of an integer constant: max(10, digits + 1); negative constants
// take the default width.
int constIntWidth(int64_t v);

}  // namespace xrt::macro
