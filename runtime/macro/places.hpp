// Reading and assigning the places a macro text names.
#pragma once

#include <string>

#include "internal.hpp"
#include "xrt/memvar.hpp"

namespace xrt::macro {

// An undeclared name: a field of the current work area, else a memory
// variable (assigning an unknown one creates a private).
inline Value readName(Symbol* s) {
  if (!memvar::noFieldFor(s)) {
    Value out;
    if (memvar::fieldHooks().get(s, out)) return out;
  }
  if (s->memvar) return s->memvar->v;
  return memvar::get(s);
}
inline void writeName(Symbol* s, Value v) {
  auto& h = memvar::fieldHooks();
  if (!memvar::noFieldFor(s) && h.put && h.put(s, v)) return;
  if (s->memvar) {
    s->memvar->v = std::move(v);
    return;
  }
  memvar::put(s, std::move(v));
}
// FIELD->name.
Value missingField(Symbol* s);
// alias->name (M and MEMVAR name memory variables).
Value readAlias(const std::string& alias, Symbol* s);
void writeAlias(const std::string& alias, Symbol* s, Value v);
std::string aliasText(const Value& v);

Value arrayGet(const Value& a, const Value& i);
void arraySet(const Value& a, const Value& i, Value v);

// An assignable place, with its sub-expressions evaluated once.
struct Target {
  const Program* prog;
  uint32_t node;
  Ctx ctx;
  Symbol* setter;
  bool dead = false;  // the macro target failed; `key` holds the substitute
  Value container, key;
  std::string alias;
  Rc<Program> keep;
};

// Resolves node (through macros) and evaluates its containers.
void bind(Target& t, uint32_t node, Ctx& c, Symbol* setter);
Value get(Target& t);
// Assigns v; the value of the assignment (a send's own answer for
// obj:msg := v).
Value set(Target& t, Value v);

}  // namespace xrt::macro
