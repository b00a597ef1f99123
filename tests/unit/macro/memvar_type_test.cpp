// Memory-variable functions, TYPE() and the call-stack functions.
#include "macro_support.hpp"

namespace {

using mt::shown;
using xrt::Value;

// Runs statements the way the interpreter does: each one compiled into a
// block and evaluated, all inside one procedure frame.
class Procedure {
 public:
  // Members are initialised in declaration order, not in the order written here: the guard needs
  // argsView_, which needs list_. Destruction runs backwards, so the frame is left before its
  // arguments go away.
  explicit Procedure(const char* name, std::initializer_list<Value> args = {})
      : list_(args), argsView_(list_.args()), guard_(xrt::intern(name), argsView_) {}
  // Yields the value of the last expression in stmt, or the string "BROKE" if compiling or
  // evaluating it breaks. Calls that ignore the result therefore hide a failed setup statement
  // until a later check.
  Value exec(const std::string& stmt) {
    mt::ErrorBlockScope scope(mt::breakingBlock());
    Value result;
    Value broke;
    auto run = [&] { result = xrt::evalBlock(xrt::macro::compile("{||" + stmt + "}")); };
    if (!xrt::protect(run, &broke)) return Value::string("BROKE");
    return result;
  }
  std::string show(const std::string& stmt) { return xrt::fmt::display(exec(stmt)); }
  // Evaluated directly in the procedure's frame, not as a statement block.
  std::string direct(const std::string& text) { return mt::shown(text); }

 private:
  xrt::ArgList list_;
  xrt::Args argsView_;
  // Has to stay the last member, so that it is built after the arguments and destroyed before
  // them.
  xrt::FrameGuard guard_;
};

TEST(Memvars, PublicAndPrivateByName) {
  {
    Procedure p("MVMAIN");
    p.exec("__QQPUB(\"mvQq\")");
    // A public made by __QQPUB starts as .F.; repeating the call below leaves the 3 stored in
    // between untouched.
    EXPECT_EQ(p.show("mvQq"), ".F.");
    p.exec("mvQq := 3");
    p.exec("__QQPUB(\"mvQq\")");
    EXPECT_EQ(p.show("mvQq"), "         3");
    p.exec("__MVPUBLIC(\"mvPub\")");
    p.exec("__MVPUBLIC({\"mvPubA\", \"mvPubB\"})");
    EXPECT_EQ(p.show("ValType(mvPub) + ValType(mvPubA) + ValType(mvPubB)"), "LLL");
    p.exec("__MVPRIVATE(\"mvPri\")");
    p.exec("__MVPRIVATE(\"mvPriA\", \"mvPriB\")");
    // Type gives U for a variable that exists but holds NIL, just as for a missing one. The scope
    // checks below are what tell the two apart.
    EXPECT_EQ(p.show("Type(\"mvPri\") + Type(\"mvPriB\")"), "UU");
    EXPECT_EQ(p.show("mvPriA"), "NIL");
    // Assigning to an unknown name creates a private. It belongs to the procedure and not to the
    // statement's block, so later statements still see it.
    p.exec("mvAuto := 7");
    EXPECT_EQ(p.show("__MVSCOPE(\"mvPub\")"), "         1");
    EXPECT_EQ(p.show("__MVSCOPE(\"mvPri\")"), "         4");
    EXPECT_EQ(p.show("__MVSCOPE(\"mvAuto\")"), "         4");
    EXPECT_EQ(p.show("__MVSCOPE(\"mvNeverCreated\")"), "        -2");
    {
      Procedure inner("MVINNER");
      // The same private reports 4 in the procedure that made it and 2 in one called from there.
      EXPECT_EQ(inner.show("__MVSCOPE(\"mvPri\")"), "         2");
      // Hides the public of that name while the inner frame lasts; once it ends, the outer
      // procedure reads .F. again.
      inner.exec("__MVPRIVATE(\"mvPub\")");
      EXPECT_EQ(inner.show("mvPub"), "NIL");
    }
    EXPECT_EQ(p.show("mvPub"), ".F.");
  }
  // the procedure's privates went with it; publics stay
  EXPECT_EQ(shown("Type(\"mvPri\") + Type(\"mvAuto\") + Type(\"mvPub\")"), "UUL");
}

TEST(Memvars, GetAndPutByName) {
  Procedure p("MVGETPUT");
  p.exec("mgInit := 5, mgArr := {1, 2, 3}");
  EXPECT_EQ(p.show("__MVGET(\"mgInit\")"), "         5");
  EXPECT_EQ(p.show("__MVGET(\"MGINIT\") + 1"), "         6");
  EXPECT_EQ(p.show("__MVPUT(\"mgInit\", 6)"), "         6");
  EXPECT_EQ(p.show("mgInit"), "         6");
  // Putting to an unknown name creates it, and the next check shows it as a private of this
  // procedure.
  EXPECT_EQ(p.show("__MVPUT(\"mgMade\", {1, 2}), Type(\"mgMade\")"), "A");
  EXPECT_EQ(p.show("__MVSCOPE(\"mgMade\")"), "         4");
  // The element is assigned through the returned value and read back through the variable, so
  // __MVGET must hand out the same array, not a copy.
  p.exec("__MVGET(\"mgArr\")[3] := \"three\"");
  EXPECT_EQ(p.show("mgArr[3]"), "three");
  EXPECT_EQ(p.show("__MVGET(\"mgNoSuch\")"), "BROKE");
  EXPECT_EQ(p.show("__MVGET(1)"), "BROKE");
}

TEST(Memvars, ReleaseAndClear) {
  Procedure p("MVREL");
  p.exec("__MVPRIVATE(\"rlAlpha\", \"rlBeta\", \"rlGamma\", \"xKeep\")");
  p.exec("rlAlpha := 1, rlBeta := 2, rlGamma := 3, xKeep := 4");
  p.exec("__MVXRELEASE(\"rlAlpha\")");
  EXPECT_EQ(p.show("Type(\"rlAlpha\") + Type(\"rlBeta\")"), "UN");
  // Takes several names in one comma-separated string.
  p.exec("__MXRELEASE(\"rlBeta, rlGamma\")");
  EXPECT_EQ(p.show("Type(\"rlBeta\") + Type(\"rlGamma\") + Type(\"xKeep\")"), "UUN");
  p.exec("rlAlpha := 1, rlBeta := 2");
  // With .F. the variables that do not match the pattern are released, so xKeep goes and rlAlpha
  // stays.
  p.exec("__MVRELEASE(\"rl*\", .F.)");  // RELEASE ALL EXCEPT rl*
  EXPECT_EQ(p.show("Type(\"rlAlpha\") + Type(\"xKeep\")"), "NU");
  p.exec("xKeep := 4");
  // With .T. the matching ones are released. The ? takes one character, so R?ALP* fits RLALPHA but
  // neither RLBETA nor XKEEP.
  p.exec("__MRELEASE(\"R?ALP*\", .T.)");  // RELEASE ALL LIKE R?ALP*
  EXPECT_EQ(p.show("Type(\"rlAlpha\") + Type(\"rlBeta\") + Type(\"xKeep\")"), "UNN");
  {
    Procedure inner("MVRELINNER");
    inner.exec("__MVRELEASE(\"*\", .T.)");  // only the inner procedure's privates
  }
  EXPECT_EQ(p.show("Type(\"rlBeta\")"), "N");
}

TEST(Memvars, ClearMemoryRemovesEverything) {
  mt::setVar("CLR_PUB", Value::integer(1));
  xrt::memvar::declarePublic(xrt::intern("CLR_PUBLIC"), Value::integer(2));
  mt::run("__MVCLEAR()");
  EXPECT_EQ(shown("Type(\"clr_Pub\") + Type(\"clr_Public\")"), "UU");
  // Type would also answer U for a variable merely set to NIL, so the scope lookup is needed to
  // prove that the name is gone.
  EXPECT_EQ(xrt::memvar::scope(xrt::intern("CLR_PUBLIC")), xrt::memvar::NotFound);
}

TEST(Type, LettersOfNamesLiteralsAndExpressions) {
  Procedure p("TYMAIN");
  p.exec("nVal := 42, cPre := \"x\", lFlag := .T., dDay := SToD(\"20240101\"), aArr := {1, 2}");
  p.exec("bBlk := {|| 1}, oErr := ErrorNew(), xNil := NIL, cName := \"cPre\"");
  struct C { const char* text; const char* type; };
  // In these rows U stands for NIL or an unknown name or function, UE for a text that fails to
  // compile or run, and UI for texts that involve QOut or Eval, even inside an uncalled block.
  const C cases[] = {
      {"nVal", "N"}, {"cPre", "C"}, {"lFlag", "L"}, {"dDay", "D"}, {"aArr", "A"}, {"bBlk", "B"},
      {"oErr", "O"}, {"xNil", "U"}, {"undefinedVar", "U"}, {"NIL", "U"},
      {"1", "N"}, {"'x'", "C"}, {".T.", "L"}, {"{1}", "A"}, {"{|| 1}", "B"}, {"SToD('')", "D"},
      {"nVal * 2", "N"}, {"nVal > 1", "L"}, {"aArr[1]", "N"}, {"IIF(.T., 1, 'a')", "N"}, {"&cName", "C"},
      {"Len('a')", "N"}, {"SubStr('abc', 1)", "C"}, {"Upper('a')", "C"}, {"Str(1)", "C"}, {"Val('1')", "N"},
      {"1 +", "UE"}, {"nVal + 'a'", "UE"}, {"aArr[5]", "UE"}, {"Upper(1)", "UE"}, {"", "UE"},
      {"QOut()", "UI"}, {"NoSuchFunction()", "U"}, {"undefinedVar + 1", "U"}, {"M->nVal", "N"},
      {"MEMVAR->aArr[2]", "N"}, {"{|| QOut()}", "UI"}, {"Upper(QOut())", "UI"},
      {"&('QOut()')", "UI"}, {"Eval(bBlk)", "UI"}, {"((((1))))", "N"}, {"1, 'a'", "C"}};
  // Each text is placed between double quotes, so strings within the rows have to use single
  // quotes.
  for (const C& c : cases) EXPECT_EQ(p.show(std::string("Type(\"") + c.text + "\")"), c.type) << c.text;
  // Type really evaluates its text: the assignments here and below take effect and even create
  // tyMade.
  EXPECT_EQ(p.show("Type(\"nVal := 5\")"), "N");
  EXPECT_EQ(p.show("nVal"), "         5");
  p.exec("Type(\"tyMade := 1\")");
  EXPECT_EQ(p.show("tyMade"), "         1");
}

TEST(Type, ErrorsInsideStayInside) {
  int calls = 0;
  mt::ErrorBlockScope scope(xrt::nativeBlock([&calls](xrt::Args&) -> Value {
    ++calls;
    throw xrt::Break{Value()};
  }));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(xrt::macro::typeOf("undefinedVar + 1"), "U");
    EXPECT_EQ(xrt::macro::typeOf("1 + 'a'"), "UE");
    EXPECT_EQ(xrt::macro::typeOf("{1}[3]"), "UE");
  }
  // The block counts its calls, so zero shows that typeOf handles failures without consulting the
  // installed error block. The depth check shows that no frame was left behind.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(xrt::CallStack::instance().depth(), 0u);
}

// A text that asks for its own type twice would, answered level by level,
// branch at every level down to the nesting limit and never finish.
TEST(Type, RunawaySelfReferenceFailsOnce) {
  Procedure p("TYSELF");
  // Taken after p has pushed its own frame, so the final comparison expects that frame and nothing
  // more.
  const size_t depth = xrt::CallStack::instance().depth();
  p.exec("cTwice := \"Type(cTwice) + Type(cTwice)\", cThrice := \"Type(cThrice)+Type(cThrice)+Type(cThrice)\"");
  EXPECT_EQ(p.show("Type(cTwice)"), "UE");
  EXPECT_EQ(p.show("Type(cThrice)"), "UE");
  // The macro runs the text itself, so each of its two Type calls answers UE and the strings are
  // joined.
  EXPECT_EQ(p.show("&cTwice"), "UEUE");
  EXPECT_EQ(p.show("Type(\"Type('1')\")"), "C");
  EXPECT_EQ(xrt::CallStack::instance().depth(), depth);
}

TEST(CallStack, ParametersAndProcedureNames) {
  // The trailing NIL still counts as a passed argument, hence the 3 from PCount.
  Procedure p("MYPROC", {Value::integer(1), Value::string("b"), Value()});
  EXPECT_EQ(p.direct("PCount()"), "         3");
  EXPECT_EQ(p.direct("Len(HB_AParams())"), "         3");
  EXPECT_EQ(p.direct("HB_AParams()[2]"), "b");
  // inside a block they describe the block's own arguments
  EXPECT_EQ(p.direct("Eval({|a| PCount()}, 1, 2)"), "         2");
  EXPECT_EQ(p.direct("ProcName()"), "MYPROC");
  // show wraps the text in a block with a frame of its own, so level 0 is (b)MYPROC and the
  // procedure moves to level 1. direct adds no such frame.
  EXPECT_EQ(p.show("ProcName()"), "(b)MYPROC");
  EXPECT_EQ(p.show("ProcName(1)"), "MYPROC");
  EXPECT_EQ(p.show("ProcName(9)"), "");
  // Level 0 is the inner block and level 1 is Eval, which called it.
  EXPECT_EQ(p.show("Eval({|| ProcName(0) + ProcName(1)})"), "(b)MYPROCEVAL");
  EXPECT_EQ(p.show("ProcLine()"), "         0");
  EXPECT_EQ(p.show("ValType(1) + ValType(\"a\") + ValType({}) + ValType(NIL) + ValType(@Eval())"), "NCAUS");
  EXPECT_EQ(p.show("Empty(0) .AND. Empty(\"  \") .AND. !Empty(\"x\")"), ".T.");
  EXPECT_EQ(p.show("Eval(@IIf(), .F., 1, 2)"), "         2");
  // A condition that is not logical breaks, and below, calling IIF through a macro-built name
  // breaks too, although the reference @IIf() works.
  EXPECT_EQ(p.show("Eval(@IIf(), 1, 2, 3)"), "BROKE");
  EXPECT_EQ(p.show("&(\"IIF\")(.F., 1, 2)"), "BROKE");
}

}  // namespace
