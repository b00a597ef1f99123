// Program arguments, environment, exit codes, RUN, TYPE and DIR, and the
// introspection functions.
#include <cstdlib>

#include "sys_test_support.hpp"
#include "xrt/vminfo.hpp"
#include "xrt/process.hpp"

using namespace systest;

namespace {

// Calls the runtime's process, environment, command and introspection functions by name and checks
// what they return, print or raise. Much of the state behind them belongs to the whole process:
// arguments, exit code, trace settings, error block and hooks. A test that changes one of these
// resets it afterwards, so that later tests do not see the change. Printed output is captured from
// standard output, and the command tests run in a scratch directory so that relative names resolve
// there.
TEST(Process, Arguments) {
  xrt::setProgramArgs({"prog", "first", "//INFO", "//F:20", "last"});
  // The program name is not counted, but the // arguments are.
  EXPECT_EQ(fn("HB_ARGC").toInt(), 4);
  struct Case {
    int64_t n;
    const char* want;
  } argv[] = {{0, "prog"}, {1, "first"}, {4, "last"}, {5, ""}, {-1, ""}};
  for (const Case& c : argv) EXPECT_EQ(fn("HB_ARGV", {N(c.n)}).str(), c.want) << c.n;
  EXPECT_TRUE(fn("HB_ARGCHECK", {S("info")}).asLogical());
  EXPECT_FALSE(fn("HB_ARGCHECK", {S("first")}).asLogical()) << "only //internal arguments";
  // The result is the text after the colon of //F:20; the name matches in either case.
  EXPECT_EQ(fn("HB_ARGSTRING", {S("f")}).str(), "20");
  EXPECT_EQ(fn("HB_ARGSTRING", {S("INFO")}).str(), "");
  EXPECT_EQ(fn("HB_ARGSTRING", {S("none")}).str(), "");
  xrt::setProgramArgs({});
  EXPECT_EQ(fn("HB_ARGC").toInt(), 0);
}

TEST(Process, ErrorLevelAndQuit) {
  // A call with an argument returns the previous level and sets the new one, so this expects 0 to
  // be in force beforehand.
  EXPECT_EQ(fn("ERRORLEVEL", {N(3)}).toInt(), 0);
  EXPECT_EQ(fn("ERRORLEVEL").toInt(), 3);
  EXPECT_EQ(xrt::programErrorLevel(), 3);
  try {
    // __QUIT leaves by throwing, so the next line is reached only if it returned.
    fn("__QUIT");
    ADD_FAILURE() << "__QUIT returned";
  } catch (const xrt::Quit& q) {
    EXPECT_EQ(q.errorLevel, 3);
  }
  fn("ERRORLEVEL", {N(0)});
  EXPECT_EQ(fn("DOSERROR", {N(5)}).toInt(), 0);
  EXPECT_EQ(fn("DOSERROR").toInt(), 5);
  fn("DOSERROR", {N(0)});
}

TEST(Environment, Values) {
  ::setenv("VX_RTL_SYS_TEST", "value", 1);
  ::unsetenv("VX_RTL_SYS_MISSING");
  EXPECT_EQ(fn("GETENV", {S("VX_RTL_SYS_TEST")}).str(), "value");
  EXPECT_EQ(fn("GETE", {S("VX_RTL_SYS_TEST")}).str(), "value");
  EXPECT_EQ(fn("GETENV", {S("VX_RTL_SYS_MISSING")}).str(), "");
  EXPECT_EQ(fn("GETENV", {S("VX_RTL_SYS_MISSING"), S("dflt")}).str(), "dflt");
  EXPECT_EQ(fn("GETENV", {N(1)}).str(), "");
  EXPECT_EQ(fn("OS").str().rfind("Linux ", 0), 0u);
  EXPECT_NE(fn("HB_COMPILER").str().find("64-bit"), std::string::npos);
  EXPECT_FALSE(fn("NETNAME").str().empty());
  EXPECT_EQ(fn("HB_OSNEWLINE").str(), "\n");
  // The amount depends on the machine, so only its sign is checked.
  EXPECT_GT(fn("MEMORY", {N(0)}).toInt(), 0);
  EXPECT_EQ(fn("MEMORY", {N(99)}).toInt(), 0);
}

TEST(Environment, LanguageAndCodePages) {
  EXPECT_EQ(fn("HB_LANGSELECT").str(), "EN");
  EXPECT_EQ(fn("HB_LANGSELECT", {S("XX")}).str(), "EN");
  EXPECT_EQ(fn("HB_LANGSELECT").str(), "EN") << "unknown languages change nothing";
  EXPECT_EQ(fn("HB_LANGNAME").str(), "Harbour Language: EN English (English)");
  // The last two bytes lie outside ASCII, so a conversion between code pages would show.
  std::string bytes = "a\x80\xFF";
  for (const char* f : {"HB_ANSITOOEM", "HB_OEMTOANSI", "CONVTOOEMCP", "CONVTOANSICP"}) {
    EXPECT_EQ(fn(f, {S(bytes)}).str(), bytes) << f;
    EXPECT_EQ(fn(f, {N(1)}).str(), "") << f;
  }
  EXPECT_EQ(fn("HB_TRACESTATE", {N(1)}).toInt(), 0);
  // Each setter returns the old value, so the second call both checks the first and restores the
  // starting state.
  EXPECT_EQ(fn("HB_TRACESTATE", {N(0)}).toInt(), 1);
  EXPECT_EQ(fn("HB_TRACELEVEL", {N(5)}).toInt(), 3);
  EXPECT_EQ(fn("HB_TRACELEVEL", {N(3)}).toInt(), 5);
  EXPECT_TRUE(fn("CLIPPER520").isNil());
  EXPECT_TRUE(fn("CLIPPER530").isNil());
}

class Commands : public ScratchDir {};

TEST_F(Commands, RunExecutesTheCommand) {
  fn("__RUN", {S("echo ran > out.txt")});
  EXPECT_EQ(readFile("out.txt"), "ran\n");
  // A number and a blank command only have to return without an exception.
  fn("__RUN", {N(5)});
  fn("__RUN", {S("   ")});
}

TEST_F(Commands, TypeWritesTheFileAfterALineEnd) {
  writeFile("t.txt", "one\r\ntwo");
  testing::internal::CaptureStdout();
  fn("__TYPEFILE", {S("t.txt")});
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown, "\none\r\ntwo");

  std::vector<Value> seen;
  Value old = xrt::setErrorBlock(xrt::nativeBlock([&](xrt::Args& a) {
    seen.push_back(a[0]);
    return L(false);
  }));
  fn("__TYPEFILE", {S("missing.txt")});
  xrt::setErrorBlock(old);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(xrt::call("__OBJSENDMSG", {seen[0], S("SUBCODE")}).toInt(), 2011);
  EXPECT_EQ(xrt::call("__OBJSENDMSG", {seen[0], S("GENCODE")}).toInt(), xrt::EG_OPEN);
}

TEST_F(Commands, DirListsFilesAndTables) {
  writeFile("notes.txt", "12345");
  // A table header: version, last update 2024-03-05, 7 records.
  std::string dbf("\x03\x7C\x03\x05\x07\x00\x00\x00", 8);
  // Padded to 32 bytes, the value expected in the Size column. The year byte 0x7C is 124, counted
  // from 1900.
  dbf += std::string(24, '\0');
  writeFile("cust.dbf", dbf);
  testing::internal::CaptureStdout();
  fn("__DIR", {S("*.txt")});
  // Without a mask the listing covers tables, with the record count and date taken from the
  // header.
  fn("__DIR");
  std::string shown = testing::internal::GetCapturedStdout();
  // The file was written just now, so its date is asked from DIRECTORY instead of being fixed.
  std::string files = "\nnotes    txt        5  " + xrt::fmt::dateToText(fn("DIRECTORY", {S("notes.txt")}).items()[0].items()[2].asDate()) + "\n";
  std::string tables = "\nDatabase Files    # Records    Last Update     Size\ncust.dbf                  7    " +
                       xrt::fmt::dateToText(xrt::fmt::dayFromYmd(2024, 3, 5)) + "          32\n";
  EXPECT_EQ(shown, files + tables);
}

// Calls __VMPARLLIST and friends from a function of its own, as a script
// procedure would.
xrt::Value probeCaller(xrt::Args& args) {
  // The order of the pushes matters: the test reads the results by index, from 0 for the parameter
  // list to 5 for the file name.
  std::vector<Value> out;
  out.push_back(fn("__VMPARLLIST"));
  out.push_back(fn("__PVALUE", {N(2)}));
  out.push_back(fn("__PVALUE", {N(9)}));
  out.push_back(fn("__VMSTKLCOUNT"));
  out.push_back(fn("__VMVARLGET", {N(0), N(1)}));
  out.push_back(fn("PROCFILE", {N(0)}));
  return Value::array(std::move(out));
}

TEST(Introspection, SymbolTable) {
  int64_t idx = fn("__DYNSGETINDEX", {S("fopen")}).toInt();
  ASSERT_GT(idx, 0);
  EXPECT_EQ(fn("__DYNSGETNAME", {N(idx)}).str(), "FOPEN");
  EXPECT_EQ(fn("__DYNSGETINDEX", {S("NO_SUCH_SYMBOL_EVER_X")}).toInt(), 0);
  EXPECT_EQ(fn("__DYNSGETNAME", {N(0)}).str(), "");
  EXPECT_EQ(fn("__DYNSCOUNT").toInt(), static_cast<int64_t>(xrt::symbolCount()));
}

TEST(Introspection, FramesParametersAndHooks) {
  xrt::registerFunction("SYSTEST_PROBE", probeCaller);
  Value r = fn("SYSTEST_PROBE", {S("a"), N(2)});
  const auto& v = r.items();
  ASSERT_EQ(v[0].items().size(), 2u);
  EXPECT_EQ(v[0].items()[0].str(), "a");
  EXPECT_EQ(v[1].toInt(), 2);
  EXPECT_TRUE(v[2].isNil());
  // With no hook set, the locals are the two arguments.
  EXPECT_EQ(v[3].toInt(), 2);
  EXPECT_EQ(v[4].str(), "a");
  EXPECT_EQ(v[5].str(), "");

  auto& hooks = xrt::introspectHooks();
  // Returning the procedure name at the given level shows which frame the level refers to: the
  // checks expect SYSTEST_PROBE when the probe asks for level 0.
  hooks.locals = [](size_t level) {
    return Value::array({S(xrt::CallStack::instance().procName(level)), N(42)});
  };
  hooks.statics = [] { return Value::array({S("static1")}); };
  hooks.procFile = [](size_t level) { return xrt::CallStack::instance().procName(level) + ".prg"; };
  r = fn("SYSTEST_PROBE", {S("a"), N(2)});
  EXPECT_EQ(r.items()[3].toInt(), 2);
  EXPECT_EQ(r.items()[4].str(), "SYSTEST_PROBE");
  EXPECT_EQ(r.items()[5].str(), "SYSTEST_PROBE.prg");
  EXPECT_EQ(fn("__VMVARSGET", {N(1)}).str(), "static1");
  EXPECT_TRUE(fn("__VMVARSGET", {N(2)}).isNil());
  EXPECT_EQ(fn("__VMVARSLIST").items().size(), 1u);
  // A default-constructed set clears the hooks, which would otherwise stay active for later tests.
  hooks = xrt::IntrospectHooks();
  EXPECT_EQ(fn("__VMVARSLIST").items().size(), 0u);
}

}  // namespace
