/*
 * Hands out reference-counted factories through a table of C function pointers, whose
 * CreateInstance passes the request on to createScriptObject. A factory starts without references,
 * gains its first in QueryInterface and deletes itself when Release brings the count down to zero.
 * LockServer keeps its balance in the component state, not in the factory.
 */
#include "com/class_factory.hpp"

#include <new>

#include "com/component.hpp"
#include "com/guid.hpp"
#include "com/script_object.hpp"

namespace tarrow {
namespace {

struct CScriptClassFactory {
  IClassFactory iface;
  int32_t refCount = 0;
};

// The cast holds because iface is the first member, so both pointers have the same address.
CScriptClassFactory* self(IClassFactory* f) { return reinterpret_cast<CScriptClassFactory*>(f); }

uint32_t AddRef(IClassFactory* f) { return static_cast<uint32_t>(++self(f)->refCount); }

uint32_t Release(IClassFactory* f) {
  CScriptClassFactory* factory = self(f);
  int32_t count = --factory->refCount;
  if (count > 0) return static_cast<uint32_t>(count);
  delete factory;
  return 0;
}

HRESULT QueryInterface(IClassFactory* f, const IID* iid, void** out) {
  if (!out) return E_POINTER;
  if (iid && (sameGuid(*iid, IID_IUnknown) || sameGuid(*iid, IID_IClassFactory))) {
    *out = f;
    AddRef(f);
    return S_OK;
  }
  *out = nullptr;
  return iid ? E_NOINTERFACE : E_POINTER;
}

HRESULT CreateInstance(IClassFactory*, IUnknown*, const IID* iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!iid) return E_POINTER;
  return createScriptObject(*iid, out);
}

HRESULT LockServer(IClassFactory*, int32_t lock) {
  // DllCanUnloadNow answers S_FALSE while this balance is not zero, so each lock needs its
  // matching unlock.
  componentState().lockCount += lock ? 1 : -1;
  return S_OK;
}

constexpr IClassFactoryVtbl kVtbl = {QueryInterface, AddRef, Release, CreateInstance, LockServer};

}  // namespace

HRESULT newClassFactory(const IID& iid, void** out) {
  auto* factory = new (std::nothrow) CScriptClassFactory{{&kVtbl}, 0};
  if (!factory) {
    *out = nullptr;
    return E_OUTOFMEMORY;
  }
  HRESULT hr = QueryInterface(&factory->iface, &iid, out);
  // A failed QueryInterface added no reference, so the factory is deleted directly and not through
  // Release.
  if (FAILED(hr)) delete factory;
  return hr;
}

}  // namespace tarrow
