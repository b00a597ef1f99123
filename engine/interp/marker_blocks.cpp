/*
 * Turns a statement that is one call of a known VX_ function into a native block, so that running
 * the line needs no parsing. markerBlock picks the form by name, callArgument cuts out the text
 * between the parentheses, and for the list forms stringList splits it into strings that become
 * declaration slots. The blocks then work on the running activation through declareParameter,
 * declareOne and returnWith. Whatever does not fit the plain form yields NIL, which tells the
 * caller to compile the text itself.
 */
#include "interp/marker_blocks.hpp"

#include <string>
#include <vector>

#include "interp/compiler.hpp"
#include "interp/executor.hpp"
#include "interp/state.hpp"
#include "interp/text.hpp"
#include "interp/variables.hpp"
#include "xrt/macro.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

// Case-insensitive prefix test.
bool startsWithWord(std::string_view s, std::string_view word) {
  // Only s is converted to upper case, so word must already be in upper case. The end of the word
  // is not checked here: VX_PARAMSX passes for VX_PARAMS and is refused by callArgument, which
  // wants "(" next.
  if (s.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return true;
}

// The text between the "(" after the function name and its matching ")",
// which must end the statement; false when the parentheses do not pair up
// outside string literals or a "[" leaves the reading in doubt.
bool callArgument(std::string_view stmt, size_t nameLen, std::string_view& arg) {
  std::string_view rest = text::trimLeft(stmt.substr(nameLen));
  if (rest.empty() || rest[0] != '(') return false;
  int depth = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '"' || c == '\'') {
      // A string literal is skipped whole, so a parenthesis inside it does not change the depth.
      size_t close = rest.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '[') {
      return false;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // Depth zero is reached at the partner of the first "(". For "( f(1) )" the depth goes 1, 2,
      // 1, 0 and arg becomes "f(1)"; text after that point refuses the statement.
      if (--depth == 0) {
        if (!text::trim(rest.substr(i + 1)).empty()) return false;
        arg = text::trim(rest.substr(1, i - 1));
        return true;
      }
    }
  }
  return false;
}

// { "a", "b := 1" } as its strings; false for anything else.
bool stringList(std::string_view arg, std::vector<std::string>& out) {
  // "{}" is accepted as an empty list, while a trailing comma, a single-quoted string or a missing
  // quote is refused. On false, out may already hold the strings read before the fault.
  if (arg.size() < 2 || arg.front() != '{' || arg.back() != '}') return false;
  std::string_view body = text::trim(arg.substr(1, arg.size() - 2));
  while (!body.empty()) {
    if (body[0] != '"') return false;
    size_t close = body.find('"', 1);
    if (close == std::string_view::npos) return false;
    out.emplace_back(body.substr(1, close - 1));
    body = text::trimLeft(body.substr(close + 1));
    if (body.empty()) break;
    if (body[0] != ',') return false;
    body = text::trimLeft(body.substr(1));
    if (body.empty()) return false;
  }
  return true;
}

// Declares the parameters in list order, as locals or as privates.
struct ParamsBlock : xrt::BlockData {
  std::vector<DeclSlot> names;
  bool local = true;
  Value eval(xrt::Args&) override {
    for (const DeclSlot& n : names) declareParameter(n, local);
    return Value();
  }
};

// Declares the items in list order. Each slot is passed by reference rather than copied, so a
// change made to it lasts until the next run of the line.
struct DeclBlock : xrt::BlockData {
  std::vector<DeclSlot> items;
  DeclKind kind = DeclKind::Local;
  Value eval(xrt::Args&) override {
    for (DeclSlot& it : items) declareOne(kind, it);
    return Value();
  }
};

struct ReturnBlock : xrt::BlockData {
  Value expr;  // block, or NIL for RETURN without a value
  xrt::macro::DirectCode direct;  // expr's direct form, if it has one
  Value eval(xrt::Args&) override {
    Value v;
    // The direct form saves a block evaluation but is passed over when the machine stack is low;
    // expr then gives the value. Without an expression v stays NIL.
    if (direct && !xrt::MachineStack::isLow()) {
      v = direct();
    } else if (expr.isBlock()) {
      xrt::Args none;
      v = expr.blk().eval(none);
    }
    returnWith(interpState(), std::move(v));
    return Value();
  }
};

// The reference is taken at once, so a caller that gives up later can just return and the
// half-built block is released with its last reference.
template <class T>
Value wrap(T* b) {
  xrt::Rc<xrt::BlockData> keep(b);
  return Value::block(keep);
}

}  // namespace

Value markerBlock(std::string_view stmt) {
  if (!startsWithWord(stmt, "VX_")) return Value();
  std::string_view arg;
  struct Form {
    const char* name;
    int kind;  // 0, 1 parameters (local, private); 2.. declarations; 9 return
  } forms[] = {{"VX_LOCALPARAMS", 0}, {"VX_PARAMS", 1},  {"VX_LOCALS", 2},    {"VX_PRIVATES", 3},
               {"VX_PUBLICS", 4},     {"VX_STATICS", 5}, {"VX_SETRETURN", 9}};
  // The first form whose name and parentheses fit decides: a failure after that returns NIL
  // instead of trying the remaining forms.
  for (const Form& f : forms) {
    size_t len = std::string_view(f.name).size();
    if (!startsWithWord(stmt, f.name) || !callArgument(stmt, len, arg)) continue;
    if (f.kind == 9) {
      auto* b = new ReturnBlock;
      Value keep = wrap(b);
      if (!arg.empty()) {
        // The value expression compiles as any other statement would.
        b->expr = compileStatement(arg);
        // An expression that gives no block makes the whole statement NIL, not a RETURN without a
        // value.
        if (!b->expr.isBlock()) return Value();
        b->direct = xrt::macro::directCode(b->expr.blk());
      }
      return keep;
    }
    std::vector<std::string> texts;
    if (!stringList(arg, texts)) return Value();
    if (f.kind <= 1) {
      auto* b = new ParamsBlock;
      Value keep = wrap(b);
      b->local = f.kind == 0;
      for (auto& t : texts) {
        DeclSlot& n = b->names.emplace_back();
        n.name = std::string(text::trim(t));
        // One bad name refuses the whole list, so no block is left that declares only part of it.
        if (!text::isIdentifier(n.name)) return Value();
        n.sym = xrt::intern(n.name);
      }
      return keep;
    }
    auto* b = new DeclBlock;
    Value keep = wrap(b);
    b->kind = f.kind == 2 ? DeclKind::Local : f.kind == 3 ? DeclKind::Private : f.kind == 4 ? DeclKind::Public
                                                                                           : DeclKind::Static;
    // Name and initial value are separated and compiled here, once: "b := 1" gives a slot named b
    // whose initial block comes from "1".
    for (auto& t : texts) {
      Declaration d = parseDeclaration(t);
      if (!text::isIdentifier(d.name)) return Value();
      b->items.push_back({xrt::intern(d.name), d.name, initBlock(d.expr), Value(), {}});
    }
    return keep;
  }
  return Value();
}

}  // namespace vx
