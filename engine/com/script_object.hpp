// CScriptObject: IScriptInterpreter over one TInterpreter instance, each
// method a message send by name.
#pragma once

#include "tarrow/tarrow.h"

namespace tarrow {

// Creates a script object and asks it for iid: on success *out holds it (one
// reference) and the object count goes up; on failure the object is freed,
// *out is NULL and the result is E_NOINTERFACE.
HRESULT createScriptObject(const IID& iid, void** out);

}  // namespace tarrow
