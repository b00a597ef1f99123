// The library's four entry points, its registration table and its process
// attach.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <string>

#include "com/class_factory.hpp"
#include "com/component.hpp"
#include "com/guid.hpp"
#include "com/registry.hpp"
#include "pp/messages.hpp"
#include "xrt/console.hpp"
#include "xrt/macro.hpp"

namespace tarrow {
namespace {

struct RegistryEntry {
  std::string key;  // under HKEY_CLASSES_ROOT
  std::string value;
};

// The five keys, parents first.
std::array<RegistryEntry, 5> registrationTable() {
  const std::string clsidKey = std::string("CLSID\\") + guidToString(CLSID_TarrowObject);
  const std::string& path = componentState().modulePath;
  return {{
      {clsidKey, kDescription},
      {clsidKey + "\\InprocServer32", path},
      {clsidKey + "\\ProgId", kProgId},
      {kProgId, kDescription},
      {std::string(kProgId) + "\\CLSID", guidToString(CLSID_TarrowObject)},
  }};
}

std::string classesRootKey(const std::string& key) { return std::string(registry::kClassesRoot) + '\\' + key; }

// Deletes the five keys, children before parents; true when all were deleted.
bool deleteRegistration() {
  auto table = registrationTable();
  bool all = true;
  for (auto it = table.rbegin(); it != table.rend(); ++it)
    if (registry::deleteKey(classesRootKey(it->key)) != registry::Status::Ok) all = false;
  return all;
}

// The full path of the file this code was loaded from.
std::string ownPath() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&ownPath), &info) || !info.dli_fname) return {};
  char full[PATH_MAX];
  return ::realpath(info.dli_fname, full) ? std::string(full) : std::string();
}

using HostMessageBox = int (*)(intptr_t owner, const char* text, const char* title, uint32_t style);

// A host (through the activation library) that defines TarrowMessageBox
// gets every engine message.
void hookMessages() {
  auto host = reinterpret_cast<HostMessageBox>(::dlsym(RTLD_DEFAULT, "TarrowMessageBox"));
  if (!host) return;
  vx::setMessageHandler([host](int owner, const std::string& text, const std::string& title, int style) {
    // The script's output so far comes before its message.
    xrt::console::flush();
    std::fflush(stdout);
    return host(owner, text.c_str(), title.c_str(), static_cast<uint32_t>(style));
  });
}

// Process attach. The runtime needs no start-up call and no start
// procedure: its tables fill on first use, and the engine module's VXINIT
// (a fresh Trace.Log) is another of the library's initialisers.
[[gnu::constructor]] void processAttach() {
  componentState().modulePath = ownPath();
  hookMessages();
}

// Process detach. Constructed before every other static of the library, so
// destroyed after them all: what the runtime keeps for the life of the
// process is freed with the library, which a host may load and unload again.
struct ProcessDetach {
  ~ProcessDetach() { xrt::macro::releaseStorage(); }
};
[[gnu::init_priority(101)]] const ProcessDetach processDetach;

}  // namespace

ComponentState& componentState() {
  static ComponentState state;
  return state;
}

}  // namespace tarrow

using namespace tarrow;

TARROW_EXPORT HRESULT DllRegisterServer() {
  try {
    if (componentState().modulePath.empty()) return SELFREG_E_CLASS;
    for (const auto& entry : registrationTable()) {
      std::string key = classesRootKey(entry.key);
      if (registry::createKey(key) != registry::Status::Ok ||
          registry::setDefaultValue(key, entry.value) != registry::Status::Ok) {
        deleteRegistration();
        return SELFREG_E_CLASS;
      }
    }
    return S_OK;
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

TARROW_EXPORT HRESULT DllUnregisterServer() {
  try {
    return deleteRegistration() ? S_OK : S_FALSE;
  } catch (...) {
    return S_FALSE;
  }
}

// The class identifier is not compared: the library has one class.
TARROW_EXPORT HRESULT DllGetClassObject(const CLSID*, const IID* iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!iid) return E_POINTER;
  return newClassFactory(*iid, out);
}

TARROW_EXPORT HRESULT DllCanUnloadNow() {
  const ComponentState& st = componentState();
  return st.objectCount == 0 && st.lockCount == 0 ? S_OK : S_FALSE;
}
