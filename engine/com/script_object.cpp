/*
 * Puts a COM-style object with a hand-filled function table in front of one interpreter instance
 * living in the xrt runtime. createScriptObject makes the instance and takes the first reference;
 * the script methods then turn their text into runtime strings and send a named message to it.
 * Each of those sends runs inside engineCall, which maps engine exceptions to HRESULTs and refuses
 * nested calls through a flag in the shared component state. That state also holds the cached
 * message symbols and the count of live objects.
 */
#include "com/script_object.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "com/component.hpp"
#include "com/guid.hpp"
#include "pp/messages.hpp"
#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/object.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace tarrow {
namespace {

struct CScriptObject {
  // Must stay the first member: self() casts the interface pointer straight back to the object.
  IScriptInterpreter iface;
  int32_t refCount = 0;
  xrt::Value interpreter;  // the TInterpreter instance
};

CScriptObject* self(IScriptInterpreter* s) { return reinterpret_cast<CScriptObject*>(s); }

// Runs one call into the engine. The component is the outermost caller:
// whatever the script does ends here, and its output is written through
// before the host goes on.
template <class F>
HRESULT engineCall(F&& body) {
  ComponentState& st = componentState();
  // A call made while another is running returns before touching the flag, which the outer call
  // still owns.
  if (st.bInCall) return E_UNEXPECTED;
  st.bInCall = true;
  HRESULT hr = S_OK;
  try {
    hr = body();
  } catch (const xrt::Quit&) {
    // QUIT ends the script, not the host.
  } catch (const xrt::Break&) {
  } catch (const xrt::Unrecoverable& e) {
    // Showing the message can throw as well, and nothing may escape to the host. hr stays S_OK
    // here.
    try {
      vx::showMessage("Unrecoverable error " + std::to_string(e.code) + ": " + e.message);
    } catch (...) {
    }
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  } catch (...) {
    hr = E_UNEXPECTED;
  }
  try {
    xrt::console::flush();
  } catch (...) {
  }
  std::fflush(stdout);
  st.bInCall = false;
  return hr;
}

xrt::Symbol* cached(xrt::Symbol*& slot, const char* name) {
  if (!slot) slot = xrt::intern(name);
  return slot;
}

xrt::Value send(CScriptObject* obj, xrt::Symbol* message, xrt::ArgList args = {}) {
  xrt::Args a = args.args();
  return xrt::send(obj->interpreter, message, a);
}

uint32_t AddRef(IScriptInterpreter* s) { return static_cast<uint32_t>(++self(s)->refCount); }

// Drops the object's reference to its instance, then frees the object.
void destroy(CScriptObject* obj) {
  --componentState().objectCount;
  delete obj;
}

uint32_t Release(IScriptInterpreter* s) {
  CScriptObject* obj = self(s);
  int32_t count = --obj->refCount;
  if (count > 0) return static_cast<uint32_t>(count);
  destroy(obj);
  return 0;
}

HRESULT QueryInterface(IScriptInterpreter* s, const IID* iid, void** out) {
  if (!out) return E_POINTER;
  if (iid && (sameGuid(*iid, IID_IUnknown) || sameGuid(*iid, IID_IScriptInterpreter))) {
    *out = s;
    AddRef(s);
    return S_OK;
  }
  *out = nullptr;
  return iid ? E_NOINTERFACE : E_POINTER;
}

HRESULT SetScript(IScriptInterpreter* s, const char* text) {
  if (!text) return E_POINTER;
  return engineCall([&] {
    send(self(s), cached(componentState().symbols.setScript, "SETSCRIPT"), {xrt::Value::string(text)});
    return S_OK;
  });
}

HRESULT AddLine(IScriptInterpreter* s, const char* line) {
  if (!line) return E_POINTER;
  return engineCall([&] {
    send(self(s), cached(componentState().symbols.addLine, "ADDLINE"), {xrt::Value::string(line)});
    return S_OK;
  });
}

HRESULT GetPPO(IScriptInterpreter* s, char* buffer) {
  if (!buffer) return E_POINTER;
  *buffer = '\0';
  return engineCall([&] {
    xrt::Value ppo = send(self(s), cached(componentState().symbols.getPPO, "GETPPO"));
    if (!ppo.isString()) return S_OK;
    const std::string& text = ppo.str();
    // One byte is kept for the terminator, so the caller's buffer must hold TARROW_PPO_SIZE bytes.
    // S_FALSE reports that the text was cut.
    size_t n = std::min(text.size(), size_t{TARROW_PPO_SIZE - 1});
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n < text.size() ? S_FALSE : S_OK;
  });
}

HRESULT Compile(IScriptInterpreter* s) {
  return engineCall([&] {
    send(self(s), cached(componentState().symbols.compile, "COMPILE"));
    return S_OK;
  });
}

HRESULT Run(IScriptInterpreter* s) {
  return engineCall([&] {
    send(self(s), cached(componentState().symbols.run, "RUN"));
    return S_OK;
  });
}

// Filled by position, so the order must match the slots of IScriptInterpreterVtbl; GetPPO comes
// before AddLine.
constexpr IScriptInterpreterVtbl kVtbl = {QueryInterface, AddRef, Release, SetScript, GetPPO, AddLine, Compile, Run};

}  // namespace

HRESULT createScriptObject(const IID& iid, void** out) {
  *out = nullptr;
  auto* obj = new (std::nothrow) CScriptObject{{&kVtbl}, 0, xrt::Value()};
  if (!obj) return E_OUTOFMEMORY;
  // TINTERPRETER():New()
  HRESULT hr = engineCall([&] {
    xrt::Value instance = xrt::call("TINTERPRETER", {});
    obj->interpreter = xrt::send(instance, "NEW");
    return obj->interpreter.isObject() ? S_OK : E_UNEXPECTED;
  });
  // The count starts at 0 and this call raises it to 1, the caller's reference.
  if (hr == S_OK) hr = QueryInterface(&obj->iface, &iid, out);
  if (FAILED(hr)) {
    // Deleted directly, not through destroy(), because objectCount has not been raised yet.
    delete obj;
    *out = nullptr;
    return hr == E_OUTOFMEMORY || hr == E_UNEXPECTED ? hr : E_NOINTERFACE;
  }
  ++componentState().objectCount;
  return S_OK;
}

}  // namespace tarrow
