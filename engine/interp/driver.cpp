/*
 * Takes script source from text, line arrays or files to executed procedures. Source becomes an
 * array of lines, compileLines() turns these into a procedure table, an INIT/EXIT pair and a
 * counter, and execTable() runs the result; for a file, a preprocessor hook compiles each line as
 * it is finished. The stages share the interpreter state and a single installed error block, which
 * each stage replaces with its own. Entry points that can be reached from a running script
 * therefore save what they replace and put it back when they leave.
 */
#include "interp/driver.hpp"

#include <functional>
#include <string>

#include "interp/calls.hpp"
#include "interp/compiler.hpp"
#include "interp/executor.hpp"
#include "interp/handlers.hpp"
#include "interp/state.hpp"
#include "interp/text.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "rules/tables.hpp"
#include "xrt/error.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

bool listHas(const Value& list, int index) {
  if (!list.isArray()) return false;
  for (const Value& v : list.items())
    if (v.isNumber() && v.toInt() == index) return true;
  return false;
}

const Value& pairList(const Value& initExit, int i) {
  if (initExit.isArray() && initExit.items().size() > static_cast<size_t>(i)) return initExit.items()[i];
  return xrt::Args::nilValue();
}

// Indexes count from 1, as they do in the INIT/EXIT lists. One outside the table gives NIL, which
// runProcedure() passes over.
Value procAt(const Value& table, int index) {
  if (!table.isArray() || index < 1 || static_cast<size_t>(index) > table.items().size()) return Value();
  return table.items()[index - 1];
}

// Runs one procedure of a run: a procedure without RETURN yields NIL.
Value runOne(const Value& proc, const Value& args) {
  // A malformed or NIL proc makes runProcedure() return before it touches the result, so without
  // this reset the previous procedure's value would come back.
  setProcResult(Value());
  return execProcedure(proc, xrt::Args(const_cast<Value*>(args.items().data()), static_cast<int>(args.items().size())));
}

// The table being run, for method lookups; put back when the run ends.
struct RunningTable {
  Value saved;
  explicit RunningTable(const Value& table) : saved(interpState().aRunningProcs) { interpState().aRunningProcs = table; }
  ~RunningTable() { interpState().aRunningProcs = std::move(saved); }
};

// The standard rules are set up first, then the runtime rules are added to them.
void resetRulesForRun() {
  initStandardRules();
  appendRuntimeRules();
}

}  // namespace

// Whether the entry is nested is decided once, here, from the call depth; the destructor relies on
// that answer and not on the depth at its own time.
NestedEntry::NestedEntry() : nested_(interpState().nCallDepth > 0) {
  if (!nested_) return;
  InterpState& st = interpState();
  errorBlock_ = xrt::errorBlock();
  pendingArgs_ = st.aPendingArgs;
  pendingLent_ = st.pPendingLent;
  nPendingLent_ = st.nPendingLent;
  nPendingPos_ = st.nPendingPos;
}

NestedEntry::~NestedEntry() {
  if (!nested_) return;
  InterpState& st = interpState();
  xrt::setErrorBlock(std::move(errorBlock_));
  st.aPendingArgs = std::move(pendingArgs_);
  st.pPendingLent = pendingLent_;
  st.nPendingLent = nPendingLent_;
  st.nPendingPos = nPendingPos_;
}

Value execTable(const Value& table, const Value& initExit, int count, const Value& argList) {
  // Declared first so that it is destroyed last, after the guards below have ended. Under
  // runText() or runArray() this inner entry gives back only the compile error block; their own
  // entry gives back the script's.
  NestedEntry entry;
  // A run a host starts is a run of its own: its declarations start afresh.
  if (interpState().nCallDepth == 0) ++interpState().nRun;
  const Value args = argList.isArray() ? argList : Value::newArray();
  setPendingArgs(args);
  // Replaces the compile error block that compileLines() may have left installed.
  xrt::setErrorBlock(runErrorBlock(table));
  resetRulesForRun();
  // This guard and the next last until the function leaves, so the EXIT procedures still run under
  // them, even after QUIT.
  RunningTable running(table);
  ScriptFunctions functions(table);
  const Value inits = pairList(initExit, 0);
  const Value exits = pairList(initExit, 1);
  auto runExits = [&] {
    if (exits.isArray())
      for (size_t i = 0; i < exits.items().size(); ++i)
        runOne(procAt(table, static_cast<int>(exits.items()[i].toInt())), args);
  };
  Value result;
  try {
    if (inits.isArray())
      for (size_t i = 0; i < inits.items().size(); ++i)
        runOne(procAt(table, static_cast<int>(inits.items()[i].toInt())), args);
    // Only the first procedure in neither list runs. With INIT {1}, EXIT {3} and a count of 3,
    // index 1 is skipped, 2 runs as the main procedure and the loop stops.
    for (int i = 1; i <= count; ++i) {
      if (listHas(inits, i) || listHas(exits, i)) continue;
      result = runOne(procAt(table, i), args);
      break;
    }
  } catch (const xrt::Quit&) {
    // QUIT ends the program after its EXIT procedures.
    runExits();
    throw;
  } catch (const RunAborted&) {
    // Ended after its message; the outermost run returns.
    if (interpState().nCallDepth > 0) throw;
    // The activations are already unwound, so depth 0 means a host started this run. It gets NIL,
    // and the EXIT procedures are passed over.
    return Value();
  }
  runExits();
  return result;
}

void runInit(Value& table, Value& initExit) {
  if (!table.isArray() || !initExit.isArray()) {
    showMessage(std::string("Invalid parameters to: VX_RUNINIT must be Arrays!"));
  } else {
    table.mutableItems().clear();
    // Resizing first makes both slots exist, whatever size the pair had on arrival.
    initExit.mutableItems().resize(2);
    initExit.mutableItems()[0] = Value::newArray();
    initExit.mutableItems()[1] = Value::newArray();
  }
  // Done for invalid parameters too, after their message.
  xrt::setErrorBlock(runErrorBlock(table));
  resetRulesForRun();
}

// Leaves its own error block installed; the caller has to replace or restore it.
void compileLines(const Value& lines, Value& table, Value& initExit, int& counter) {
  if (!lines.isArray()) return;
  Value keep = lines;
  xrt::setErrorBlock(compileErrorBlock(keep));
  InterpState& st = interpState();
  // Structures left open by an earlier text must not be closed by lines of this one.
  closeOpenStructures();
  for (size_t i = 0; i < keep.items().size(); ++i) {
    const Value& line = keep.items()[i];
    st.nCompileLine = static_cast<int>(i + 1);
    // An item that is not a string compiles as an empty line, so the lines after it keep their
    // numbers.
    compileLine(line.isString() ? line.view() : std::string_view(), static_cast<int>(i + 1), table, initExit, counter);
  }
  closeOpenStructures();
}

// For example, "a", CR LF, "b", CR, "c", LF is first rewritten with plain line feeds and then
// gives the three lines a, b and c.
Value splitLines(std::string_view in) {
  std::string t;
  t.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    // CR LF and a CR alone both end a line.
    if (c == '\r') {
      if (i + 1 < in.size() && in[i + 1] == '\n') continue;
      t += '\n';
    } else if (c == '\t') {
      // Tabs are replaced before the split looks at literals, so a tab inside a string becomes
      // three spaces as well.
      t += "   ";
    } else {
      t += c;
    }
  }
  std::vector<Value> lines;
  // The parts are views into t, which must stay unchanged until they are copied into values.
  std::vector<std::string_view> parts = text::splitOutside(t, '\n');
  for (size_t i = 0; i < parts.size(); ++i) {
    // Text that ends with a line feed leaves an empty last part, which is no line; empty lines
    // before it are kept.
    if (i + 1 == parts.size() && parts[i].empty()) break;
    lines.push_back(Value::string(parts[i]));
  }
  return Value::array(std::move(lines));
}

Value preprocessText(const Value& text, const Value& lines) {
  static xrt::Symbol* sym = xrt::intern("VX_PREPROTEXT");
  Value argv[2] = {text, lines};
  xrt::Args a(argv, 2);
  return xrt::call(sym, a);
}

// The entry must be made before runInit(), which already replaces the error block.
Value runText(const Value& text, bool preprocess, const Value& args) {
  NestedEntry entry;
  Value table = Value::newArray();
  Value initExit = newInitExit();
  int counter = 0;
  runInit(table, initExit);
  Value lines = Value::newArray();
  if (preprocess) preprocessText(text, lines);
  else lines = splitLines(text.isString() ? text.view() : std::string_view());
  compileLines(lines, table, initExit, counter);
  return execTable(table, initExit, counter, args);
}

Value runArray(const Value& lines, const Value& args) {
  NestedEntry entry;
  Value table = Value::newArray();
  Value initExit = newInitExit();
  int counter = 0;
  runInit(table, initExit);
  compileLines(lines, table, initExit, counter);
  return execTable(table, initExit, counter, args);
}

Value compileText(const Value& line) {
  Value table = Value::newArray();
  Value initExit = newInitExit();
  int counter = 0;
  std::vector<Value> one{line.isString() ? line : Value::string("")};
  Value lines = Value::array(std::move(one));
  // Compiling must not take the place of the error block of a run in
  // progress: the previous block comes back afterwards.
  Value previous = xrt::errorBlock();
  InterpState& st = interpState();
  // A compile may be in progress around this one, so its line number is put back too.
  int savedLine = st.nCompileLine;
  xrt::setErrorBlock(compileErrorBlock(lines));
  st.nCompileLine = 1;
  compileLine(line.isString() ? line.view() : std::string_view(), 1, table, initExit, counter);
  st.nCompileLine = savedLine;
  xrt::setErrorBlock(previous);
  return table;
}

void runFile(const Value& file, const Value& args, const Value& ext, const Value& flag) {
  InterpState& st = interpState();
  RuleTables& rules = ruleTables();
  if (!rules.bRunRulesLoaded) {
    // Rules and results share one entry, so the tables cannot disagree in size.
    rules.bRunRulesLoaded = true;
    appendRuntimeRules();
  }
  PreprocessorState& pp = ppState();
  // The file compiles into a table of its own, so that only its INIT, main
  // and EXIT procedures run (a nested run never restarts the outer file's
  // main procedure); afterwards its procedures join the file-run table and
  // the outer run gets its module name and error block back.
  struct Saved {
    // The two references come first because the initializers below read through them, in order of
    // declaration.
    InterpState& st;
    PreprocessorState& pp;
    Value module = st.cRunModule;
    Value block = xrt::errorBlock();
    Value procs = st.aRunProcs.isArray() ? st.aRunProcs : Value::newArray();
    Value pair = st.aRunInitExit.isArray() ? st.aRunInitExit : newInitExit();
    bool mode = pp.bCompileMode;
    std::function<void(const std::string&, int)> hook = pp.compileLine;
    ~Saved() {
      pp.bCompileMode = mode;
      pp.compileLine = std::move(hook);
      // The file's procedures go behind the earlier ones: five present and three new give a count
      // of eight.
      if (st.aRunProcs.isArray())
        for (const Value& p : st.aRunProcs.items()) procs.mutableItems().push_back(p);
      st.aRunProcs = procs;
      // The earlier pair returns unmerged, since the file's own indexes count from the start of
      // its own table.
      st.aRunInitExit = pair;
      st.nRunProcs = static_cast<int>(procs.items().size());
      st.cRunModule = module;
      xrt::setErrorBlock(block);
    }
  } saved{st, pp};
  st.aRunProcs = Value::newArray();
  st.aRunInitExit = newInitExit();
  st.nRunProcs = 0;
  st.cRunModule = file;

  // Captures nothing and fetches the state on each call, so it compiles into whichever table is
  // current then.
  pp.compileLine = [](const std::string& line, int lineNo) {
    InterpState& s = interpState();
    s.nCompileLine = lineNo;
    compileLine(line, lineNo, s.aRunProcs, s.aRunInitExit, s.nRunProcs);
  };
  pp.bCompileMode = true;
  // The file preprocessor compiles each finished line through the hook.
  static xrt::Symbol* preproFile = xrt::intern("VX_PREPROFILE");
  Value argv[3] = {file, ext, flag.isNil() ? Value::logical(true) : flag};
  xrt::Args a(argv, 3);
  // A break ends the preprocessing but not this function; what was compiled up to then is run.
  xrt::protect([&] { xrt::call(preproFile, a); });
  pp.bCompileMode = false;
  closeOpenStructures();

  // Held locally because a nested VX_RUN swaps the tables in the state while this one runs.
  Value ownProcs = st.aRunProcs;
  Value ownPair = st.aRunInitExit;
  execTable(ownProcs, ownPair, st.nRunProcs, args);
}

}  // namespace vx

using xrt::Value;

XRT_FUNC(VX_EXEC) {
  return vx::execTable(args[0], args[1], static_cast<int>(args[2].toInt()), args[3]);
}

XRT_FUNC(VX_RUNINIT) {
  Value table = args[0];
  Value initExit = args[1];
  vx::runInit(table, initExit);
  return Value();
}

XRT_FUNC(VX_RUNTEXT) {
  // Only an explicit false turns preprocessing off; NIL or a value of another type leaves it on.
  bool preprocess = !(args[1].isLogical() && !args[1].asLogical());
  return vx::runText(args[0], preprocess, args[2]);
}

XRT_FUNC(VX_RUNARRAY) { return vx::runArray(args[0], args[1]); }

XRT_FUNC(VX_COMPILETEXT) { return vx::compileText(args[0]); }

// The main procedure's result is dropped, and the caller gets NIL.
XRT_FUNC(VX_RUN) {
  vx::runFile(args[0], args[1], args[2], args[3]);
  return Value();
}

