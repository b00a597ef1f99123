// CScriptClassFactory: the IClassFactory of the component's one class.
#pragma once

#include "tarrow/tarrow.h"

namespace tarrow {

// A new factory with a reference count of 0: QueryInterface(iid, out) either
// hands it out (count 1) or frees it and stores NULL.
HRESULT newClassFactory(const IID& iid, void** out);

}  // namespace tarrow
