/*
 * tarrow.h: the xBase script engine as an in-process component.
 *
 * The engine library libtarrow.so exports four entry points with C linkage
 * (DllRegisterServer, DllUnregisterServer, DllGetClassObject,
 * DllCanUnloadNow) and one creatable class, "Tarrow.Object.1", whose objects
 * offer IScriptInterpreter. Hosts do not link the engine: they create the
 * object at run time through the activation library libtarrow-activate.so,
 * declared at the end of this header:
 *
 *   IScriptInterpreter* script = NULL;
 *   HRESULT hr = TarrowCreateInstance(&CLSID_TarrowObject, NULL, CLSCTX_INPROC_SERVER,
 *                                     &IID_IScriptInterpreter, (void**)&script);
 *   if (SUCCEEDED(hr)) {
 *     char ppo[TARROW_PPO_SIZE];
 *     script->lpVtbl->SetScript(script, "? 'Hello'");
 *     script->lpVtbl->Run(script);
 *     script->lpVtbl->GetPPO(script, ppo);
 *     script->lpVtbl->Release(script);
 *   }
 *
 * In C++ the interfaces also carry member functions: script->Run().
 *
 * Interfaces are vtables of function pointers in their documented order; every
 * method takes the interface pointer first and returns an HRESULT (AddRef and
 * Release return the new count). Calls must come from one thread and must not
 * overlap, on one object or on several.
 *
 * Link hosts with `pkg-config --cflags --libs tarrow`.
 */
#ifndef TARROW_TARROW_H
#define TARROW_TARROW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- results ---- */

typedef int32_t HRESULT;

#define TARROW_HR(x) ((HRESULT)(uint32_t)(x))
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#define FAILED(hr) ((HRESULT)(hr) < 0)

#define S_OK TARROW_HR(0)
#define S_FALSE TARROW_HR(1)
#define E_UNEXPECTED TARROW_HR(0x8000FFFFu)
#define E_NOINTERFACE TARROW_HR(0x80004002u)
#define E_POINTER TARROW_HR(0x80004003u)
#define E_FAIL TARROW_HR(0x80004005u)
#define E_OUTOFMEMORY TARROW_HR(0x8007000Eu)
#define E_INVALIDARG TARROW_HR(0x80070057u)
#define CLASS_E_NOAGGREGATION TARROW_HR(0x80040110u)
#define CLASS_E_CLASSNOTAVAILABLE TARROW_HR(0x80040111u)
#define REGDB_E_CLASSNOTREG TARROW_HR(0x80040154u)
#define SELFREG_E_CLASS TARROW_HR(0x80040201u)
#define CO_E_CLASSSTRING TARROW_HR(0x800401F3u)
/* The component library was found but has no DllGetClassObject. */
#define CO_E_ERRORINDLL TARROW_HR(0x800401F9u)
/* The component library named in the registry could not be loaded. */
#define TARROW_E_MODNOTFOUND TARROW_HR(0x8007007Eu)

/* ---- identifiers ---- */

typedef struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;

#if defined(__GNUC__) && !defined(__cplusplus)
#define TARROW_UNUSED __attribute__((unused))
#else
#define TARROW_UNUSED
#endif

/* {00000000-0000-0000-C000-000000000046} */
static const IID IID_IUnknown TARROW_UNUSED = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
/* {00000001-0000-0000-C000-000000000046} */
static const IID IID_IClassFactory TARROW_UNUSED = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
/* {9D63E5D3-0466-4837-874B-ED5DB6A27394}: the class "Tarrow.Object.1" */
static const CLSID CLSID_TarrowObject TARROW_UNUSED = {
    0x9D63E5D3, 0x0466, 0x4837, {0x87, 0x4B, 0xED, 0x5D, 0xB6, 0xA2, 0x73, 0x94}};
/* {5CB0C22E-CAF7-450F-86E8-FC2B1A070D7F} */
static const IID IID_IScriptInterpreter TARROW_UNUSED = {
    0x5CB0C22E, 0xCAF7, 0x450F, {0x86, 0xE8, 0xFC, 0x2B, 0x1A, 0x07, 0x0D, 0x7F}};

#define TARROW_PROGID "Tarrow.Object.1"
#define TARROW_DESCRIPTION "Tarrow Object"

/* The size of the buffer GetPPO writes into, the terminating zero included. */
#define TARROW_PPO_SIZE 2048

/* Class contexts of TarrowCreateInstance: the engine is an in-process server. */
#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_REMOTE_SERVER 0x10u
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

/* ---- interfaces ---- */

typedef struct IUnknown IUnknown;
typedef struct IClassFactory IClassFactory;
typedef struct IScriptInterpreter IScriptInterpreter;

typedef struct IUnknownVtbl {
  HRESULT (*QueryInterface)(IUnknown* self, const IID* iid, void** out);
  uint32_t (*AddRef)(IUnknown* self);
  uint32_t (*Release)(IUnknown* self);
} IUnknownVtbl;

typedef struct IClassFactoryVtbl {
  HRESULT (*QueryInterface)(IClassFactory* self, const IID* iid, void** out);
  uint32_t (*AddRef)(IClassFactory* self);
  uint32_t (*Release)(IClassFactory* self);
  /* A new script object; outer is not examined. */
  HRESULT (*CreateInstance)(IClassFactory* self, IUnknown* outer, const IID* iid, void** out);
  /* Non-zero locks the library in memory, zero releases one lock. */
  HRESULT (*LockServer)(IClassFactory* self, int32_t lock);
} IClassFactoryVtbl;

/*
 * The script object. Every method returns S_OK whatever the script does:
 * compile and run-time problems are shown through the message handler (see
 * TarrowSetMessageHandler). A NULL text or buffer gives E_POINTER; a call made
 * while another call into the engine is running (from a message handler, say)
 * gives E_UNEXPECTED and does nothing.
 */
typedef struct IScriptInterpreterVtbl {
  HRESULT (*QueryInterface)(IScriptInterpreter* self, const IID* iid, void** out);
  uint32_t (*AddRef)(IScriptInterpreter* self);
  uint32_t (*Release)(IScriptInterpreter* self);
  /* Replaces the script with text (zero-terminated); the previous
   * preprocessed output stays until the next Compile or Run. */
  HRESULT (*SetScript)(IScriptInterpreter* self, const char* text);
  /* Copies the preprocessed output (the whole script as one line of
   * ";"-separated statements) into buffer, which must hold TARROW_PPO_SIZE
   * bytes: at most 2,047 characters and a terminating zero are written.
   * An empty string before the first Compile or Run. S_FALSE when the
   * output was longer and has been cut. */
  HRESULT (*GetPPO)(IScriptInterpreter* self, char* buffer);
  /* Appends line and a line feed to the script. */
  HRESULT (*AddLine)(IScriptInterpreter* self, const char* line);
  /* Preprocesses and compiles the script if it changed. */
  HRESULT (*Compile)(IScriptInterpreter* self);
  /* Compiles if needed, then runs the script's main procedure. */
  HRESULT (*Run)(IScriptInterpreter* self);
} IScriptInterpreterVtbl;

#ifdef __cplusplus
#define TARROW_METHODS_IUNKNOWN(Self)                                                            \
  HRESULT QueryInterface(const IID& iid, void** out) { return lpVtbl->QueryInterface(this, &iid, out); } \
  uint32_t AddRef() { return lpVtbl->AddRef(this); }                                             \
  uint32_t Release() { return lpVtbl->Release(this); }
#else
#define TARROW_METHODS_IUNKNOWN(Self)
#endif

struct IUnknown {
  const IUnknownVtbl* lpVtbl;
  TARROW_METHODS_IUNKNOWN(IUnknown)
};

struct IClassFactory {
  const IClassFactoryVtbl* lpVtbl;
  TARROW_METHODS_IUNKNOWN(IClassFactory)
#ifdef __cplusplus
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) {
    return lpVtbl->CreateInstance(this, outer, &iid, out);
  }
  HRESULT LockServer(bool lock) { return lpVtbl->LockServer(this, lock ? 1 : 0); }
#endif
};

struct IScriptInterpreter {
  const IScriptInterpreterVtbl* lpVtbl;
  TARROW_METHODS_IUNKNOWN(IScriptInterpreter)
#ifdef __cplusplus
  HRESULT SetScript(const char* text) { return lpVtbl->SetScript(this, text); }
  HRESULT GetPPO(char* buffer) { return lpVtbl->GetPPO(this, buffer); }
  HRESULT AddLine(const char* line) { return lpVtbl->AddLine(this, line); }
  HRESULT Compile() { return lpVtbl->Compile(this); }
  HRESULT Run() { return lpVtbl->Run(this); }
#endif
};

#undef TARROW_METHODS_IUNKNOWN

/* ---- the component library's entry points (resolve them with dlsym) ---- */

typedef HRESULT (*DllRegisterServerFn)(void);
typedef HRESULT (*DllUnregisterServerFn)(void);
typedef HRESULT (*DllGetClassObjectFn)(const CLSID* clsid, const IID* iid, void** out);
typedef HRESULT (*DllCanUnloadNowFn)(void);

/*
 * Registration writes these keys under HKEY_CLASSES_ROOT of the registry, a
 * directory tree rooted at $TARROW_REGISTRY (else
 * ~/.local/share/tarrow/registry): one directory per key, the default value
 * in the file "@" of its directory.
 *
 *   CLSID\{9D63E5D3-0466-4837-874B-ED5DB6A27394}                "Tarrow Object"
 *   CLSID\{9D63E5D3-0466-4837-874B-ED5DB6A27394}\InprocServer32 full path of libtarrow.so
 *   CLSID\{9D63E5D3-0466-4837-874B-ED5DB6A27394}\ProgId         "Tarrow.Object.1"
 *   Tarrow.Object.1                                             "Tarrow Object"
 *   Tarrow.Object.1\CLSID                                       "{9D63E5D3-...-ED5DB6A27394}"
 */

/* ---- the activation library: libtarrow-activate.so ---- */

/*
 * Creates an object of the registered class clsid: looks up the class's
 * InprocServer32 path in the registry, loads that library (once; it stays
 * loaded until TarrowFreeUnusedLibraries), asks its DllGetClassObject for the
 * class factory and the factory for iid. Results: S_OK; E_POINTER (out is
 * NULL); REGDB_E_CLASSNOTREG (no such class, or a context without
 * CLSCTX_INPROC_SERVER); TARROW_E_MODNOTFOUND (the library cannot be
 * loaded); CO_E_ERRORINDLL (it has no DllGetClassObject); E_NOINTERFACE
 * (the object does not offer iid); or what the factory returned.
 */
HRESULT TarrowCreateInstance(const CLSID* clsid, IUnknown* outer, uint32_t context, const IID* iid, void** out);

/* The class factory of clsid, loaded as TarrowCreateInstance does. */
HRESULT TarrowGetClassObject(const CLSID* clsid, uint32_t context, const IID* iid, void** out);

/* Unloads every component library whose DllCanUnloadNow answers S_OK. */
void TarrowFreeUnusedLibraries(void);

/* The class identifier registered for progId ("Tarrow.Object.1"): S_OK,
 * CO_E_CLASSSTRING when the ProgID is not registered or its value is not a
 * class identifier, E_INVALIDARG for a NULL or malformed name. */
HRESULT TarrowCLSIDFromProgID(const char* progId, CLSID* out);

/*
 * Messages. Every message of the engine (compile and run-time errors, the
 * scripts' own MESSAGEBOX calls) passes through one function. When the
 * component library is loaded it looks up `TarrowMessageBox` in the process's
 * global symbol scope; the activation library defines it (load the activation
 * library globally: linked normally, or dlopen/ctypes with RTLD_GLOBAL). It
 * calls the handler installed with TarrowSetMessageHandler, or without one
 * writes "title: text" as one line to stderr and answers 1 (OK). A host that
 * does not use the activation library may define TarrowMessageBox itself.
 *
 * The handler gets the owner window (0 for none), the text, the title ("VX
 * for Windows" for engine messages), the message-box style flags (0: one OK
 * button) and the context given here; it returns the code of the button
 * pressed (1 = OK) and is called on the thread that called the engine, which
 * waits until it returns. A NULL handler restores the default.
 */
typedef int (*TarrowMessageHandler)(void* context, intptr_t owner, const char* text, const char* title,
                                    uint32_t style);
void TarrowSetMessageHandler(TarrowMessageHandler handler, void* context);
int TarrowMessageBox(intptr_t owner, const char* text, const char* title, uint32_t style);

#ifdef __cplusplus
}
#endif

#endif /* TARROW_TARROW_H */
