// libtarrow-activate.so: object creation for hosts. Finds a class's library
// through the registry, loads it, and asks its class factory for the object;
// holds the message handler that loaded components report through.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "com/guid.hpp"
#include "com/registry.hpp"
#include "tarrow/tarrow.h"

#define TARROW_API extern "C" __attribute__((visibility("default")))

namespace tarrow {
namespace {

// One entry per library opened through here, owning a single dlopen reference to it.
// getClassObject is set in each stored entry, because a library without that symbol is closed
// again instead of being added.
struct LoadedLibrary {
  void* handle = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;  // absent: never unloaded
};

// Shared by the exported calls: object creation fills the library list, TarrowFreeUnusedLibraries
// thins it, and the handler pair serves TarrowMessageBox.
struct ActivationState {
  std::vector<LoadedLibrary> libraries;
  TarrowMessageHandler messageHandler = nullptr;
  void* messageContext = nullptr;
};

ActivationState& activationState() {
  static ActivationState state;
  return state;
}

std::string classKey(const CLSID& clsid) {
  return std::string(registry::kClassesRoot) + "\\CLSID\\" + guidToString(clsid);
}

// The loaded library that serves path, loading it on first use.
HRESULT libraryFor(const std::string& path, LoadedLibrary*& out) {
  // Opening comes before the search because the handle is what identifies a library: two paths to
  // one file yield the same handle, which a comparison of path strings would miss.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return TARROW_E_MODNOTFOUND;
  auto& libs = activationState().libraries;
  for (auto& lib : libs)
    if (lib.handle == handle) {
      ::dlclose(handle);  // one reference per library is held
      out = &lib;
      return S_OK;
    }
  LoadedLibrary lib{handle, reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject")),
                    reinterpret_cast<DllCanUnloadNowFn>(::dlsym(handle, "DllCanUnloadNow"))};
  if (!lib.getClassObject) {
    ::dlclose(handle);
    return CO_E_ERRORINDLL;
  }
  libs.push_back(lib);
  // Points into the vector, so a later push_back or erase may invalidate it; getClassObject uses
  // it at once and does not keep it.
  out = &libs.back();
  return S_OK;
}

HRESULT getClassObject(const CLSID* clsid, uint32_t context, const IID* iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!clsid || !iid) return E_INVALIDARG;
  // Only the in-process bit counts: a context of several bits passes as long as this one is among
  // them.
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::string path;
  // A missing key, an unreadable value and an empty path all end as an unregistered class, so
  // dlopen is not reached without a name.
  if (registry::readDefaultValue(classKey(*clsid) + "\\InprocServer32", path) != registry::Status::Ok ||
      path.empty())
    return REGDB_E_CLASSNOTREG;
  LoadedLibrary* lib = nullptr;
  HRESULT hr = libraryFor(path, lib);
  if (FAILED(hr)) return hr;
  return lib->getClassObject(clsid, iid, out);
}

}  // namespace
}  // namespace tarrow

using namespace tarrow;

TARROW_API HRESULT TarrowGetClassObject(const CLSID* clsid, uint32_t context, const IID* iid, void** out) {
  // An exception, such as a failed string allocation, must not cross the C interface into the
  // host, so it becomes a result code.
  try {
    return getClassObject(clsid, context, iid, out);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

TARROW_API HRESULT TarrowCreateInstance(const CLSID* clsid, IUnknown* outer, uint32_t context, const IID* iid,
                                        void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!iid) return E_INVALIDARG;
  IClassFactory* factory = nullptr;
  HRESULT hr = TarrowGetClassObject(clsid, context, &IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->lpVtbl->CreateInstance(factory, outer, iid, out);
  // The factory serves this one call. Releasing it before the result is checked drops its
  // reference on success and failure alike.
  factory->lpVtbl->Release(factory);
  if (FAILED(hr)) *out = nullptr;
  return hr;
}

TARROW_API void TarrowFreeUnusedLibraries() {
  auto& libs = activationState().libraries;
  for (auto it = libs.begin(); it != libs.end();) {
    // A library goes only when its own DllCanUnloadNow answers S_OK. erase already returns the
    // next entry, so the iterator is advanced only past entries that stay.
    if (it->canUnloadNow && it->canUnloadNow() == S_OK) {
      ::dlclose(it->handle);
      it = libs.erase(it);
    } else {
      ++it;
    }
  }
}

TARROW_API HRESULT TarrowCLSIDFromProgID(const char* progId, CLSID* out) {
  if (!progId || !out) return E_INVALIDARG;
  // A ProgID names one key: no path in it.
  for (const char* c = progId; *c; ++c)
    if (*c == '\\') return E_INVALIDARG;
  try {
    std::string value;
    // An empty progId, or one holding '/', comes back as BadName and so counts as an invalid
    // argument; other failures mean an unknown class string.
    switch (registry::readDefaultValue(std::string(registry::kClassesRoot) + '\\' + progId + "\\CLSID", value)) {
      case registry::Status::Ok: break;
      case registry::Status::BadName: return E_INVALIDARG;
      default: return CO_E_CLASSSTRING;
    }
    auto clsid = guidFromString(value);
    if (!clsid) return CO_E_CLASSSTRING;
    *out = *clsid;
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

TARROW_API void TarrowSetMessageHandler(TarrowMessageHandler handler, void* context) {
  ActivationState& st = activationState();
  st.messageHandler = handler;
  // Clearing the handler drops the context too, so no pointer to the host's object lingers.
  st.messageContext = handler ? context : nullptr;
}

TARROW_API int TarrowMessageBox(intptr_t owner, const char* text, const char* title, uint32_t style) {
  const ActivationState& st = activationState();
  if (!text) text = "";
  if (!title) title = "";
  if (st.messageHandler) return st.messageHandler(st.messageContext, owner, text, title, style);
  // Buffered stdout goes out first, so earlier output precedes the message. The result 1 is the
  // code of an OK button.
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", title, text);
  std::fflush(stderr);
  return 1;
}
