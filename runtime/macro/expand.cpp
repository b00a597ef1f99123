// The & operator at run time: the text of &name and &(expr), string
// literals with &name parts, and macro-named functions and messages.
#include <string>
#include <vector>

#include "internal.hpp"
#include "lexer.hpp"
#include "xrt/error.hpp"
#include "xrt/limits.hpp"
#include "xrt/memvar.hpp"
#include "xrt/object.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace xrt::macro {
namespace {

// Whether text of `size` more bytes still fits behind `out`.
bool fits(const std::string& out, size_t size) {
  return out.size() + size <= static_cast<size_t>(limits().stringLength);
}

// BASE/EG_STROVERFLOW for an expansion that would pass the longest string.
Value expansionOverflow(const Value& text) {
  ErrorInfo e;
  e.genCode = EG_STROVERFLOW;
  e.subCode = 1209;
  e.operation = "&";
  e.args = argsOf(text);
  return raiseSubstitute(std::move(e));
}

}  // namespace

// The text a Macro node stands for: its literal parts and the values of
// its &variables.
bool macroText(const Node& n, std::string& out, Value& substitute) {
  for (const Value& part : n.k.items()) {
    if (part.isString()) {
      out += part.str();
      continue;
    }
    Value v = memvar::get(part.sym());
    if (!v.isString()) {
      substitute = argError(1065, "&", argsOf(v));
      return false;
    }
    if (!fits(out, v.str().size())) {
      substitute = expansionOverflow(v);
      return false;
    }
    out += v.str();
  }
  return true;
}

// Expands &name and &name. inside a string literal with the values of
// string memory variables; anything else stays as written.
Value expandString(const Value& lit) {
  std::string_view s = lit.view();
  std::string out;
  out.reserve(s.size() + 16);
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '&' && i + 1 < s.size() && isIdentStart(s[i + 1])) {
      size_t b = i + 1, e = b;
      while (e < s.size() && isIdentChar(s[e])) ++e;
      Symbol* sym = findSymbol(s.substr(b, e - b));
      if (sym && sym->memvar && sym->memvar->v.isString()) {
        if (!fits(out, sym->memvar->v.str().size() + (s.size() - e))) return expansionOverflow(lit);
        out += sym->memvar->v.str();
        i = (e < s.size() && s[e] == '.') ? e + 1 : e;
        continue;
      }
      out.append(s.substr(i, e - i));
      i = e;
      continue;
    }
    out += s[i++];
  }
  return Value::string(std::move(out));
}

// Compiles the text of a Macro or MacroExpr node. Null when the text does
// not compile (*substitute then holds the error block's answer) or is not
// a string. A text that is one string value (&name, &(expr)) is compiled
// where it lies.
Rc<Program> macroProgram(const Node& n, Ctx& c, Value* substitute, std::string* textOut) {
  Value whole;  // the string the text is, held while it is compiled
  std::string built;
  std::string_view text;
  if (n.op == Op::Macro) {
    const std::vector<Value>& parts = n.k.items();
    if (parts.size() == 1 && parts[0].isSymbol()) {
      whole = memvar::get(parts[0].sym());
      if (!whole.isString()) {
        *substitute = argError(1065, "&", argsOf(whole));
        return Rc<Program>();
      }
      if (!fits(built, whole.str().size())) {
        *substitute = expansionOverflow(whole);
        return Rc<Program>();
      }
      text = whole.view();
    } else {
      if (!macroText(n, built, *substitute)) return Rc<Program>();
      text = built;
    }
  } else {
    whole = eval(c.prog->kid(n, 0), c);
    if (!whole.isString()) {
      *substitute = argError(1065, "&", argsOf(whole));
      return Rc<Program>();
    }
    text = whole.view();
  }
  Rc<Program> p = cachedProgram(text);
  if (!p) {
    if (textOut) *textOut = std::string(text);
    *substitute = syntaxError(text);
    return p;
  }
  if (state().typeMode) {
    const char* verdict = typeCallVerdict(*p);
    if (*verdict) throw TypeVerdict{verdict};
  }
  return p;
}

// &name / &(expr) as an operand; *produced is false when the text failed
// to compile and the error block supplied the value.
void evalMacroItems(const Node& n, Ctx& c, std::vector<Value>& out) {
  Value sub;
  Rc<Program> p = macroProgram(n, c, &sub, nullptr);
  if (!p) return;  // the failed macro supplies nothing
  NestingGuard guard;
  Ctx inner{p.get(), nullptr, nullptr};
  const Node& root = p->node(p->root);
  for (uint32_t k = 0; k < root.kidCount; ++k) out.push_back(eval(p->kid(root, k), inner));
}

Value evalMacro(const Node& n, Ctx& c, bool* produced) {
  if (n.op == Op::Macro && n.slot == 1) {
    std::string text;
    Value sub;
    if (!macroText(n, text, sub)) return sub;
    return Value::string(text);
  }
  Value sub;
  Rc<Program> p = macroProgram(n, c, &sub, nullptr);
  if (!p) {
    if (produced) *produced = false;
    return sub;
  }
  return evalProgram(p);
}

Symbol* macroCallName(const Node& n, Ctx& c) {
  const Node& m = c.prog->node(c.prog->kid(n, 0));
  std::string text;
  Value sub;
  if (!macroText(m, text, sub)) return nullptr;
  bool ok = !text.empty() && isIdentStart(text[0]);
  for (char ch : text) ok = ok && isIdentChar(ch);
  if (!ok) {
    syntaxError(text);
    return nullptr;
  }
  return intern(text);
}

}  // namespace xrt::macro
