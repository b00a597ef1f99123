// What the runtime cannot see of a running script: local and static
// variables and source file names live in the layer that compiles scripts.
// That layer installs these hooks; without them the introspection functions
// see parameters only.
#pragma once

#include <cstddef>
#include <string>

#include "xrt/symbol.hpp"

namespace xrt {

struct IntrospectHooks {
  // The local variables (parameters first) of the frame `level` calls above
  // the top, as an array; NIL to fall back to the frame's parameters.
  Value (*locals)(size_t level) = nullptr;
  // All static variables, as an array.
  Value (*statics)() = nullptr;
  // The source file of the procedure at `level`.
  std::string (*procFile)(size_t level) = nullptr;
  // True for a memory variable that holds the compiling layer's own storage
  // (an emulated local or static): SAVE TO skips it, RESTORE without
  // ADDITIVE keeps it, __MVDBGINFO does not list it.
  bool (*internalMemvar)(const Symbol* sym) = nullptr;
};
IntrospectHooks& introspectHooks();

}  // namespace xrt
