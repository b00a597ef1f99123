// Memory variables: PUBLIC and PRIVATE.
//
// The visible variable of a name hangs off its symbol (Symbol::memvar). A
// PRIVATE hides the variable of the same name until the frame that created
// it ends; the hidden one comes back then. Privates are owned by the nearest
// frame that is not a code block, so a statement block that assigns a new
// name leaves the variable to the procedure that runs it.
#pragma once

#include <string_view>
#include <vector>

#include "xrt/error.hpp"
#include "xrt/symbol.hpp"

namespace xrt::memvar {

// __MVSCOPE() results.
enum Scope : int { NotFound = -2, Unknown = -1, Error = 0, Public = 1, PrivateGlobal = 2, PrivateLocal = 4 };

// The visible variable of sym, or nullptr.
inline VarCell* find(Symbol* sym) { return sym->memvar.get(); }

// PUBLIC: creates the variable with init when the name has none visible.
// Returns false (and changes nothing) when one exists.
bool declarePublic(Symbol* sym, Value init = Value::logical(false));
// PRIVATE: a new variable that hides any visible one of the same name.
void declarePrivate(Symbol* sym, Value init = Value());

// Reads the variable; raises BASE/1003 "Variable does not exist" (retryable)
// when there is none.
Value get(Symbol* sym);
// Raises BASE/1003 "Variable does not exist" for sym (retryable); `tries`
// counts the attempts so far, from 1.
Recovered raiseMissing(Symbol* sym, int tries);

// Assigns; a name without a variable gets a new PRIVATE.
void put(Symbol* sym, Value v);

// RELEASE: the variable keeps existing with the value NIL.
void release(Symbol* sym);
int scope(Symbol* sym);

// Private stack bookkeeping, used by the call stack (inline: every frame
// push and pop asks).
inline size_t privateCount();
inline void releasePrivatesAbove(size_t base);
// Makes privates created so far belong to the caller of the running native
// function (for __MVPRIVATE and friends).
void keepPrivatesForCaller();
// Visits the private stack from oldest to newest.
template <class F> void forEachPrivate(F&& f);

// Fields of the current work area are found before memory variables for a
// name that was not declared; the database layer installs these hooks.
struct FieldHooks {
  bool (*get)(Symbol* name, Value& out) = nullptr;             // true when a field was read
  bool (*put)(Symbol* name, const Value& v) = nullptr;         // true when a field was written
  bool (*getAlias)(std::string_view alias, Symbol* name, Value& out) = nullptr;
  bool (*putAlias)(std::string_view alias, Symbol* name, const Value& v) = nullptr;
};
// Constant-initialised: reaching it costs no call and no initialisation check.
inline constinit FieldHooks fieldHooksInstalled{};
inline FieldHooks& fieldHooks() { return fieldHooksInstalled; }
// No field stands for the name: no table is open, or the name's visible
// variable is a LOCAL, STATIC or parameter (declared names come before
// fields; FIELD-> and alias-> still reach the field).
inline bool noFieldFor(const Symbol* s) { return !fieldHooksInstalled.get || (s->memvar && s->memvar->lexical); }

// 32 bytes: the count of the stack, which every frame push and pop reads,
// is then a shift of its length in bytes.
struct alignas(32) PrivateEntry {
  Symbol* sym;
  Rc<VarCell> hidden;   // what the private hides (may be null)
  uint8_t hiddenScope;
};
// The private stack, newest last (constant-initialized: no guard on access).
inline std::vector<PrivateEntry> privates;
inline const std::vector<PrivateEntry>& privateStack() { return privates; }

// Pops the privates above base, giving their names back what they hid.
void releasePrivatesFrom(size_t base);
inline size_t privateCount() { return privates.size(); }
inline void releasePrivatesAbove(size_t base) {
  if (privates.size() > base) [[unlikely]] releasePrivatesFrom(base);
}

template <class F> void forEachPrivate(F&& f) {
  for (const auto& e : privateStack()) f(e);
}

}  // namespace xrt::memvar
