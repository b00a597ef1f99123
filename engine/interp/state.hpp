// Module-wide state of the statement interpreter: the compiler's structure
// stacks, the executor's call stack and result slot, and the file-run table.
// Every compile and every run in the process shares it.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "xrt/macro.hpp"
#include "xrt/symbol.hpp"
#include "xrt/value.hpp"

namespace vx {

// An open IF ("I") or DO CASE ("C").
struct CondRecord {
  int pending = 0;            // line whose jump is still to be set
  std::vector<int> ends;      // jump lines to point at the end
  char kind = 'I';
  bool elseSeen = false;
  xrt::Rc<xrt::ArrayData> owner;  // lines of the procedure that opened it
};

// An open FOR ("F") or DO WHILE ("W").
struct LoopRecord {
  int condition = 0;          // index of the condition line
  std::vector<int> exits;     // EXIT lines
  char kind = 'W';
  xrt::Value step;            // FOR: the block that adds the step
  xrt::Rc<xrt::ArrayData> owner;
};

// An open BEGIN SEQUENCE ("S").
struct SeqRecord {
  xrt::Value begin;           // the block of its BEGIN line
  int bodyEnd = 0;            // the line that ends the body (at RECOVER), 0 before
  xrt::Rc<xrt::ArrayData> owner;
};

// An entry of aNestKinds: the kind of an open structure, innermost last,
// and where it was opened.
struct NestEntry {
  char kind = 'I';
  xrt::Rc<xrt::ArrayData> owner;
  std::string proc;
  int line = 0;
};

// A variable declared by one activation (LOCAL, PRIVATE or a parameter).
// The declaration gives the name a variable of its own (a new cell, or the
// caller's cell for a parameter passed by reference); `prior` is the cell the
// name had before, put back when the activation ends; a local's own cell
// waits in `saved` while the activation is suspended.
struct Declared {
  enum Kind : uint8_t { Local, Private, LocalParam, Param, Static };
  xrt::Symbol* sym = nullptr;
  xrt::Rc<xrt::VarCell> prior;
  uint8_t priorScope = 0;
  xrt::Rc<xrt::VarCell> saved;
  xrt::Rc<xrt::VarCell> hole;  // what the name reads while suspended, when it hid nothing
  // An emptied cell of an earlier activation that nothing else holds, for
  // the next declaration made in this record.
  xrt::Rc<xrt::VarCell> spare;
  bool byReference = false;    // the variable is the caller's (a parameter passed by reference)
  int line = 0;               // source line of the declaration
  Kind kind = Local;
  // Hidden from callees while the activation is suspended.
  bool isLocal() const { return kind == Local || kind == LocalParam || kind == Static; }
};

// One running script procedure.
struct CallFrame {
  xrt::Value name;            // procedure name (string)
  int line = 0;               // current source line
  // What the activation declared: the first nDeclared records. The records
  // past them stay, with their cells, for the next activations at this depth.
  std::vector<Declared> records;
  size_t nDeclared = 0;
  bool returnRequested = false;
  // Blocks' name bindings made from here on belong to this activation.
  size_t boundBase = 0;
  // The BEGIN SEQUENCE regions it is in, innermost last: the line a BREAK
  // continues at; and the value of the BREAK that landed there.
  std::vector<int> sequences;
  xrt::Value breakValue;
  std::span<Declared> declared() { return {records.data(), nDeclared}; }
  std::span<const Declared> declared() const { return {records.data(), nDeclared}; }
  // A record for the next declaration.
  Declared& newRecord() {
    if (nDeclared == records.size()) records.emplace_back();
    return records[nDeclared++];
  }
};

class ForTest;
class ForStep;

// A compiled line as an activation runs it (a power of two in size: the
// statement loop indexes them).
struct alignas(64) RunLine {
  // What a line is to the executor: a statement, a line without code (a
  // jump, or none), or a FOR's condition or step (which have integer forms).
  enum Role : uint8_t { Statement, Jump, Test, Step };
  int64_t jump = 0;
  xrt::Rc<xrt::BlockData> code;
  // code's expression, run without the block when it has the direct form.
  xrt::macro::DirectCode direct;
  int line = 0;
  Role role = Statement;
  bool special = false;  // role != Statement, read by the line loop first
  // Test: the loop's body, up to its step line and the jump back, is plain
  // statements (code without a jump, each in the direct form).
  bool plainBody = false;
  int64_t next = 0;  // the line that follows it, past unconditional jumps
  union {
    const ForTest* test = nullptr;
    const ForStep* step;
  };
};
static_assert(sizeof(RunLine) == 64);

// The lines of a procedure as its activations run them, with where each
// line goes on to. Built from a lines array and reused while the array
// holds the same entries; running activations keep theirs alive.
struct LineTable : xrt::HeapObj {
  const xrt::ArrayData* source = nullptr;
  uint64_t checkedAt = 0;  // xrt::arrayChanges when it last read as its source
  std::vector<RunLine> lines;
};

// Where a procedure lookup by name was last satisfied (hung on the name's
// symbol).
struct ProcCache {
  const xrt::ArrayData* table = nullptr;
  size_t index = 0;
  // The name string found there, held so that its address stays its own.
  xrt::Value nameText;
  // The compiler gave a module's own procedure this name: only such names
  // are looked up with the module prefix.
  bool moduleName = false;
  // The runtime's function of this name while a script's procedure of the
  // same name stands in for it.
  xrt::NativeFn shadowed = nullptr;
  // What the last call of this name resolved to: the table, its size, the
  // run's module name and the module names known then, and the entry found
  // with its name string (held, so that its address stays its own).
  struct Resolution {
    const xrt::ArrayData* table = nullptr;
    size_t size = 0;
    xrt::Value module;
    unsigned moduleNames = 0;
    const xrt::HeapObj* entry = nullptr;
    xrt::Value name;
    size_t index = 0;
  } call;
};

// The lookup cache hung on sym, made on first use.
ProcCache& procCacheOf(xrt::Symbol* sym);

// A called name with the run's module prefix: prefix + sym's name, spelled
// exactly, and its symbol.
struct PrefixedName {
  xrt::Symbol* sym = nullptr;
  std::string prefix;
  std::string name;
  xrt::Symbol* prefixed = nullptr;
};

// A method name VX_EXECMETHOD was called with (the string, held so that its
// address stays its own) and the symbols of the procedure names it stands
// for under the run's module name then: prefixed only when a module's
// procedure has that name.
struct MethodName {
  xrt::Value text;
  xrt::Value module;
  unsigned moduleNames = 0;
  xrt::Symbol* plain = nullptr;
  std::string plainName;  // upper case
  xrt::Symbol* prefixed = nullptr;
  std::string prefixedName;
};

// A STATIC or PUBLIC variable and where it was declared.
struct StaticDecl {
  xrt::Symbol* sym = nullptr;
  std::string procName;  // as shown
  int line = 0;
  unsigned run = 0;  // InterpState::nRun of the declaration
  xrt::Value procValue;  // the frame's name string it was last seen under
};

// A STATIC of a procedure: the procedure's name and the variable's symbol.
struct ProcStaticKey {
  std::string proc;
  const xrt::Symbol* sym = nullptr;
  bool operator==(const ProcStaticKey&) const = default;
};
struct ProcStaticHash {
  size_t operator()(const ProcStaticKey& k) const {
    return std::hash<std::string>()(k.proc) ^ (std::hash<const void*>()(k.sym) * 31);
  }
};

// A recently interned name.
struct NameSlot {
  std::string name;
  xrt::Symbol* sym = nullptr;
};

struct InterpState {
  // Line compiler.
  std::vector<CondRecord> aCondStack;
  std::vector<LoopRecord> aLoopStack;
  std::vector<NestEntry> aNestKinds;
  std::vector<SeqRecord> aSeqStack;
  int nCompileLine = 0;       // line being compiled (for compile-time STATICs)
  bool bFileStatics = false;  // the STATICs being declared are file-wide

  // Executor. Frames above nCallDepth are kept for reuse.
  std::vector<std::unique_ptr<CallFrame>> aCallStack;
  // Line tables of recently run procedures, by the address of their lines
  // array (direct-mapped).
  std::array<xrt::Rc<LineTable>, 64> aLineTables;
  size_t nCallDepth = 0;
  CallFrame* pTop = nullptr;  // *aCallStack[nCallDepth - 1], or null
  std::vector<StaticDecl> aPublicNames;
  unsigned nRun = 0;          // runs started by a host so far
  std::vector<StaticDecl> aStaticNames;
  // Values of the STATICs declared inside procedures, by procedure and name:
  // each procedure has its own, kept between its activations. Declarations
  // keep the cell they found (DeclSlot), so a lookup happens once per slot.
  std::unordered_map<ProcStaticKey, xrt::Rc<xrt::VarCell>, ProcStaticHash> aProcStatics;
  xrt::Value aPendingArgs;    // array
  // Arguments lent by a call in progress, used instead of aPendingArgs
  // while pPendingLent is set.
  const xrt::Value* pPendingLent = nullptr;
  size_t nPendingLent = 0;
  size_t nPendingPos = 0;     // next argument to hand out
  xrt::Value xProcResult;
  xrt::Value oCurrentSelf;
  // The error of a stack overflow that was reported: the activations its
  // break passes give up their lines up to the outermost one.
  xrt::Value xOverflowBreak;
  // The value of the break with which the run error handler abandons a
  // line after reporting an error: it ends that line only, whatever
  // BEGIN SEQUENCE is open.
  xrt::Value xReportedBreak;
  bool bReportedBreak = false;
  // BEGIN SEQUENCE regions open in all activations.
  size_t nOpenSequences = 0;
  // Compile and run-time errors reported so far; the run-time errors
  // reported in a row at one place, and that place.
  unsigned nErrorsReported = 0;
  unsigned nSameErrors = 0;
  std::string cLastErrorAt;
  // The module names that prefixed STATIC procedures (not shown in their
  // names).
  std::vector<std::string> aModulePrefixes;
  xrt::Value aRunningProcs;   // table of the run in progress (method lookup)

  // File-run table.
  xrt::Value aRunProcs;
  xrt::Value aRunInitExit;
  int nRunProcs = 0;
  xrt::Value cRunModule;      // NIL or the file name

  xrt::Value oInterpreterClass;  // handle of the TInterpreter class (number)

  std::vector<std::unique_ptr<ProcCache>> aProcCaches;
  unsigned nModuleNames = 0;  // names marked as module procedures so far
  std::array<NameSlot, 8> aNameCache;
  std::array<PrefixedName, 32> aPrefixedNames;  // direct-mapped by symbol
  std::array<MethodName, 16> aMethodNames;      // direct-mapped by name string
  unsigned nNameNext = 0;

  // Compiled initial-value expressions of declarations, by text.
  std::unordered_map<std::string, xrt::Value> initBlocks;

  CallFrame* top() { return pTop; }
  std::string runModulePrefix() const { return cRunModule.isString() ? cRunModule.str() : std::string(); }
};

// The arguments of a call in progress, taken where they stand by the next
// parameter declarations (none by reference). Before the call returns,
// withdrawPendingArgs() hands the ones no declaration took over to an
// array of their own, for a PARAMETERS statement that runs later.
void keepUntakenArgs();
inline void lendPendingArgs(InterpState& st, const xrt::Value* args, size_t count) {
  // Never null while lent: no arguments lend an empty range.
  st.pPendingLent = count ? args : &xrt::Args::nilValue();
  st.nPendingLent = count;
  st.nPendingPos = 0;
}
inline void withdrawPendingArgs(InterpState& st, const xrt::Value* args) {
  if (!st.pPendingLent || (st.nPendingLent && st.pPendingLent != args)) return;
  if (st.nPendingPos >= st.nPendingLent) {
    // Nothing left to take: later declarations get NIL.
    st.nPendingLent = 0;
    st.nPendingPos = 0;
    return;
  }
  keepUntakenArgs();
}

// Stores the running procedure's result and ends it after the current line.
inline void returnWith(InterpState& st, xrt::Value&& v) {
  st.xProcResult = std::move(v);
  if (CallFrame* f = st.top()) f->returnRequested = true;
}

// The one instance, made on first use (so that it goes before the runtime's
// registries at exit).
InterpState makeInterpState();
inline InterpState& interpState() {
  static InterpState s = makeInterpState();
  return s;
}

}  // namespace vx
