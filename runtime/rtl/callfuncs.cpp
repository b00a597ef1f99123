// DO(), MEMVARBLOCK() and ISPRINTER().
#include <unistd.h>

#include <string>

#include "xrt/error.hpp"
#include "xrt/memvar.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

Value doArgError(Args& args) { return argError(3000, "DO", args.toArray()); }

}  // namespace

// DO(name | @func() | block, args...): calls the function of that name (a
// script procedure through the undefined-function path), the function
// reference, or evaluates the block, with the remaining arguments.
XRT_FUNC(DO) {
  if (args.count() == 0) return doArgError(args);
  Args rest(&args.raw(0) + 1, args.count() - 1);
  const Value& target = args[0];
  if (target.isString()) {
    if (target.str().empty()) return doArgError(args);
    return call(intern(target.str()), rest);
  }
  if (target.isSymbol()) return call(target.sym(), rest);
  if (target.isBlock()) return evalBlock(target, rest);
  return doArgError(args);
}

// MEMVARBLOCK(name): a block that reads the memory variable with no
// argument and assigns it with one; NIL when no such variable exists.
XRT_FUNC(MEMVARBLOCK) {
  if (!args[0].isString()) return Value();
  Symbol* sym = findSymbol(args[0].str());
  if (!sym || !memvar::find(sym)) return Value();
  return nativeBlock([sym](Args& a) -> Value {
    if (a.count() > 0) {
      memvar::put(sym, a[0]);
      return a[0];
    }
    return memvar::get(sym);
  });
}

// ISPRINTER(): the printer is a file; it is ready when that file can be
// written (it exists and is writable, or its directory takes a new file).
XRT_FUNC(ISPRINTER) {
  const std::string& path = settings().printFile.empty() ? std::string("PRN") : settings().printFile;
  if (::access(path.c_str(), F_OK) == 0) return Value::logical(::access(path.c_str(), W_OK) == 0);
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  return Value::logical(::access(dir.c_str(), W_OK | X_OK) == 0);
}

}  // namespace xrt
