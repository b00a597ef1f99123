// Loading, using and unloading the component library many times in one
// process. Runs in a process of its own (no other test holds the library),
// with the leak checker on in the sanitizer build.
#include "component.hpp"

namespace comtest {
namespace {

TEST(LoadUnload, TheLibraryUnloadsOnlyWhenNothingHoldsIt) {
  TempRegistry reg;
  {
    Library lib;
    ASSERT_EQ(lib.registerServer(), S_OK);
  }
  ASSERT_FALSE(libraryLoaded());
  void* out = nullptr;
  ASSERT_EQ(TarrowCreateInstance(&CLSID_TarrowObject, nullptr, CLSCTX_INPROC_SERVER, &IID_IScriptInterpreter, &out),
            S_OK);
  TarrowFreeUnusedLibraries();
  EXPECT_TRUE(libraryLoaded());
  IClassFactory* factory = nullptr;
  ASSERT_EQ(TarrowGetClassObject(&CLSID_TarrowObject, CLSCTX_INPROC_SERVER, &IID_IClassFactory,
                                 reinterpret_cast<void**>(&factory)),
            S_OK);
  factory->LockServer(true);
  static_cast<IScriptInterpreter*>(out)->Release();
  TarrowFreeUnusedLibraries();
  EXPECT_TRUE(libraryLoaded());
  factory->LockServer(false);
  factory->Release();
  TarrowFreeUnusedLibraries();
  EXPECT_FALSE(libraryLoaded());
}

TEST(LoadUnload, AHundredTimes) {
  TempRegistry reg;
  {
    Library lib;
    ASSERT_EQ(lib.registerServer(), S_OK);
  }
  for (int i = 0; i < 100; ++i) {
    void* out = nullptr;
    ASSERT_EQ(
        TarrowCreateInstance(&CLSID_TarrowObject, nullptr, CLSCTX_INPROC_SERVER, &IID_IScriptInterpreter, &out),
        S_OK);
    auto* s = static_cast<IScriptInterpreter*>(out);
    s->SetScript(
        "PROCEDURE Main\n LOCAL a := {1, 'two'}, o := ErrorNew(), c := 'a[2]'\n PUBLIC p := {|| a}\n"
        " PRIVATE t := Type('o:description') + &c\n o:cargo := Sub(a)\nRETURN\n"
        "FUNCTION Sub(x)\nRETURN Len(x)");
    EXPECT_EQ(s->Run(), S_OK);
    char buf[TARROW_PPO_SIZE];
    EXPECT_EQ(s->GetPPO(buf), S_OK);
    ASSERT_EQ(s->Release(), 0u);
    TarrowFreeUnusedLibraries();
    ASSERT_FALSE(libraryLoaded()) << "round " << i;
  }
}

}  // namespace
}  // namespace comtest
