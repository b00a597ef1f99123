// Script variables on the runtime's memory variables: every declared name is
// one memory variable, read and written through its symbol.
#pragma once

#include <string>
#include <string_view>

#include "xrt/symbol.hpp"

namespace vx {

// The value of sym's variable (NIL when there is none).
inline const xrt::Value& readVar(xrt::Symbol* sym) {
  return sym->memvar ? sym->memvar->v : xrt::Args::nilValue();
}
// Assigns, creating a public variable when none exists (a NIL assignment to
// a missing variable creates nothing).
void writeVar(xrt::Symbol* sym, xrt::Value v);
// intern(name), remembering the last few names asked for (declarations and
// procedure calls ask for the same names over and over).
xrt::Symbol* nameSymbol(std::string_view name);

enum class DeclKind { Local, Private, Public, Static };

// The key of a procedure's own STATIC in InterpState::aProcStatics.
std::string procStaticKey(const xrt::Value& procName, xrt::Symbol* sym);

// One declaration of sym (spelled name) in the running activation; init is
// the block of its initial value, or NIL for the default.
void declareOne(DeclKind kind, xrt::Symbol* sym, const std::string& name, const xrt::Value& init);
// One declared parameter (local) or PARAMETERS name, taking the next
// pending argument.
void declareParameter(xrt::Symbol* sym, const std::string& name, bool local);

// The parts of a declaration text: "name", "name := expr", "name[dims]".
struct Declaration {
  std::string name;
  std::string expr;  // empty: the default value
};
Declaration parseDeclaration(std::string_view text);
// The compiled initial-value block of expr (NIL for an empty text).
xrt::Value initBlock(const std::string& expr);

// True when TYPE(name) would start with "U".
bool varFree(xrt::Symbol* sym);

}  // namespace vx
