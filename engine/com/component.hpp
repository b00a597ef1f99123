// The component's module state and the identifiers of its one class.
#pragma once

#include <cstdint>
#include <string>

#include "tarrow/tarrow.h"

namespace xrt {
struct Symbol;
}

namespace tarrow {

// Exported with C linkage; everything else of the library stays hidden.
#define TARROW_EXPORT extern "C" __attribute__((visibility("default")))

// The message symbols the script object sends, each looked up on first use.
struct ScriptSymbols {
  xrt::Symbol* setScript = nullptr;
  xrt::Symbol* getPPO = nullptr;
  xrt::Symbol* addLine = nullptr;
  xrt::Symbol* compile = nullptr;
  xrt::Symbol* run = nullptr;
};

struct ComponentState {
  int32_t objectCount = 0;  // live script objects
  int32_t lockCount = 0;    // LockServer balance
  // The library's full path, as the loader reports it for its own code.
  std::string modulePath;
  // A call into the engine is running: calls do not nest.
  bool bInCall = false;
  ScriptSymbols symbols;
};
ComponentState& componentState();

inline constexpr const char* kProgId = TARROW_PROGID;
inline constexpr const char* kDescription = TARROW_DESCRIPTION;

}  // namespace tarrow
