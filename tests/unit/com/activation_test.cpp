// The activation library: object creation through the registry, ProgID
// lookup and its error results.
#include <cstring>
#include <fstream>

#include "com/registry.hpp"
#include "component.hpp"

namespace comtest {
namespace {

namespace registry = tarrow::registry;

// Creates objects through the activation library and checks the result codes for several ways a
// lookup can fail. Each test first makes a TempRegistry, so its keys go to an empty private
// directory. Then either the component registers itself through Library, or registerServerPath
// writes a server path by hand, and create() goes from class id to server library to object. Tests
// that load a server this way end with TarrowFreeUnusedLibraries, once their objects are released.
const std::string kServerKey =
    "HKEY_CLASSES_ROOT\\CLSID\\{9D63E5D3-0466-4837-874B-ED5DB6A27394}\\InprocServer32";

// The key has to exist before its value is set. A failed ASSERT leaves just this helper, so the
// calling test goes on and fails at its own checks.
void registerServerPath(const std::string& path) {
  ASSERT_EQ(registry::createKey(kServerKey), registry::Status::Ok);
  ASSERT_EQ(registry::setDefaultValue(kServerKey, path), registry::Status::Ok);
}

HRESULT create(uint32_t context, const IID& iid, void** out) {
  return TarrowCreateInstance(&CLSID_TarrowObject, nullptr, context, &iid, out);
}

TEST(Activation, CreatesTheRegisteredClass) {
  TempRegistry reg;
  Library lib;
  ASSERT_EQ(lib.registerServer(), S_OK);
  void* out = nullptr;
  ASSERT_EQ(create(CLSCTX_ALL, IID_IScriptInterpreter, &out), S_OK);
  // The cast from void* is valid because the pointer was asked for with IID_IScriptInterpreter.
  auto* s = static_cast<IScriptInterpreter*>(out);
  EXPECT_EQ(s->SetScript("x := 1"), S_OK);
  EXPECT_EQ(s->Run(), S_OK);
  char buf[TARROW_PPO_SIZE];
  EXPECT_EQ(s->GetPPO(buf), S_OK);
  EXPECT_STREQ(buf, "x := 1");
  EXPECT_EQ(lib.canUnloadNow(), S_FALSE);
  TarrowFreeUnusedLibraries();  // the object holds the library
  EXPECT_EQ(s->Run(), S_OK);
  EXPECT_EQ(s->Release(), 0u);
  TarrowFreeUnusedLibraries();
}

TEST(Activation, ErrorResults) {
  TempRegistry reg;
  // Starts as a non-null marker, so the check for null below proves that the failed call cleared
  // it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(create(CLSCTX_INPROC_SERVER, IID_IScriptInterpreter, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(create(CLSCTX_INPROC_SERVER, IID_IScriptInterpreter, nullptr), E_POINTER);

  registerServerPath((reg.dir() / "missing.so").string());
  EXPECT_EQ(create(CLSCTX_INPROC_SERVER, IID_IScriptInterpreter, &out), TARROW_E_MODNOTFOUND);
  std::ofstream(reg.dir() / "garbage.so") << "not a library";
  registerServerPath((reg.dir() / "garbage.so").string());
  // A file that exists but cannot be loaded gives the same result as a missing one.
  EXPECT_EQ(create(CLSCTX_INPROC_SERVER, IID_IScriptInterpreter, &out), TARROW_E_MODNOTFOUND);
  registerServerPath("libtarrow-activate.so.0");  // loads, but serves no class
  EXPECT_EQ(create(CLSCTX_INPROC_SERVER, IID_IScriptInterpreter, &out), CO_E_ERRORINDLL);

  registerServerPath(VX_TARROW_LIBRARY);
  // From here on the path leads to the real component, so the failures come from the request:
  // first a context other than in-process, then an interface the object does not offer.
  EXPECT_EQ(create(CLSCTX_LOCAL_SERVER, IID_IScriptInterpreter, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(create(CLSCTX_INPROC_SERVER, IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // IID_IClassFactory, refused just above for the object, is granted when the class object is
  // asked for.
  ASSERT_EQ(TarrowGetClassObject(&CLSID_TarrowObject, CLSCTX_INPROC_SERVER, &IID_IClassFactory, &out), S_OK);
  static_cast<IClassFactory*>(out)->Release();
  TarrowFreeUnusedLibraries();
}

TEST(Activation, CLSIDFromProgID) {
  TempRegistry reg;
  Library lib;
  CLSID clsid{};
  EXPECT_EQ(TarrowCLSIDFromProgID("Tarrow.Object.1", &clsid), CO_E_CLASSSTRING);
  ASSERT_EQ(lib.registerServer(), S_OK);
  ASSERT_EQ(TarrowCLSIDFromProgID("Tarrow.Object.1", &clsid), S_OK);
  EXPECT_EQ(std::memcmp(&clsid, &CLSID_TarrowObject, sizeof clsid), 0);
  EXPECT_EQ(TarrowCLSIDFromProgID("No.Such.1", &clsid), CO_E_CLASSSTRING);
  // Names that would leave the registry's root, or are no names at all.
  for (const char* bad : {"..", ".", "", "../HKEY_CLASSES_ROOT/Tarrow.Object.1", "a/b", "CLSID\\x"})
    EXPECT_EQ(TarrowCLSIDFromProgID(bad, &clsid), E_INVALIDARG) << bad;
  EXPECT_EQ(TarrowCLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);
  EXPECT_EQ(TarrowCLSIDFromProgID("Tarrow.Object.1", nullptr), E_INVALIDARG);
  // Spoils the value under a registered ProgID: the name is found but its text is no class id,
  // which gives the same result as an unknown name.
  ASSERT_EQ(registry::setDefaultValue("HKEY_CLASSES_ROOT\\Tarrow.Object.1\\CLSID", "{not-a-guid}"),
            registry::Status::Ok);
  EXPECT_EQ(TarrowCLSIDFromProgID("Tarrow.Object.1", &clsid), CO_E_CLASSSTRING);
}

}  // namespace
}  // namespace comtest
