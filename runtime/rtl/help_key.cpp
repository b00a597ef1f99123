// __XHELP(): the help key's action: the program's HELP procedure, given
// where the program waits and the GET being read.
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {

// __XHELP(): calls HELP(procName, procLine, readVar) for the caller; a
// program without HELP meets the usual undefined-function error.
XRT_FUNC(__XHELP) {
  CallStack& stack = CallStack::instance();
  Value name = Value::string(stack.procName(1));
  Value line = Value::integer(stack.procLine(1));
  return call("HELP", {name, line, call("READVAR", {})});
}

}  // namespace xrt
