// The macro compiler's entry points: compile a text into a block, the &
// operator, and the cache of texts compiled at run time.
#include "xrt/macro.hpp"

#include <memory>

#include "internal.hpp"
#include "xrt/error.hpp"
#include "xrt/limits.hpp"
#include "xrt/vm.hpp"

namespace xrt::macro {

Program::~Program() {
  std::destroy(nodes.begin(), nodes.end());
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
  // Parsing compiles nothing else, so the cache is as it was when the
  // program is added.
  const uint64_t h = CompileCache::hash(text);
  if (Program* found = s.cache.find(text, h)) return Rc<Program>(found);
  Rc<Program> p = parse(text, nullptr);
  if (p) s.cache.add(p.get(), h);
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
