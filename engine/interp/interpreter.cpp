/*
 * Holds a script as an object of the runtime's class system and takes it from source text to a
 * finished run. ADDLINE and SETSCRIPT store text and drop the preprocessed lines, COMPILE turns
 * text into lines and lines into a procedure table, and RUN compiles first when the procedure
 * count is zero. The methods share their state only through the object's data slots, so the C++
 * wrapper at the end merely sends messages. NEW must fill the slots before the other methods are
 * used.
 */
#include "interp/interpreter.hpp"

#include "interp/compiler.hpp"
#include "interp/driver.hpp"
#include "interp/explain_method.hpp"
#include "interp/state.hpp"
#include "rules/tables.hpp"
#include "xrt/object.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

// Data slots, in declaration order.
enum Slot : int { CTEXT, ACPPED, CPPED, ACOMPILEDPROCS, AINITEXIT, NPROCS };

// The enum value is used directly as the slot index, so it must agree with the order in which the
// class adds its data.
Value& slot(const Value& self, Slot s) { return self.obj().slots[s]; }

// NIL counts as empty too, so a slot that was never filled leads to the same work as an emptied
// one.
bool emptyArray(const Value& v) { return !v.isArray() || v.items().empty(); }

Value methodNew(const Value& self, xrt::Args&) {
  slot(self, NPROCS) = Value::integer(0);
  slot(self, CTEXT) = Value::string("");
  slot(self, ACPPED) = Value::newArray();
  slot(self, ACOMPILEDPROCS) = Value::newArray();
  slot(self, AINITEXIT) = newInitExit();
  return self;
}

Value methodAddLine(const Value& self, xrt::Args& args) {
  // A zero count makes RUN compile again, and the empty line array makes COMPILE preprocess again.
  // The old procedure table may stay, because COMPILE replaces it whenever it preprocesses.
  slot(self, NPROCS) = Value::integer(0);
  slot(self, ACPPED) = Value::newArray();
  std::string text = slot(self, CTEXT).isString() ? slot(self, CTEXT).str() : std::string();
  if (args[0].isString()) text += args[0].str();
  // The newline is added even when the argument is not a string, which then gives a blank line.
  // Adding "a" and "b" to an empty script gives "a\nb\n".
  text += '\n';
  slot(self, CTEXT) = Value::string(std::move(text));
  return slot(self, CTEXT);
}

Value methodSetScript(const Value& self, xrt::Args& args) {
  slot(self, NPROCS) = Value::integer(0);
  slot(self, ACPPED) = Value::newArray();
  // Stored whatever its type; COMPILE reads anything but a string as an empty script.
  slot(self, CTEXT) = args[0];
  return args[0];
}

Value methodGetPPO(const Value& self, xrt::Args&) { return slot(self, CPPED); }

// TINTERPRETER_COMPILE
Value TINTERPRETER_COMPILE(const Value& self, xrt::Args&) {
  NestedEntry entry;
  // The two stages are cached separately: lines that are already preprocessed are kept when only
  // the procedure table is empty.
  if (emptyArray(slot(self, ACPPED))) {
    VX_INITSTD();
    VX_LOADRUN();
    Value lines = Value::newArray();
    slot(self, ACPPED) = lines;
    slot(self, CPPED) = preprocessText(slot(self, CTEXT).isString() ? slot(self, CTEXT) : Value::string(""), lines);
    slot(self, ACOMPILEDPROCS) = Value::newArray();
    slot(self, AINITEXIT) = newInitExit();
  }
  if (emptyArray(slot(self, ACOMPILEDPROCS))) {
    Value table = Value::newArray();
    Value initExit = newInitExit();
    int counter = 0;
    // The results go into locals and reach the slots only after this call returns. If a compile
    // error leaves it early, the table in the object is still empty and the next COMPILE tries
    // again.
    compileLines(slot(self, ACPPED), table, initExit, counter);
    slot(self, ACOMPILEDPROCS) = table;
    slot(self, AINITEXIT) = initExit;
    slot(self, NPROCS) = Value::integer(counter);
  }
  // True when at least one procedure was compiled; a repeated call on an unchanged, compiled
  // script gives the same answer without new work.
  return Value::logical(slot(self, NPROCS).toInt() > 0);
}

// TINTERPRETER_RUN
Value TINTERPRETER_RUN(const Value& self, xrt::Args& args) {
  Value params = args.toArray();
  if (slot(self, NPROCS).toInt() == 0) xrt::send(self, "COMPILE");
  int count = static_cast<int>(slot(self, NPROCS).toInt());
  // Still zero after COMPILE means there is nothing to execute, so the result is NIL.
  if (count <= 0) return Value();
  return execTable(slot(self, ACOMPILEDPROCS), slot(self, AINITEXIT), count, params);
}

Value methodRunFile(const Value&, xrt::Args& args) {
  runFile(args[0], args[1], args[2], args[3]);
  return Value();
}

Value methodClearRules(const Value&, xrt::Args&) {
  VX_RESETRULES();
  return Value();
}
Value methodInitStdRules(const Value&, xrt::Args&) {
  VX_INITSTD();
  return Value();
}
Value methodLoadClass(const Value&, xrt::Args&) {
  VX_LOADCLASS();
  return Value();
}
Value methodLoadFiveWin(const Value&, xrt::Args&) {
  VX_LOADFW();
  return Value();
}

xrt::ClassDef* interpreterClass() {
  InterpState& st = interpState();
  // The class is built once per interpreter state; later calls find it by the handle kept there.
  if (st.oInterpreterClass.isNumber())
    return xrt::classByHandle(static_cast<uint32_t>(st.oInterpreterClass.toInt()));
  xrt::ClassDef* cls = xrt::newClass("TInterpreter");
  // These names must stay in the order of the Slot enum, since the methods reach the data by
  // index.
  for (const char* data : {"cText", "acPPed", "cPPed", "aCompiledProcs", "aInitExit", "nProcs"})
    xrt::addData(cls, xrt::upper(data));
  xrt::addNativeMethod(cls, "NEW", methodNew);
  xrt::addNativeMethod(cls, "ADDLINE", methodAddLine);
  xrt::addNativeMethod(cls, "SETSCRIPT", methodSetScript);
  xrt::addNativeMethod(cls, "GETPPO", methodGetPPO);
  xrt::addNativeMethod(cls, "COMPILE", TINTERPRETER_COMPILE);
  xrt::addNativeMethod(cls, "RUN", TINTERPRETER_RUN);
  xrt::addNativeMethod(cls, "RUNFILE", methodRunFile);
  xrt::addNativeMethod(cls, "CLEARRULES", methodClearRules);
  xrt::addNativeMethod(cls, "INITSTDRULES", methodInitStdRules);
  xrt::addNativeMethod(cls, "LOADCLASS", methodLoadClass);
  xrt::addNativeMethod(cls, "LOADFIVEWIN", methodLoadFiveWin);
  xrt::addNativeMethod(cls, "EXPLAIN", TINTERPRETER_EXPLAIN);
  st.oInterpreterClass = Value::integer(cls->handle);
  return cls;
}

}  // namespace

Value newInterpreterObject() { return xrt::instantiate(interpreterClass()); }

Interpreter::Interpreter() : obj_(newInterpreterObject()) { xrt::send(obj_, "NEW"); }

Value Interpreter::setScript(std::string_view text) { return xrt::send(obj_, "SETSCRIPT", {Value::string(text)}); }
Value Interpreter::addLine(std::string_view line) { return xrt::send(obj_, "ADDLINE", {Value::string(line)}); }
bool Interpreter::compile() {
  Value r = xrt::send(obj_, "COMPILE");
  // A result that is not a logical counts as a failed compile.
  return r.isLogical() && r.asLogical();
}
Value Interpreter::run(std::initializer_list<Value> args) { return xrt::send(obj_, "RUN", args); }
Value Interpreter::getPPO() { return xrt::send(obj_, "GETPPO"); }

}  // namespace vx

XRT_FUNC(TINTERPRETER) { return vx::newInterpreterObject(); }
