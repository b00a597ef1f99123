// The engine module's start-up: VXINIT runs when the engine is loaded and
// starts a fresh trace file.
#include "pp/messages.hpp"

namespace vx {
namespace {

// VXINIT, the module's init procedure (not callable from scripts).
void VXINIT() { resetTrace(); }

const struct ModuleInit {
  ModuleInit() { VXINIT(); }
} moduleInit;

}  // namespace
}  // namespace vx
