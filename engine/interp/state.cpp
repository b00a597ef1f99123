/*
 * Builds the interpreter's starting state, whose pending-argument list and file-run tables begin
 * as arrays, not NIL.
 */
#include "interp/state.hpp"

namespace vx {

InterpState makeInterpState() {
  InterpState init;
  init.aPendingArgs = xrt::Value::newArray();
  init.aRunProcs = xrt::Value::newArray();
  std::vector<xrt::Value> pair{xrt::Value::newArray(), xrt::Value::newArray()};
  init.aRunInitExit = xrt::Value::array(std::move(pair));
  return init;
}

}  // namespace vx
