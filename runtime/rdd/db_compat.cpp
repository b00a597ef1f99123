// The older __DB* names of the database functions.
#include "db_support.hpp"

namespace xrt::rdd {
namespace {

// Looks the target up by name and calls it with a copy of the arguments in the same order and
// number, so the target gets an argument array of its own. A call without arguments passes a count
// of 0, and the target's result comes back unchanged.
Value forward(const char* name, Args& args) {
  Symbol* fn = intern(name);
  std::vector<Value> copy(args.span().begin(), args.span().end());
  Args pass(copy.data(), static_cast<int>(copy.size()));
  return call(fn, pass);
}

}  // namespace

XRT_FUNC(__DBSEEK) { return forward("DBSEEK", args); }
XRT_FUNC(__DBSKIP) { return forward("DBSKIP", args); }
XRT_FUNC(__DBGOTOP) { return forward("DBGOTOP", args); }
XRT_FUNC(__DBGOBOTTOM) { return forward("DBGOBOTTOM", args); }
XRT_FUNC(__DBGOTO) { return forward("DBGOTO", args); }
XRT_FUNC(__DBAPPEND) { return forward("DBAPPEND", args); }
XRT_FUNC(__DBDELETE) { return forward("DBDELETE", args); }
XRT_FUNC(__DBRECALL) { return forward("DBRECALL", args); }
XRT_FUNC(__DBCOMMIT) { return forward("DBCOMMIT", args); }
XRT_FUNC(__DBCOMMITALL) { return forward("DBCOMMITALL", args); }

}  // namespace xrt::rdd
