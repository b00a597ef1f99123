// Code blocks, parameters and captures, the macro operator in its forms,
// aliases, messages and references.
#include "macro_support.hpp"

namespace {

using mt::shown;
using xrt::Value;

struct Case {
  const char* expr;
  const char* text;  // display with leading blanks removed
};

// Numbers display right-aligned, so "3" arrives with blanks in front; removing them keeps the
// tables readable. Leading blanks of strings go too, and an all-blank text is returned unchanged.
std::string trimmedShown(const char* e) {
  std::string s = shown(e);
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? s : s.substr(i);
}

// Rows run in the order written and share the memory variables, so a later row may rely on what an
// earlier one assigned.
void check(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(trimmedShown(c.expr), c.text) << c.expr;
}

TEST(Blocks, ParametersAndValues) {
  // Parameters without an argument have type U, hence "NUU" for one argument out of three, and
  // surplus arguments are ignored. A body with commas yields its last expression: p becomes 10,
  // then p + 1 gives 11.
  check({{"Eval({|a, b| a + b}, 1, 2)", "3"}, {"Eval({|a, b| a + b}, \"a\", \"b\")", "ab"},
         {"Eval({|| \"none\"}, 1, 2, 3)", "none"},
         {"Eval({|t1, t2, t3| ValType(t1) + ValType(t2) + ValType(t3)}, 1)", "NUU"},
         {"Eval({|t1, t2, t3| ValType(t1) + ValType(t2) + ValType(t3)}, 1, \"x\", .T., 4)", "NCL"},
         {"Eval({|p| p := p * 2, p + 1}, 5)", "11"},
         {"Eval({|q| Eval({|r| r * 2}, q) + 1}, 10)", "21"},
         {"Eval(Eval({|| {|| 7}}))", "7"}, {"ValType({|| 1})", "B"}, {"Eval({||})", "NIL"},
         {"Eval({|x| x}, @bp_outer)", "ERR BASE/1003"}});
}

TEST(Blocks, NestedBlocksCaptureParameters) {
  // In the last row the two inner blocks hold 1 and 2, so 1 + 2 * 10 gives 21; a shared cell would
  // give 22.
  check({{"Eval(Eval({|x| {|| x}}, 5))", "5"},
         {"Eval(Eval({|x| {|y| x + y}}, 5), 2)", "7"},
         {"Eval(Eval(Eval({|x| {|y| {|z| x + y + z}}}, 1), 2), 3)", "6"},
         // the inner block changes the captured parameter the outer one sees
         {"Eval({|x, b| b := {|| x := x * 10}, Eval(b), x}, 4)", "40"},
         // each activation gets its own cell
         {"Eval({|mk| mk := {|v| {|| v}}, Eval(Eval(mk, 1)) + Eval(Eval(mk, 2)) * 10}, NIL)", "21"}});
}

TEST(Blocks, ParameterIsACopyAndMemvarsAreSeenLive) {
  mt::setVar("BL_OTHER", Value::integer(5));
  check({{"Eval({|w| w := w + 1, w}, bl_Other)", "6"}, {"bl_Other", "5"}});
  // bl_Live is set only after the block is built, so the name has to be looked up at each
  // evaluation.
  Value b = mt::run("{|| bl_Live}").value;
  mt::setVar("BL_LIVE", Value::integer(43));
  EXPECT_EQ(xrt::evalBlock(b).toInt(), 43);
  mt::setVar("BL_LIVE", Value::integer(44));
  EXPECT_EQ(xrt::evalBlock(b).toInt(), 44);
}

TEST(Blocks, ByReferenceArguments) {
  mt::setVar("BR_X", Value::integer(1));
  // r := r + 1 writes 2 through to br_X; r++ then answers 2 and leaves 3. The next rows hand a
  // block's own parameter on by reference, and the change reaches the outer block.
  check({{"Eval({|r| r := r + 1}, @br_X)", "2"}, {"br_X", "2"},
         {"Eval({|r| r++}, @br_X)", "2"}, {"br_X", "3"},
         {"Eval({|p, b| b := {|q| q := 9}, Eval(b, @p), p}, 1)", "9"},
         {"Eval({|p| Eval({|| Eval({|q| q := 8}, @p)}), p}, 1)", "8"},
         {"ValType(@Eval())", "S"}, {"ValType(@Eval()) + \"!\"", "S!"}});
}

// A reference exists only as a whole argument: anywhere else it could end
// up inside the variable it names (a cycle that reading would never leave).
TEST(Blocks, ReferencesOnlyAsWholeArguments) {
  mt::setVar("RA_X", Value::integer(1));
  // Even parentheses around @ra_X make it invalid. The accepted M->ra_X row raises the variable
  // from 1 to 2, so passing it twice gives 2 + 2 = 4.
  check({{"ra_X := @ra_X", "ERR BASE/1449"}, {"{@ra_X}", "ERR BASE/1449"},
         {"Eval({|r| r}, @ra_X + 1)", "ERR BASE/1449"}, {"Eval({|r| r}, (@ra_X))", "ERR BASE/1449"},
         {"Eval({|r| r := @r}, @ra_X)", "ERR BASE/1449"}, {"@ra_X", "ERR BASE/1449"},
         {"Eval({|r| r := r + 1}, @M->ra_X)", "2"}, {"Eval({|r, s| r + s}, @ra_X, @ra_X)", "4"},
         {"ra_X", "2"}});
}

TEST(Blocks, CompileReturnsABlock) {
  Value b = xrt::macro::compile("{|z| z * 3}");
  ASSERT_TRUE(b.isBlock());
  EXPECT_EQ(xrt::evalBlock(b, {Value::integer(4)}).toInt(), 12);
  // Text without block braces compiles to a block as well: it sets cb_Total to 2 and yields 2 * 5.
  Value s = xrt::macro::compile("cb_Total := 2, cb_Total * 5");
  ASSERT_TRUE(s.isBlock());
  EXPECT_EQ(xrt::evalBlock(s).toInt(), 10);
  Value stmt = xrt::macro::compile("{|| cb_Count := 1}");
  ASSERT_TRUE(stmt.isBlock());
  // The assignment takes effect here, when the block is evaluated.
  xrt::evalBlock(stmt);
  EXPECT_EQ(mt::getVar("CB_COUNT").toInt(), 1);
}

TEST(Blocks, IncrementsAndAssignments) {
  mt::setVar("IA_STEP", Value::integer(1));
  mt::setVar("IA_ARR", mt::run("{1, {2, 3}}").value);
  // The rows form one chain: ia_Step goes 1, 2, 3, then back to 1 by two decrements, and later 7,
  // 9, 7, 14 and 3.50. Division, remainder and power show decimals even for whole results, as in 8
  // % 5 giving 3.00.
  check({{"Eval({|| ia_Step++})", "1"}, {"ia_Step", "2"}, {"Eval({|| ++ia_Step})", "3"},
         {"ia_Step--", "3"}, {"--ia_Step", "1"}, {"(ia_Step := 3) + 1", "4"},
         {"ia_Step := ia_Other := 7", "7"}, {"ia_Other", "7"},
         {"ia_Step += 2", "9"}, {"ia_Step -= 2", "7"}, {"ia_Step *= 2", "14"}, {"ia_Step /= 4", "3.50"},
         {"ia_Step := 8", "8"}, {"ia_Step %= 5", "3.00"}, {"ia_Step := 2", "2"}, {"ia_Step ^= 2", "4.00"},
         {"ia_Step **= 2", "16.00"},
         {"ia_Arr[2][1] := 20", "20"}, {"ia_Arr[2, 1]", "20"}, {"ia_Arr[2][2] += 1", "4"},
         {"ia_Arr[1]++", "1"}, {"ia_Arr[1]", "2"}, {"Len(ia_Arr[2])", "2"},
         {"Eval({|| ia_Step := 1, ia_Step := ia_Step * 10, ia_Step})", "10"}});
}

TEST(Blocks, IifAndShortCircuitEvaluateOnlyWhatTheyNeed) {
  mt::setVar("SC_HITS", Value::integer(0));
  // Evaluating this block leaves a trace in sc_Hits, which shows whether an operand was skipped.
  mt::setVar("SC_SIDE", mt::run("{|| sc_Hits := sc_Hits + 1, .T.}").value);
  // The count stays 0 through the four rows whose result is settled without the block, then
  // reaches 2 after the two that need it. A numeric condition is an error, not a truth value.
  check({{"IIf(.T., \"yes\", \"no\")", "yes"}, {"IIf(.F., \"yes\", \"no\")", "no"}, {"IF(.T., 1, 2)", "1"},
         {"IIf(.T., 1, Eval(sc_Side))", "1"}, {"IIf(.F., Eval(sc_Side), 2)", "2"}, {"sc_Hits", "0"},
         {".T. .OR. Eval(sc_Side)", ".T."}, {".F. .AND. Eval(sc_Side)", ".F."}, {"sc_Hits", "0"},
         {".F. .OR. Eval(sc_Side)", ".T."}, {".T. .AND. Eval(sc_Side)", ".T."}, {"sc_Hits", "2"},
         {"Eval(&(\"{|| IIf(.F., 1, 2)}\"))", "2"}, {"IIf(1, 2, 3)", "ERR BASE/1066"}});
}

TEST(Macros, VariablesTextsAndNames) {
  mt::setVar("NVAL", Value::integer(43));
  mt::setVar("CNAME", Value::string("nVal"));
  mt::setVar("CEXPR", Value::string("nVal * 2"));
  mt::setVar("CPRE", Value::string("Hello"));
  mt::setVar("CSUF", Value::string("Val"));
  mt::setVar("CTARGET", Value::string("mcSet"));
  // A dot ends the macro name and is swallowed: "&cPre.World" gives HelloWorld, and n&cSuf. builds
  // the name nVal. Inside strings, an unknown name or a variable that holds no string leaves the
  // text as written. Assigning through &cTarget sets mcSet, which goes 99, 100, 101.
  check({{"&cName", "43"}, {"&cExpr", "86"}, {"&cName + 1", "44"},
         {"&(\"1 + 2\")", "3"}, {"&(\"cPre\") + \"!\"", "Hello!"}, {"&(\"Upper(cPre)\")", "HELLO"},
         {"Eval(&(\"{|z| z * 3}\"), 4)", "12"}, {"ValType(&(\"{|| 5}\"))", "B"},
         {"&cTarget := 99", "99"}, {"mcSet", "99"}, {"&cTarget += 1", "100"}, {"&cTarget++", "100"},
         {"mcSet", "101"},
         {"n&cSuf", "43"}, {"n&cSuf. + 1", "44"}, {"&cName.", "43"},
         {"\"&cPre World\"", "Hello World"}, {"\"&cPre. World\"", "Hello World"},
         {"\"&cPre.World\"", "HelloWorld"}, {"\"x&cPre.y\"", "xHelloy"}, {"\"[&cSuf]\"", "[Val]"},
         {"\"& alone\"", "& alone"}, {"\"a&\"", "a&"}, {"\"&&\"", "&&"}, {"\"50&\"", "50&"},
         {"\"&noSuchMacroVar.x\"", "&noSuchMacroVar.x"}, {"\"&nVal\"", "&nVal"},
         {"['&cPre']", "'Hello'"}, {"&(\"[x]\")", "x"}});
}

TEST(Macros, ListsSpreadIntoArgumentsAndArrays) {
  mt::setVar("ML_LIST", Value::string("1, 2, 3"));
  // Within an array the text adds three elements, so {0, &ml_List, 4} has five; standing alone it
  // yields only the last value, 3.
  check({{"Len({&ml_List})", "3"}, {"Len({0, &ml_List, 4})", "5"}, {"{&ml_List}[3]", "3"},
         {"&ml_List", "3"}, {"Len({&(\"'a', 'b'\")})", "2"}, {"Len({&(\"1 +\")})", "ERR BASE/1449"}});
}

TEST(Macros, FunctionNamesAndSymbols) {
  mt::setVar("CFUNC", Value::string("Upper"));
  check({{"&cFunc(\"abc\")", "ABC"}, {"Eval({|f| &f(\"q\")}, NIL)", "ERR BASE/1003"},
         {"ValType(@Upper())", "S"}});
}

TEST(Macros, ErrorsOfTheMacroOperator) {
  mt::setVar("MNUM", Value::integer(1));
  mt::setVar("MSELF", Value::string("&mSelf"));
  mt::setVar("MBAD", Value::string("1 +"));
  // A number cannot be expanded, and empty or unfinished text is a syntax error. Text that names
  // its own variable would expand forever, so it is stopped with 1301, while a macro within a
  // macro that does end works.
  check({{"&mNum", "ERR BASE/1065"}, {"&mBad", "ERR BASE/1449"}, {"&(\"\")", "ERR BASE/1449"},
         {"&mSelf", "ERR BASE/1301"}, {"&(\"&('1')\")", "1"}});
}

TEST(Aliases, MemvarPrefixes) {
  mt::setVar("AL_PUB", Value::integer(60));
  check({{"M->al_Pub", "60"}, {"MEMVAR->al_Pub * 2", "120"}, {"M->al_Pub := 8", "8"}, {"al_Pub", "8"},
         {"memvar->al_New := \"x\"", "x"}, {"al_New", "x"}, {"M->al_Pub += 1", "9"}});
  // An unknown alias and an unknown field fail with different codes.
  check({{"NoArea->fld", "ERR BASE/1002"}, {"FIELD->noField", "ERR BASE/1003"}});
}

struct FieldTable {
  // False means the name is no field here, which lets the lookup go on to memory variables.
  static bool get(xrt::Symbol* name, Value& out) {
    if (name->name != "FLDNUM") return false;
    out = Value::integer(value());
    return true;
  }
  static bool put(xrt::Symbol* name, const Value& v) {
    if (name->name != "FLDNUM") return false;
    value() = v.toInt();
    return true;
  }
  // Aliases arrive as text in upper case, so cust-> matches "CUST", and the numeric (3)-> arrives
  // as "3".
  static bool getAlias(std::string_view alias, xrt::Symbol* name, Value& out) {
    if (alias != "CUST" && alias != "3") return false;
    return get(name, out);
  }
  static bool putAlias(std::string_view alias, xrt::Symbol* name, const Value& v) {
    if (alias != "CUST") return false;
    return put(name, v);
  }
  // One static value behind all four hooks, so a write through one form of the name is seen
  // through the others.
  static int64_t& value() {
    static int64_t v = 5;
    return v;
  }
};

TEST(Aliases, FieldsComeBeforeMemoryVariables) {
  auto& hooks = xrt::memvar::fieldHooks();
  // The hooks are global; without the restore at the end, later tests would still find fldNum as a
  // field.
  xrt::memvar::FieldHooks saved = hooks;
  hooks = {FieldTable::get, FieldTable::put, FieldTable::getAlias, FieldTable::putAlias};
  // Same name, different value: reading 5 proves the field was chosen and 100 the memory variable.
  mt::setVar("FLDNUM", Value::integer(100));
  mt::setVar("CALIAS", Value::string("cust"));
  // Writes without a prefix go to the field as well: it moves from 5 to 7 to 9, while M->fldNum
  // stays 100.
  check({{"fldNum", "5"}, {"M->fldNum", "100"}, {"FIELD->fldNum", "5"}, {"_FIELD->fldNum + 1", "6"},
         {"cust->fldNum", "5"}, {"(\"CUST\")->fldNum", "5"}, {"(3)->fldNum", "5"}, {"&cAlias->fldNum", "5"},
         {"fldNum := 7", "7"}, {"cust->fldNum", "7"}, {"M->fldNum", "100"},
         {"cust->fldNum := 9", "9"}, {"fldNum", "9"}, {"Eval({|| fldNum * 2})", "18"},
         {"other->fldNum", "ERR BASE/1002"}});
  hooks = saved;
}

TEST(Messages, SendsToObjects) {
  mt::setVar("MS_ERR", mt::run("ErrorNew()").value);
  // Leaves subCode at 12 + 3 = 15, which the macro message rows further down read back.
  check({{"ms_Err:subCode := 12", "12"}, {"ms_Err:subCode", "12"}, {"ms_Err:subCode += 3", "15"},
         {"ms_Err:ClassName()", "ERROR"}, {"ms_Err:description := \"x\", ms_Err:description + \"y\"", "xy"},
         {"{|| 3}:Eval()", "3"}, {"ms_Err:cargo := {1, 2}, ms_Err:cargo[2]", "2"}});
  // ::msg sends to QSELF(), the running method's object (none here)
  check({{"::noSelfMessage", "ERR BASE/1004"}, {"ValType({|| ::x := 1})", "B"}});
  mt::setVar("MS_MSG", Value::string("subCode"));
  mt::setVar("MS_CALL", Value::string("ClassName"));
  // A message name may come from a macro for reading or calling, but assigning through one is
  // refused.
  check({{"ms_Err:&ms_Msg", "15"}, {"ms_Err:&ms_Call()", "ERROR"}, {"ms_Err:&ms_Msg := 1", "ERR BASE/1449"},
         {"ms_Err:noSuchMessage", "ERR BASE/1004"}});
}

}  // namespace

namespace {

// A stand-in work-area selection for alias->( ... ): SELECT() answers the
// current area, DBSELECTAREA() records what it is asked to select.
struct AreaLog {
  static std::string& log() {
    static std::string s;
    return s;
  }
  static Value& current() {
    static Value v = Value::integer(1);
    return v;
  }
  static Value select(xrt::Args&) { return current(); }
  // Logs before switching. Numbers are logged with their padding, which is why area 1 appears in
  // the log with nine blanks in front.
  static Value selectArea(xrt::Args& a) {
    log() += xrt::fmt::display(a[0]) + ";";
    current() = a[0];
    return Value();
  }
};

class SwappedFunction {
 public:
  // sym_ is declared before saved_, so it is already set when saved_ reads the old function from
  // it. Swapping that order would read an unset pointer.
  SwappedFunction(const char* name, xrt::NativeFn fn) : sym_(xrt::intern(name)), saved_(sym_->fn) { sym_->fn = fn; }
  // Restores the function however the test ends, an early return or exception included.
  ~SwappedFunction() { sym_->fn = saved_; }

 private:
  xrt::Symbol* sym_;
  xrt::NativeFn saved_;
};

TEST(Aliases, ExpressionInAnotherWorkArea) {
  SwappedFunction select("SELECT", AreaLog::select);
  SwappedFunction area("DBSELECTAREA", AreaLog::selectArea);
  AreaLog::log().clear();
  // Select() answers CUST because the area is switched before the expression runs; the log then
  // shows the return to area 1.
  EXPECT_EQ(mt::shown("cust->(Select())"), "CUST");
  EXPECT_EQ(AreaLog::log(), "CUST;         1;");
  AreaLog::log().clear();
  mt::setVar("AE_ALIAS", Value::string("orders"));
  // The alias text from a macro is passed on as stored, in lower case, unlike the written cust.
  // The list yields its last value.
  EXPECT_EQ(mt::shown("&ae_Alias->(1, 2)"), "         2");
  // Area 3 is current inside the parentheses, so 3 + 1 gives 4.
  EXPECT_EQ(mt::shown("(3)->(Select() + 1)"), "         4");
  EXPECT_EQ(AreaLog::log(), "orders;         1;         3;         1;");
  // the previous area comes back when the expression fails
  AreaLog::log().clear();
  EXPECT_EQ(mt::shown("cust->(1 + \"a\")"), "ERR BASE/1081");
  EXPECT_EQ(AreaLog::log(), "CUST;         1;");
  // The type of such an expression is reported as undetermined, not as N.
  EXPECT_EQ(xrt::macro::typeOf("cust->(1)"), "UI");
}

}  // namespace
