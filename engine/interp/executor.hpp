// The executor: runs compiled procedures and keeps the interpreter's call
// stack, the variables each activation declares, the pending arguments and
// the result slot.
#pragma once

#include <string>
#include <string_view>

#include "xrt/symbol.hpp"
#include "xrt/value.hpp"

namespace xrt { struct Symbol; }

namespace vx {

// VX_EXECPROCEDURE: runs one { name, lines } procedure; returns the result
// slot afterwards. args are the arguments of the call (PCOUNT()); they must
// stay where they are while the procedure runs.
xrt::Value execProcedure(const xrt::Value& proc, xrt::Args args = xrt::Args());
// The same, leaving the result in the result slot only.
void runProcedure(const xrt::Value& proc, xrt::Args args = xrt::Args());

// Index (0-based) of the procedure called name in table, or -1. Names
// compare exactly; lookups are cached per name.
long findProcedure(const xrt::Value& table, std::string_view name);
// The same for a name's symbol (its upper-case spelling).
long findProcedure(const xrt::Value& table, xrt::Symbol* sym);
// The same for a name spelled exactly `name` whose symbol is sym.
long findProcedure(const xrt::Value& table, xrt::Symbol* sym, std::string_view name);

// Marks sym as the name of a module's own procedure (module prefix + name).
void noteModuleProcedure(xrt::Symbol* sym);
// Whether sym was ever so marked.
bool isModuleProcedure(const xrt::Symbol* sym);

// The arguments the next parameter declarations take, in order.
void setPendingArgs(xrt::Value args);
void setProcResult(xrt::Value v);
const xrt::Value& procResult();

// Copies each activation's current line into its runtime frame, so that
// PROCLINE() of the runtime's stack shows it (done on the error path only).
void syncRuntimeLines();

// A procedure's name as scripts see it: a STATIC procedure's without its
// module prefix.
std::string shownName(const std::string& name);

// VX_PROCNAME / VX_PROCLINE of the interpreter's stack (0 = running).
std::string procName(long level = 0);
int procLine(long level = 0);

// Variable declarations (each takes an array of declaration texts).
void declareLocalParams(const xrt::Value& names);
void declareParams(const xrt::Value& names);
void declarePrivates(const xrt::Value& decls);
void declareLocals(const xrt::Value& decls);
void declarePublics(const xrt::Value& decls);
void declareStatics(const xrt::Value& decls);

// VX_SETRETURN: stores the result and ends the running procedure after the
// current line.
void setReturn(xrt::Value v);

// Runs proc as a call with args, which it takes as its pending arguments
// where they stand (they must stay there while it runs); the result is in
// the result slot.
void callProcedure(const xrt::Value& proc, xrt::Args args);

// VX_EXECMETHOD: runs the script procedure implementing the method called
// name (a string) with args, as callProcedure() does; returns its result.
xrt::Value execMethod(const xrt::Value& name, xrt::Args args);

}  // namespace vx
