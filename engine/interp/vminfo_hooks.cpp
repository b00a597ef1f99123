// What the runtime's memory-file and introspection functions may not treat
// as ordinary memory variables: the memory variables that carry emulated
// LOCAL and STATIC variables.
#include "interp/state.hpp"
#include "xrt/vminfo.hpp"

namespace vx {
namespace {

bool emulatedVariable(const xrt::Symbol* sym) {
  const InterpState& st = interpState();
  for (size_t i = 0; i < st.nCallDepth; ++i)
    for (const Declared& d : st.aCallStack[i]->declared())
      if (d.sym == sym && d.isLocal()) return true;
  for (const StaticDecl& s : st.aStaticNames)
    if (s.sym == sym) return true;
  return false;
}

const bool kHooksInstalled = (xrt::introspectHooks().internalMemvar = &emulatedVariable, true);

}  // namespace
}  // namespace vx
