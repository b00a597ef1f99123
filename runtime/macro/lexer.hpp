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

struct Token {
  Tok kind = Tok::End;
  std::string_view text;  // the token's bytes (a string's contents without quotes)
  Value number;           // Number and Date
  bool hasMacro = false;  // String: contains &name
};

class Lexer {
 public:
  explicit Lexer(std::string_view src) : s_(src) {}
  // The next token; `afterOperand` decides whether "[" opens an index or a string.
  Token next(bool afterOperand);
  size_t pos() const { return p_; }
  void reset(size_t pos) { p_ = pos; }

 private:
  Token number();
  Token dotWord();
  Token name();
  Token quoted(char close);
  bool peekIs(size_t off, char c) const { return p_ + off < s_.size() && s_[p_ + off] == c; }

  std::string_view s_;
  size_t p_ = 0;
};

inline bool isIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }

// Width of an integer constant: max(10, digits + 1); negative constants
// take the default width.
int constIntWidth(int64_t v);

}  // namespace xrt::macro
