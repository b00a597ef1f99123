/*
 * Turns the text notation for nested arrays into runtime values and back, and compares such values
 * deeply. Parsing is recursive descent over one cursor: value looks at the next character and
 * hands over to the array, string or number reader, and array calls value again for its elements.
 * Each reader leaves the cursor just past what it consumed, and a fault throws with the cursor's
 * offset. Writing and comparing walk the value tree recursively in the same way.
 */
#include "rulesets/array_literal.hpp"

#include <cctype>
#include <cstdint>
#include <vector>

namespace vx::rulesets {
namespace {

// Nesting deeper than this is not a rule entry; refusing it keeps a hostile
// literal from exhausting the stack.
constexpr int kMaxDepth = 64;

class Reader {
 public:
  explicit Reader(std::string_view t) : text_(t) {}

  xrt::Value whole() {
    xrt::Value v = value(0);
    skipBlanks();
    if (pos_ != text_.size()) fail("unexpected text after the literal");
    return v;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw ArrayLiteralError("array literal: " + what + " at offset " + std::to_string(pos_));
  }

  void skipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  // Expects w in capitals, since only the text is folded. Nothing checks what follows the word: in
  // "NILX" the NIL is taken and the X is rejected by the caller as stray text.
  bool startsWithWord(std::string_view w) const {
    if (text_.size() - pos_ < w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(text_[pos_ + i])) != w[i]) return false;
    return true;
  }

  xrt::Value value(int depth) {
    skipBlanks();
    if (pos_ >= text_.size()) fail("value expected");
    char c = text_[pos_];
    if (c == '{') return array(depth);
    if (c == '"' || c == '\'' || c == '[') return string(c == '[' ? ']' : c);
    if (startsWithWord("NIL")) { pos_ += 3; return xrt::Value(); }
    if (startsWithWord(".T.")) { pos_ += 3; return xrt::Value::logical(true); }
    if (startsWithWord(".F.")) { pos_ += 3; return xrt::Value::logical(false); }
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number();
    fail(std::string("unexpected character '") + c + "'");
  }

  xrt::Value array(int depth) {
    // The outermost array has depth 0, so 64 levels are accepted and the 65th is refused.
    if (depth >= kMaxDepth) fail("arrays nested too deeply");
    ++pos_;  // '{'
    std::vector<xrt::Value> items;
    skipBlanks();
    // The empty array is settled here because the loop demands a value first; for the same reason
    // "{1,}" fails, as value meets the "}" after the comma.
    if (pos_ < text_.size() && text_[pos_] == '}') { ++pos_; return xrt::Value::array(std::move(items)); }
    for (;;) {
      items.push_back(value(depth + 1));
      skipBlanks();
      if (pos_ >= text_.size()) fail("'}' expected");
      if (text_[pos_] == ',') { ++pos_; continue; }
      if (text_[pos_] == '}') { ++pos_; break; }
      fail("',' or '}' expected");
    }
    return xrt::Value::array(std::move(items));
  }

  // There are no escapes: the string runs to the first closing delimiter, so it cannot contain
  // that character.
  xrt::Value string(char close) {
    size_t start = ++pos_;
    size_t end = text_.find(close, start);
    if (end == std::string_view::npos) fail("unterminated string");
    pos_ = end + 1;
    return xrt::Value::string(text_.substr(start, end - start));
  }

  xrt::Value number() {
    size_t start = pos_;
    bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) fail("digit expected");
    int64_t n = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // Checked before each digit is added, with the sign counted: at most 16 digits, or 15 after
      // a minus, which keeps n well inside int64_t.
      if (pos_ - start > 15) fail("number too long");
      n = n * 10 + (text_[pos_++] - '0');
    }
    return xrt::Value::integer(negative ? -n : n);
  }

  std::string_view text_;
  // Never passes text_.size(), which the unsigned subtraction in startsWithWord relies on.
  size_t pos_ = 0;
};

void formatInto(const xrt::Value& v, std::string& out) {
  switch (v.type()) {
    case xrt::Type::Nil: out += "NIL"; return;
    case xrt::Type::Logical: out += v.asLogical() ? ".T." : ".F."; return;
    case xrt::Type::Integer: out += std::to_string(v.asInteger()); return;
    case xrt::Type::Double: out += std::to_string(v.toInt()); return;
    case xrt::Type::String: {
      const std::string& s = v.str();
      // Picks a delimiter the text does not hold: a "b" is written in single quotes, and text with
      // both kinds of quote goes in brackets.
      char open = '"', close = '"';
      if (s.find('"') != std::string::npos) {
        if (s.find('\'') == std::string::npos) open = close = '\'';
        else { open = '['; close = ']'; }
      }
      out += open; out += s; out += close;
      return;
    }
    case xrt::Type::Array: {
      out += '{';
      bool first = true;
      for (const xrt::Value& item : v.items()) {
        if (!first) out += ", ";
        first = false;
        formatInto(item, out);
      }
      out += '}';
      return;
    }
    default:
      out += "<";
      out += v.typeLetter();
      out += ">";
  }
}

}  // namespace

xrt::Value parseArrayLiteral(std::string_view text) { return Reader(text).whole(); }

std::string formatArrayLiteral(const xrt::Value& v) {
  std::string out;
  formatInto(v, out);
  return out;
}

bool sameArrayValue(const xrt::Value& a, const xrt::Value& b) {
  // Numbers are compared before the types are, so an integer 1 equals a double 1.0.
  if (a.isNumber() && b.isNumber()) return a.asDouble() == b.asDouble();
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case xrt::Type::Nil: return true;
    case xrt::Type::Logical: return a.asLogical() == b.asLogical();
    case xrt::Type::String: return a.str() == b.str();
    case xrt::Type::Array: {
      const auto& x = a.items();
      const auto& y = b.items();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (!sameArrayValue(x[i], y[i])) return false;
      return true;
    }
    // Other types count as equal only when both share the same heap object.
    default: return a.heap() == b.heap();
  }
}

}  // namespace vx::rulesets
