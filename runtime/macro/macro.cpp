// The macro compiler's entry points: compile a text into a block, the &
// operator, and the cache of texts compiled at run time.
#include "xrt/macro.hpp"

#include "internal.hpp"
#include "xrt/error.hpp"
#include "xrt/limits.hpp"
#include "xrt/vm.hpp"

namespace xrt::macro {

Program::~Program() {
  if (countedText) state().liveText -= countedText;
}

// Texts too long for the cache are parsed afresh each time, and each
// program holds its own copy. They count against a budget while they live,
// so that a runaway recursion through a long text that expands to itself
// ends in BASE/1301 before it holds a copy at every level of the stack.
Rc<Program> cachedProgram(std::string_view text) {
  MacroState& s = state();
  if (text.size() > MacroState::kCacheTextLimit) {
    if (s.liveText + text.size() > static_cast<size_t>(limits().macroText)) tooDeep("&");
    Rc<Program> p = parse(text, nullptr);
    if (p) {
      p->countedText = text.size();
      s.liveText += text.size();
    }
    return p;
  }
  // A full cache gives up its oldest entry for each new text, so that texts
  // seen once neither cost a flush nor push out the ones in use.
  std::string key(text);
  if (s.order.size() >= MacroState::kCacheLimit) {
    auto found = s.cache.find(key);
    if (found != s.cache.end()) return found->second;
    Rc<Program> p = parse(text, nullptr);
    if (!p) return p;
    std::string& oldest = s.order[s.orderHand];
    s.cache.erase(oldest);
    oldest = key;
    s.orderHand = (s.orderHand + 1) % MacroState::kCacheLimit;
    s.cache.emplace(std::move(key), p);
    return p;
  }
  // One look-up: the entry is made first and filled (or dropped) after the
  // parse, which compiles nothing else meanwhile.
  auto [it, fresh] = s.cache.try_emplace(std::move(key));
  if (!fresh) return it->second;
  Rc<Program> p;
  try {
    p = parse(text, nullptr);
  } catch (...) {
    s.cache.erase(it);
    throw;
  }
  if (!p) {
    s.cache.erase(it);
    return p;
  }
  it->second = p;
  s.order.push_back(it->first);
  return p;
}

Value syntaxError(std::string_view text) {
  ErrorInfo e;
  e.genCode = EG_SYNTAX;
  e.subCode = 1449;
  e.operation = "&";
  e.args = Value::array(std::vector<Value>{Value::string(text)});
  return raiseSubstitute(std::move(e));
}

Value compile(std::string_view text) {
  Rc<Program> p = parse(text, nullptr);
  if (!p) return syntaxError(text);
  Rc<MacroBlock> b = make<MacroBlock>();
  // The block the text writes, made here: the compiled text keeps no
  // variable of whatever code is running now.
  b->define(p, p->isBlockLiteral ? p->node(p->kid(p->node(p->root), 0)).slot : 0);
  CallStack& cs = CallStack::instance();
  if (cs.depth()) b->owner = cs.top().fn;
  return Value::block(Rc<BlockData>(b.get()));
}

Value evaluate(std::string_view text) {
  Rc<Program> p = cachedProgram(text);
  if (!p) return syntaxError(text);
  return evalProgram(p);
}

}  // namespace xrt::macro
