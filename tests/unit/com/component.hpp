// Test support: a private registry directory and the component library
// loaded as a host loads it.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tarrow/tarrow.h"

namespace comtest {

namespace fs = std::filesystem;

// $TARROW_REGISTRY pointed at a fresh directory for the object's lifetime.
class TempRegistry {
 public:
  // mkdtemp replaces the X characters in place, so tmpl must be a writable array and not a
  // literal. The variable set here belongs to the whole process: lifetimes must not overlap, since
  // the first object destroyed would unset it for the other.
  TempRegistry() {
    char tmpl[] = "/tmp/tarrow-registry-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    ::setenv("TARROW_REGISTRY", dir_.c_str(), 1);
  }
  ~TempRegistry() {
    std::error_code ec;
    // A test may have taken away write permission, and without it the entries could not be
    // removed. The error_code forms keep a failure here from throwing out of the destructor.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
      if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
    ::unsetenv("TARROW_REGISTRY");
  }
  const fs::path& dir() const { return dir_; }
  fs::path classesRoot() const { return dir_ / "HKEY_CLASSES_ROOT"; }

 private:
  fs::path dir_;
};

// The component library, loaded with dlopen.
struct Library {
  void* handle = nullptr;
  DllRegisterServerFn registerServer = nullptr;
  DllUnregisterServerFn unregisterServer = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;

  Library() {
    // RTLD_NOW resolves undefined functions at once, so a missing one fails here and not in the
    // middle of a test.
    handle = ::dlopen(VX_TARROW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // A constructor cannot use ASSERT, so the failure is recorded and the function pointers stay
    // null.
    if (!handle) {
      ADD_FAILURE() << ::dlerror();
      return;
    }
    registerServer = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, "DllRegisterServer"));
    unregisterServer = reinterpret_cast<DllUnregisterServerFn>(::dlsym(handle, "DllUnregisterServer"));
    getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(handle, "DllCanUnloadNow"));
  }
  // Interfaces taken from the library must be released first, because their code may be unmapped
  // here.
  ~Library() {
    if (handle) ::dlclose(handle);
  }
  // A copy would close the same handle twice.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The caller owns the returned reference and must release it.
  IClassFactory* factory() {
    void* f = nullptr;
    EXPECT_EQ(getClassObject(&CLSID_TarrowObject, &IID_IClassFactory, &f), S_OK);
    return static_cast<IClassFactory*>(f);
  }
  IScriptInterpreter* newScript() {
    IClassFactory* f = factory();
    void* s = nullptr;
    EXPECT_EQ(f->CreateInstance(nullptr, IID_IScriptInterpreter, &s), S_OK);
    // The script object lives on without the factory. Its one reference passes to the caller.
    f->Release();
    return static_cast<IScriptInterpreter*>(s);
  }
};

// True while the library is mapped into the process.
inline bool libraryLoaded() {
  // RTLD_NOLOAD gives a handle just when the library is already loaded. That handle counts as a
  // reference, so it is closed again to leave the count as it was.
  void* h = ::dlopen(VX_TARROW_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  if (h) ::dlclose(h);
  return h != nullptr;
}

}  // namespace comtest
