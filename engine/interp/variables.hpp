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

// A declaration as its statement compiled it: the name resolved to its
// symbol and the initial value to its block, so that running it takes no
// text apart.
struct DeclSlot {
  xrt::Symbol* sym = nullptr;
  std::string name;  // as written (messages)
  xrt::Value init;   // block, or NIL for the default value
  // A procedure's own STATIC: its cell, found for the procedure whose name
  // string (held, recognised by identity) the running frame had then.
  xrt::Value staticOwner;
  xrt::Rc<xrt::VarCell> staticCell;
};

// The parts of a declaration text: "name", "name := expr", "name[dims]".
struct Declaration {
  std::string name;
  std::string expr;  // empty: the default value
};
Declaration parseDeclaration(std::string_view text);
// The compiled initial-value block of expr (NIL for an empty text).
xrt::Value initBlock(const std::string& expr);
// The slot of a declaration text (its name may be empty or no identifier:
// the caller decides).
DeclSlot declSlot(std::string_view text);

// Runs one declaration in the running activation (at compile time, with
// no activation, a file-wide one).
void declareOne(DeclKind kind, DeclSlot& slot);
// One declared parameter (local) or PARAMETERS name, taking the next
// pending argument.
void declareParameter(const DeclSlot& slot, bool local);

// True when TYPE(name) would start with "U".
bool varFree(xrt::Symbol* sym);

}  // namespace vx
