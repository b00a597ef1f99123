// The component library as a host sees it: registration, class factory,
// counters and the script object, called through the vtables.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "component.hpp"

namespace comtest {
namespace {

// Drives the component library through its exported functions and vtables. One Library, opened at
// the first lib() call, serves all the tests, so the counts behind canUnloadNow carry over and
// each test has to release what it takes. The registration tests compare a TempRegistry directory
// with a map of key paths and values. The factory and script tests take interfaces from lib(),
// check result codes and reference counts, and capture standard output to see what a script
// printed.
Library& lib() {
  static Library library;
  return library;
}

// A path below HKEY_CLASSES_ROOT, with a slash because these tests look at keys as directories.
const std::string kClsidKey = "CLSID/{9D63E5D3-0466-4837-874B-ED5DB6A27394}";

// Every default value in the tree, by key path; any other file is listed
// under its own name.
std::map<std::string, std::string> registryContents(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    // Keys are directories, so a key without a value leaves no entry in the map. Tests that care
    // about empty keys check them with fs::exists.
    if (e.is_directory()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string value((std::istreambuf_iterator<char>(in)), {});
    fs::path rel = fs::relative(e.path(), root);
    // The file @ holds the default value of its key, so the entry takes the path of the directory:
    // Tarrow.Object.1/CLSID/@ is listed as Tarrow.Object.1/CLSID.
    out[e.path().filename() == "@" ? rel.parent_path().string() : rel.string()] = value;
  }
  return out;
}

std::map<std::string, std::string> expectedRegistration() {
  char full[PATH_MAX];
  // The registered path is expected to be absolute and free of symbolic links, whatever form
  // VX_TARROW_LIBRARY has.
  return {
      {kClsidKey, "Tarrow Object"},
      {kClsidKey + "/InprocServer32", ::realpath(VX_TARROW_LIBRARY, full)},
      {kClsidKey + "/ProgId", "Tarrow.Object.1"},
      {"Tarrow.Object.1", "Tarrow Object"},
      {"Tarrow.Object.1/CLSID", "{9D63E5D3-0466-4837-874B-ED5DB6A27394}"},
  };
}

TEST(Registration, WritesTheFiveKeysAndRegisteringTwiceLeavesTheSame) {
  TempRegistry reg;
  ASSERT_EQ(lib().registerServer(), S_OK);
  // Comparing whole maps finds values too many as well as values missing.
  EXPECT_EQ(registryContents(reg.classesRoot()), expectedRegistration());
  ASSERT_EQ(lib().registerServer(), S_OK);
  EXPECT_EQ(registryContents(reg.classesRoot()), expectedRegistration());
}

TEST(Registration, UnregisterRemovesTheKeysAndAnswersSFalseWhenAbsent) {
  TempRegistry reg;
  EXPECT_EQ(lib().unregisterServer(), S_FALSE);
  ASSERT_EQ(lib().registerServer(), S_OK);
  EXPECT_EQ(lib().unregisterServer(), S_OK);
  EXPECT_TRUE(registryContents(reg.classesRoot()).empty());
  // The empty map shows just that no values are left; these checks show that the keys themselves
  // are gone.
  EXPECT_FALSE(fs::exists(reg.classesRoot() / kClsidKey));
  EXPECT_FALSE(fs::exists(reg.classesRoot() / "Tarrow.Object.1"));
  EXPECT_EQ(lib().unregisterServer(), S_FALSE);
}

TEST(Registration, AKeyWithAForeignSubkeyIsKeptAndUnregisterAnswersSFalse) {
  TempRegistry reg;
  ASSERT_EQ(lib().registerServer(), S_OK);
  // An empty directory is enough to act as a subkey that the component did not write.
  fs::create_directories(reg.classesRoot() / kClsidKey / "TypeLib");
  // The result is S_FALSE although the component's other keys are removed, because the class key
  // has to stay as the parent of TypeLib.
  EXPECT_EQ(lib().unregisterServer(), S_FALSE);
  EXPECT_TRUE(fs::exists(reg.classesRoot() / kClsidKey / "TypeLib"));
  EXPECT_FALSE(fs::exists(reg.classesRoot() / kClsidKey / "InprocServer32"));
  EXPECT_FALSE(fs::exists(reg.classesRoot() / "Tarrow.Object.1"));
}

// Registers in a child process that cannot write to HKEY_CLASSES_ROOT (root
// is made an unprivileged user first); the child's exit status tells
// whether the result was SELFREG_E_CLASS.
TEST(Registration, AReadOnlyRegistryGivesSelfregEClassAndLeavesNothingBehind) {
  TempRegistry reg;
  // Must come before the permissions change, since nothing can be created in the root afterwards.
  fs::create_directories(reg.classesRoot() / "CLSID");
  ::chmod(reg.dir().c_str(), 0755);
  ::chmod((reg.classesRoot() / "CLSID").c_str(), 0777);  // the class key can be written...
  ::chmod(reg.classesRoot().c_str(), 0555);              // ...the ProgID key cannot
  // Giving up root cannot be undone, so it happens in a child and the test process keeps its
  // rights.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Root would ignore the permission bits. The group goes first, because after setuid the
    // process may no longer change it. _exit ends the child before it can reach the TempRegistry
    // destructor, which would delete the directory the parent still checks.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(lib().registerServer() == SELFREG_E_CLASS ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // 1 would mean another result from registerServer, and 2 that the child could not change its
  // user.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(registryContents(reg.classesRoot()).empty());
  // The class key could be written, so an empty CLSID directory shows that a failed registration
  // takes back its own keys.
  EXPECT_TRUE(fs::is_empty(reg.classesRoot() / "CLSID"));
}

TEST(Registration, AFileInTheWayOfAKeyGivesSelfregEClassAndRemovesWhatWasWritten) {
  TempRegistry reg;
  fs::create_directories(reg.classesRoot());
  // A plain file where the ProgID key needs a directory makes that key fail without any change of
  // permissions.
  std::ofstream(reg.classesRoot() / "Tarrow.Object.1") << "not a key";
  EXPECT_EQ(lib().registerServer(), SELFREG_E_CLASS);
  auto left = registryContents(reg.classesRoot());
  // The file is still there with its old text, so the clean-up removes just what the registration
  // wrote.
  EXPECT_EQ(left, (std::map<std::string, std::string>{{"Tarrow.Object.1", "not a key"}}));
  EXPECT_FALSE(fs::exists(reg.classesRoot() / kClsidKey));
}

TEST(ClassFactory, QueryInterfaceAndReferenceCount) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(lib().getClassObject(&CLSID_TarrowObject, &IID_IScriptInterpreter, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(lib().getClassObject(&CLSID_TarrowObject, &IID_IClassFactory, nullptr), E_POINTER);

  ASSERT_EQ(lib().getClassObject(&CLSID_TarrowObject, &IID_IUnknown, &out), S_OK);
  // Asked for as IUnknown but used as IClassFactory. This relies on both interfaces having the
  // same address, which the comparison with again confirms.
  auto* f = static_cast<IClassFactory*>(out);
  void* again = nullptr;
  ASSERT_EQ(f->QueryInterface(IID_IClassFactory, &again), S_OK);
  EXPECT_EQ(again, f);
  EXPECT_EQ(f->QueryInterface(IID_IScriptInterpreter, &again), E_NOINTERFACE);
  EXPECT_EQ(again, nullptr);
  // One reference came from getClassObject and one from the QueryInterface that succeeded; the
  // refused one added none, so AddRef makes 3.
  EXPECT_EQ(f->AddRef(), 3u);
  EXPECT_EQ(f->Release(), 2u);
  EXPECT_EQ(f->Release(), 1u);
  EXPECT_EQ(f->Release(), 0u);
}

TEST(ClassFactory, CreateInstanceCountsObjectsOnlyForTheInterfacesItOffers) {
  IClassFactory* f = lib().factory();
  ASSERT_NE(f, nullptr);
  // S_OK while f is held shows that a factory does not keep the library in use. It also needs the
  // earlier tests to have released their objects.
  EXPECT_EQ(lib().canUnloadNow(), S_OK);
  // A class id has the same type as an interface id, so it can serve here as an id that names no
  // interface.
  for (const IID* iid : {&IID_IClassFactory, &CLSID_TarrowObject}) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(f->CreateInstance(nullptr, *iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // A refused request must not leave the object count raised, or the library would look in use
    // for good.
    EXPECT_EQ(lib().canUnloadNow(), S_OK);
  }
  for (const IID* iid : {&IID_IUnknown, &IID_IScriptInterpreter}) {
    void* out = nullptr;
    ASSERT_EQ(f->CreateInstance(nullptr, *iid, &out), S_OK);
    EXPECT_EQ(lib().canUnloadNow(), S_FALSE);
    EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 0u);
    EXPECT_EQ(lib().canUnloadNow(), S_OK);
  }
  EXPECT_EQ(f->CreateInstance(nullptr, IID_IScriptInterpreter, nullptr), E_POINTER);
  f->Release();
}

TEST(ClassFactory, LockServerHoldsTheLibrary) {
  IClassFactory* f = lib().factory();
  EXPECT_EQ(f->LockServer(true), S_OK);
  f->Release();  // the factory's own life does not count
  EXPECT_EQ(lib().canUnloadNow(), S_FALSE);
  // Another factory undoes the lock, so the lock count belongs to the library and not to the
  // factory that set it. Without this the later canUnloadNow checks would fail.
  f = lib().factory();
  EXPECT_EQ(f->LockServer(false), S_OK);
  EXPECT_EQ(lib().canUnloadNow(), S_OK);
  f->Release();
}

// The script's standard output while f runs.
template <class F>
std::string captured(F&& f) {
  // Google Test allows one capture of standard output at a time, so calls of this helper must not
  // be nested.
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

std::string ppo(IScriptInterpreter* s, HRESULT expect = S_OK) {
  char buf[TARROW_PPO_SIZE];
  // With the buffer full of x, a GetPPO that wrote nothing could not pass for one that wrote an
  // empty string.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(s->GetPPO(buf), expect);
  return buf;
}

TEST(ScriptObject, QueryInterface) {
  IScriptInterpreter* s = lib().newScript();
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(s->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(s->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  ASSERT_EQ(s->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, s);
  // QueryInterface added a second reference to the same object, so it takes two releases to reach
  // 0.
  EXPECT_EQ(s->Release(), 1u);
  EXPECT_EQ(s->Release(), 0u);
  EXPECT_EQ(lib().canUnloadNow(), S_OK);
}

TEST(ScriptObject, GetPPOIsEmptyBeforeTheFirstCompileAndAfterAnEmptyScript) {
  IScriptInterpreter* s = lib().newScript();
  EXPECT_EQ(ppo(s), "");
  EXPECT_EQ(s->SetScript(""), S_OK);
  EXPECT_EQ(captured([&] { EXPECT_EQ(s->Run(), S_OK); }), "");
  EXPECT_EQ(ppo(s), "");
  s->Release();
}

TEST(ScriptObject, TwoAddLinesThenRunRunTheTwoLines) {
  IScriptInterpreter* s = lib().newScript();
  EXPECT_EQ(s->AddLine("? 'one'"), S_OK);
  EXPECT_EQ(s->AddLine("? 'two'"), S_OK);
  // The ? command puts its line feed before the text, so the output begins with one and does not
  // end with one.
  EXPECT_EQ(captured([&] { EXPECT_EQ(s->Run(), S_OK); }), "\none\ntwo");
  // Two lines, each ended by a line feed: no empty third statement.
  EXPECT_EQ(ppo(s), "QOut( \"one\" ) ;QOut( \"two\" ) ");
  s->Release();
}

TEST(ScriptObject, GetPPOKeepsThePreviousOutputUntilTheNextCompile) {
  IScriptInterpreter* s = lib().newScript();
  s->SetScript("x := 1");
  EXPECT_EQ(s->Compile(), S_OK);
  // A new script alone leaves the stored output as it was; the Run below compiles it and replaces
  // the output.
  s->SetScript("y := 2");
  EXPECT_EQ(ppo(s), "x := 1");
  captured([&] { s->Run(); });
  EXPECT_EQ(ppo(s), "y := 2");
  s->Release();
}

// The buffer is followed by guard bytes: an output of 2,047 characters fits,
// a longer one is cut there and reported with S_FALSE.
TEST(ScriptObject, GetPPOWritesAtMost2048Bytes) {
  struct Case {
    size_t length;  // of the preprocessed output
    HRESULT result;
  };
  // The lengths lie around the limit: 2047 characters and the terminator fill 2048 bytes exactly,
  // and 2048 characters are the first to be cut.
  for (Case c : {Case{2046, S_OK}, Case{2047, S_OK}, Case{2048, S_FALSE}, Case{100000, S_FALSE}}) {
    SCOPED_TRACE(c.length);
    IScriptInterpreter* s = lib().newScript();
    // The text around the letters takes 7 characters, 6 before and 1 after, so a length of 2046
    // needs 2039 letters.
    std::string script = "x := \"" + std::string(c.length - 7, 'a') + "\"";  // unchanged by preprocessing
    s->SetScript(script.c_str());
    s->Compile();
    std::vector<unsigned char> buf(TARROW_PPO_SIZE + 64, 0xAB);
    EXPECT_EQ(s->GetPPO(reinterpret_cast<char*>(buf.data())), c.result);
    // One byte is kept for the terminator: lengths of 2048 and 100000 both give 2047 characters.
    size_t written = std::min(c.length, size_t{TARROW_PPO_SIZE - 1});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data())), script.substr(0, written));
    // The terminator is at index written, so the check starts one further on. It covers the unused
    // end of the buffer as well as the 64 guard bytes: a short output must not be padded.
    for (size_t i = written + 1; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xAB) << "byte " << i;
    s->Release();
  }
}

TEST(ScriptObject, NullPointersGiveEPointer) {
  IScriptInterpreter* s = lib().newScript();
  EXPECT_EQ(s->SetScript(nullptr), E_POINTER);
  EXPECT_EQ(s->AddLine(nullptr), E_POINTER);
  EXPECT_EQ(s->GetPPO(nullptr), E_POINTER);
  EXPECT_EQ(ppo(s), "");
  s->Release();
}

TEST(ScriptObject, ScriptErrorsAndQuitStillAnswerSOk) {
  IScriptInterpreter* s = lib().newScript();
  std::string out = captured([&] {
    // QUIT ends the script but not the process around it, so 'after' is not printed and the same
    // object can run again.
    EXPECT_EQ(s->SetScript("? 'before'\nQUIT\n? 'after'"), S_OK);
    EXPECT_EQ(s->Run(), S_OK);
    // The first line does not parse and the second calls an unknown function, yet the third still
    // runs and Run answers S_OK.
    EXPECT_EQ(s->SetScript("x := 1 +* 2\n? undefinedFunction()\n? 'next'"), S_OK);
    EXPECT_EQ(s->Run(), S_OK);
  });
  EXPECT_EQ(out, "\nbefore\nnext");
  s->Release();
}

TEST(ScriptObject, TwoObjectsShareTheModuleState) {
  IScriptInterpreter* a = lib().newScript();
  IScriptInterpreter* b = lib().newScript();
  // The variable comes into being when a runs, so a has to run before b can print it.
  a->SetScript("PUBLIC cShared := 'set by A'");
  b->SetScript("? cShared");
  EXPECT_EQ(captured([&] {
              a->Run();
              b->Run();
            }),
            "\nset by A");
  // Each keeps its own script.
  EXPECT_EQ(ppo(b), "QOut( cShared ) ");
  a->Release();
  // The count follows the single objects: releasing a is not enough while b is alive.
  EXPECT_EQ(lib().canUnloadNow(), S_FALSE);
  b->Release();
  EXPECT_EQ(lib().canUnloadNow(), S_OK);
}

// Holds the text and title as strings of its own, so they can be checked after the handler has
// returned.
struct Recorded {
  intptr_t owner;
  std::string text, title;
  uint32_t style;
};

struct Recorder {
  std::vector<Recorded> messages;
  IScriptInterpreter* reenter = nullptr;  // called back from the handler
  HRESULT reentered = S_OK;
  // Static, so that it fits a plain function pointer; the Recorder comes back through context.
  static int handler(void* context, intptr_t owner, const char* text, const char* title, uint32_t style) {
    auto* r = static_cast<Recorder*>(context);
    r->messages.push_back({owner, text, title, style});
    // Runs while the outer Run is still at work. The result is stored and checked after that Run
    // has ended.
    if (r->reenter) r->reentered = r->reenter->Run();
    return 1;
  }
};

TEST(Messages, EngineMessagesReachTheHostHandler) {
  Recorder rec;
  TarrowSetMessageHandler(Recorder::handler, &rec);
  IScriptInterpreter* s = lib().newScript();
  // The first line is an unfinished expression, whose error becomes a message of the engine; the
  // second sends one from the script. This gives the two messages in that order.
  s->SetScript("x := (\nMessageBox(7, 'text', 'title', 64)");
  captured([&] { EXPECT_EQ(s->Run(), S_OK); });
  // The handler outlives the test but rec does not, so it is taken out here. It comes before the
  // ASSERT, which could otherwise return early and leave a dangling pointer behind.
  TarrowSetMessageHandler(nullptr, nullptr);
  ASSERT_EQ(rec.messages.size(), 2u);
  EXPECT_EQ(rec.messages[0].title, "VX for Windows");
  EXPECT_NE(rec.messages[0].text.find("Line:    1"), std::string::npos) << rec.messages[0].text;
  EXPECT_EQ(rec.messages[0].owner, 0);
  EXPECT_EQ(rec.messages[0].style, 0u);
  EXPECT_EQ(rec.messages[1].text, "text");
  EXPECT_EQ(rec.messages[1].title, "title");
  EXPECT_EQ(rec.messages[1].owner, 7);
  EXPECT_EQ(rec.messages[1].style, 64u);
  s->Release();
}

TEST(Messages, ACallFromInsideARunIsRefused) {
  Recorder rec;
  IScriptInterpreter* s = lib().newScript();
  rec.reenter = s;
  TarrowSetMessageHandler(Recorder::handler, &rec);
  s->SetScript("MessageBox(0, 'a', 'b', 0)\n? 'done'");
  // The refusal of the inner call does not disturb the outer one, which goes on to print 'done'.
  EXPECT_EQ(captured([&] { EXPECT_EQ(s->Run(), S_OK); }), "\ndone");
  TarrowSetMessageHandler(nullptr, nullptr);
  EXPECT_EQ(rec.reentered, E_UNEXPECTED);
  s->Release();
}

TEST(Messages, TheDefaultWritesOneLineToStderr) {
  IScriptInterpreter* s = lib().newScript();
  s->SetScript("MessageBox(0, 'hello', 'Title', 0)");
  // Relies on no handler being set, which the tests above restore with null. Standard error is
  // captured apart from standard output, so the two captures may overlap.
  testing::internal::CaptureStderr();
  captured([&] { s->Run(); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title: hello\n");
  s->Release();
}

}  // namespace
}  // namespace comtest
