#include "interp/executor.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "interp/loop_blocks.hpp"
#include "interp/state.hpp"
#include "interp/variables.hpp"
#include "pp/messages.hpp"
#include "xrt/error.hpp"
#include "xrt/symbol.hpp"
#include "xrt/object.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

bool validProc(const Value& proc) {
  return proc.isArray() && proc.items().size() >= 2 && proc.items()[1].isArray();
}

// The caller's locals are hidden while a callee runs: each shows what it
// hid when it was declared, and gets its own value back on return.
void suspend(CallFrame& caller) {
  for (Declared& d : caller.declared()) {
    if (!d.isLocal()) continue;
    // A name that hid nothing reads as NIL meanwhile.
    if (!d.prior) {
      if (d.hole && d.hole->refs == 1) d.hole->v.reset();
      else d.hole = xrt::makeCell();
    }
    d.saved = std::exchange(d.sym->memvar, d.prior ? d.prior : d.hole);
  }
}

void resume(CallFrame& caller) {
  for (Declared& d : caller.declared()) {
    if (!d.isLocal()) continue;
    // A value the callee gave the hidden name stays hidden behind the local.
    if (!d.prior && d.sym->memvar && !d.sym->memvar->v.isNil()) d.prior = d.sym->memvar;
    d.sym->memvar = std::move(d.saved);
  }
}

// Gives a declared name back the variable it hid; the activation's own
// cell, emptied, waits in the record for the next declaration made there.
void restoreDeclared(Declared& d) {
  if (d.prior) {
    xrt::Rc<xrt::VarCell> own = std::exchange(d.sym->memvar, std::move(d.prior));
    d.sym->memvarScope = d.priorScope;
    if (!d.byReference && own && own->refs == 1) {
      own->v.reset();
      d.spare = std::move(own);
    }
  } else {
    // A name that hid nothing keeps existing, with the value NIL. The
    // activation's own cell can stay, emptied; a caller's cannot, nor one
    // that a block keeps.
    xrt::Rc<xrt::VarCell>& cell = d.sym->memvar;
    if (d.byReference || !cell || cell->refs > 1) {
      cell = xrt::makeCell();
    } else {
      cell->v.reset();
      cell->lexical = false;
    }
    d.sym->memvarScope = xrt::memvar::Public;
  }
}

// One activation on the interpreter's stack, undone on any exit.
class Activation {
 public:
  explicit Activation(const Value& name) : st_(interpState()), caller_(st_.top()) {
    // What the caller's blocks and the caller itself declared is not the
    // callee's to see.
    hiddenFrom_ = caller_ ? caller_->boundBase : 0;
    xrt::hideBoundNames(hiddenFrom_);
    if (caller_) suspend(*caller_);
    if (st_.aCallStack.size() <= st_.nCallDepth) st_.aCallStack.push_back(std::make_unique<CallFrame>());
    // Stable: each frame has its own allocation, kept for reuse.
    frame_ = st_.aCallStack[st_.nCallDepth++].get();
    st_.pTop = frame_;
    CallFrame& f = *frame_;
    f.name = name;
    f.line = 0;
    f.nDeclared = 0;
    f.returnRequested = false;
    f.boundBase = xrt::boundNameCount();
  }
  ~Activation() {
    CallFrame& f = *frame_;
    // Every name this activation declared gets back what it hid (a
    // procedure's STATICs live on in their own cells).
    for (size_t i = f.nDeclared; i-- > 0;) restoreDeclared(f.records[i]);
    f.nDeclared = 0;
    // Regions left by RETURN or by a BREAK that goes further.
    st_.nOpenSequences -= f.sequences.size();
    f.sequences.clear();
    f.breakValue.reset();
    f.name.reset();
    --st_.nCallDepth;
    st_.pTop = caller_;
    if (caller_) resume(*caller_);
    xrt::showBoundNames(hiddenFrom_);
  }
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;
  CallFrame& frame() { return *frame_; }

 private:
  InterpState& st_;
  CallFrame* caller_;
  CallFrame* frame_ = nullptr;
  size_t hiddenFrom_ = 0;
};

// A line's jump or source line number: integers read directly.
inline int64_t whole(const Value& v) { return v.isInteger() ? v.asInteger() : v.isNumber() ? v.toInt() : 0; }

RunLine runLine(const Value& li) {
  RunLine r;
  if (li.isArray() && li.items().size() >= 2) {
    const auto& entry = li.items();
    r.jump = std::max<int64_t>(whole(entry[0]), 0);
    if (entry[1].isBlock()) {
      r.code = entry[1].blockRc();
      if (const auto* test = dynamic_cast<const ForTest*>(r.code.get()); test && test->quickable()) {
        // Their direct forms are run by runForLine(), not as statements.
        r.role = RunLine::Test;
        r.test = test;
      } else if (const auto* step = dynamic_cast<const ForStep*>(r.code.get())) {
        r.role = RunLine::Step;
        r.step = step;
      } else {
        r.direct = xrt::macro::directCode(*r.code);
      }
    }
    r.line = entry.size() > 2 ? static_cast<int>(whole(entry[2])) : 0;
  }
  if (!r.code) r.role = RunLine::Jump;
  r.special = r.role != RunLine::Statement;
  return r;
}

// Whether entry reads as the line r was built from.
bool sameLine(const RunLine& r, const Value& li) {
  if (!li.isArray() || li.items().size() < 2) return !r.code && r.jump == 0 && r.line == 0;
  const Value* entry = li.items().data();
  const size_t size = li.items().size();
  if (r.code.get() != (entry[1].isBlock() ? &entry[1].blk() : nullptr)) return false;
  if (r.jump != std::max<int64_t>(whole(entry[0]), 0)) return false;
  return r.line == (size > 2 ? static_cast<int>(whole(entry[2])) : 0);
}

// Whether the table still says what the lines array says: every entry
// reads as the line it was built from. Entries of the usual form (three
// items, integer jump and line number) compare without conversions.
bool current(const LineTable& t, const xrt::ArrayData& lines) {
  if (t.source != &lines || t.lines.size() != lines.items().size()) return false;
  const RunLine* r = t.lines.data();
  for (const Value& li : lines.items()) {
    bool plain = false;
    if (li.isArray()) [[likely]] {
      const std::vector<Value>& entry = li.items();
      if (entry.size() == 3) [[likely]] {
        const Value& jump = entry[0];
        const Value& code = entry[1];
        const Value& line = entry[2];
        if (jump.isInteger() && line.isInteger() && jump.asInteger() >= 0) [[likely]] {
          if (r->code.get() != (code.isBlock() ? &code.blk() : nullptr) || r->jump != jump.asInteger() ||
              r->line != static_cast<int>(line.asInteger()))
            return false;
          plain = true;
        }
      }
    }
    if (!plain && !sameLine(*r, li)) return false;
    ++r;
  }
  return true;
}

// Whether line c is a FOR's condition whose loop is its body of plain
// statements, then its step, then the jump back to c: the shape
// runPasses() runs.
bool plainForBody(const std::vector<RunLine>& run, int64_t c) {
  const RunLine& test = run[c - 1];
  if (test.role != RunLine::Test) return false;
  const int64_t back = test.jump;  // on failure the loop goes on after it
  const int64_t stepAt = back - 1;
  if (stepAt <= c || back > static_cast<int64_t>(run.size())) return false;
  const RunLine& jumpBack = run[back - 1];
  const RunLine& step = run[stepAt - 1];
  if (jumpBack.role != RunLine::Jump || jumpBack.jump != c - 1 || step.role != RunLine::Step || step.jump != 0 || step.next != c)
    return false;
  for (int64_t k = c + 1; k < stepAt; ++k) {
    const RunLine& body = run[k - 1];
    if (body.role != RunLine::Statement || body.jump != 0 || !body.direct || body.next != k + 1)
      return false;
  }
  return true;
}

void build(LineTable& t, const xrt::ArrayData& lines) {
  t.source = &lines;
  std::vector<RunLine>& run = t.lines;
  run.clear();
  run.reserve(lines.items().size());
  for (const Value& li : lines.items()) run.push_back(runLine(li));
  const int64_t n = static_cast<int64_t>(run.size());
  // Where each line goes on to: past the unconditional jumps that follow it
  // (a loop's jump back goes straight to its condition).
  for (int64_t k = n; k >= 1; --k) {
    RunLine& r = run[k - 1];
    int64_t next = k + 1;
    for (int hops = 0; next <= n && hops < 8; ++hops) {
      const RunLine& t2 = run[next - 1];
      if (t2.code || t2.jump == 0) break;
      next = t2.jump + 1;
    }
    r.next = next;
  }
  for (int64_t c = 1; c <= n; ++c) run[c - 1].plainBody = plainForBody(run, c);
}

xrt::Rc<LineTable> lineTable(const xrt::ArrayData& lines) {
  InterpState& st = interpState();
  auto key = reinterpret_cast<uintptr_t>(&lines);
  xrt::Rc<LineTable>& slot = st.aLineTables[(key >> 4 ^ key >> 10) % st.aLineTables.size()];
  // No array changed since the table last read as its lines (and the lines
  // array still stands: an array that ends counts as a change).
  if (slot && slot->source == &lines && slot->checkedAt == xrt::arrayChanges) [[likely]]
    return slot;
  if (slot && current(*slot, lines)) {
    slot->checkedAt = xrt::arrayChanges;
    return slot;
  }
  // A table that running activations still hold stays as it is.
  if (!slot || slot->refs > 1) slot = xrt::make<LineTable>();
  build(*slot, lines);
  slot->checkedAt = xrt::arrayChanges;
  return slot;
}

// Runs passes of the FOR loop whose condition, line c, has just held and
// whose body is plain statements (plainForBody()), as long as its step
// and condition keep their integer forms; returns the line to go on with:
// past the loop, or the step or condition line to be run as a block.
// at and jump follow the line running, as the caller's handlers read them.
int64_t runPasses(const RunLine* run, int64_t c, int64_t& at, int64_t& jump, CallFrame& frame) {
  const RunLine& test = run[c - 1];
  const int64_t stepAt = test.jump - 1;
  const RunLine& step = run[stepAt - 1];
  jump = 0;
  for (;;) {
    for (int64_t k = c + 1; k < stepAt; ++k) {
      at = k;
      const RunLine& body = run[k - 1];
      frame.line = body.line;
      body.direct();
      if (frame.returnRequested) return k + 1;
    }
    at = stepAt;
    frame.line = step.line;
    const int passed = stepAndTest(*step.step, *test.test);
    if (passed == -1) return stepAt;
    at = c;
    frame.line = test.line;
    if (passed < 0) return c;
    if (!passed) return test.jump + 1;
  }
}

// Runs line at, a FOR's condition or step: in its integer form when it has
// it (a condition that holds over a plain body goes on to whole passes),
// else its block as any line's. Returns the line to go on with.
int64_t runForLine(const RunLine* run, int64_t at, int64_t& current, int64_t& jump, CallFrame& frame) {
  const RunLine& r = run[at - 1];
  if (r.role == RunLine::Step) {
    if (r.step->quick()) return r.next;
  } else if (const int passed = r.test->quick(); passed >= 0) {
    if (!passed) return r.jump + 1;
    return r.plainBody ? runPasses(run, at, current, jump, frame) : r.next;
  }
  const xrt::macro::DirectCode& code = r.role == RunLine::Step ? r.step->direct() : r.test->direct();
  xrt::Args noArgs;
  const Value result = code ? code() : r.code->eval(noArgs);
  return (r.jump != 0 && result.isLogical() && !result.asLogical()) ? r.jump + 1 : r.next;
}

xrt::Symbol* const kExecSymbol = xrt::intern("VX_EXECPROCEDURE");

// The same break value: the same object, or the same plain value.
bool sameBreak(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  if (a.heap() || b.heap()) return a.heap() == b.heap();
  return a.isNil() || (a.isNumber() && a.asDouble() == b.asDouble());
}

}  // namespace

Value execProcedure(const Value& proc, xrt::Args args) {
  runProcedure(proc, args);
  return interpState().xProcResult;
}

void runProcedure(const Value& proc, xrt::Args args) {
  InterpState& st = interpState();
  if (!validProc(proc)) return;
  const Value& name = proc.items()[0];
  const Value& lines = proc.items()[1];
  // The procedure's own runtime frame owns the privates that its undeclared
  // assignments create; it ends after the activation has put back what its
  // declarations hid.
  xrt::FrameGuard runtimeFrame(kExecSymbol, args);
  Activation act(name);
  CallFrame& frame = act.frame();
  // The lines as the activation runs them: a table it holds on to, so that
  // changes a script makes to the lines array affect only later calls.
  const xrt::Rc<LineTable> table = lineTable(lines.arr());
  const std::vector<RunLine>& run = table->lines;
  const int64_t n = static_cast<int64_t>(run.size());
  xrt::Args noArgs;
  // The lines run at one depth of the machine stack: checked once here for
  // the lines run directly; when it is low, each line's block raises
  // BASE/1301 as it runs.
  const bool direct = !xrt::MachineStack::isLow();
  int64_t i = 1;
  int64_t jump = 0;
  // One protected section for all lines: a break abandons the line it
  // happened in and the loop resumes with the next one. A condition that
  // fails takes its jump, so that a loop whose condition keeps failing ends
  // instead of running on.
  xrt::SequenceMark mark;
  for (;;) {
    try {
      // 1 <= i <= n in one comparison.
      while (static_cast<uint64_t>(i) - 1 < static_cast<uint64_t>(n)) {
        const RunLine& r = run[i - 1];
        jump = r.jump;
        if (r.special) [[unlikely]] {
          if (r.role == RunLine::Jump) {
            i = jump != 0 ? jump + 1 : i + 1;
            continue;
          }
          // A FOR's condition or step, in its integer form when it has it.
          if (direct) {
            frame.line = r.line;
            i = runForLine(run.data(), i, i, jump, frame);
            if (frame.returnRequested) break;
            continue;
          }
        }
        int64_t next = r.next;
        frame.line = r.line;
        // The procedure's frame stands for its lines: no frame per line.
        // Used where it was made: copying a value just built stalls the CPU.
        const Value result = direct && r.direct ? r.direct() : r.code->eval(noArgs);
        i = (jump != 0 && result.isLogical() && !result.asLogical()) ? jump + 1 : next;
        if (frame.returnRequested) break;
      }
      break;
    } catch (xrt::Break& b) {
      if (st.xOverflowBreak.heap()) {
        if (b.value.heap() == st.xOverflowBreak.heap() && st.nCallDepth > 1) throw;
        st.xOverflowBreak.reset();
      }
      mark.restore();
      if (frame.returnRequested) break;
      // An error the run handler reported ends its line only; any other
      // BREAK lands in the innermost BEGIN SEQUENCE, here or in a caller.
      const bool reported = st.bReportedBreak && sameBreak(b.value, st.xReportedBreak);
      st.bReportedBreak = false;
      st.xReportedBreak.reset();
      if (!reported && st.nOpenSequences > 0) {
        if (frame.sequences.empty()) throw;
        i = frame.sequences.back();
        frame.sequences.pop_back();
        --st.nOpenSequences;
        frame.breakValue = std::move(b.value);
        continue;
      }
      i = jump != 0 ? jump + 1 : run[i - 1].next;
    }
  }
  // A procedure that ends without RETURN yields NIL, not what its last
  // callee returned.
  if (!frame.returnRequested) st.xProcResult.reset();
}

// Owned by the module state.
ProcCache& procCacheOf(xrt::Symbol* sym) {
  auto* cache = static_cast<ProcCache*>(sym->cache);
  if (!cache) {
    cache = interpState().aProcCaches.emplace_back(std::make_unique<ProcCache>()).get();
    sym->cache = cache;
  }
  return *cache;
}

namespace {

long findProcedureAs(const Value& table, xrt::Symbol* sym, std::string_view name) {
  if (!table.isArray()) return -1;
  const auto& procs = table.items();
  auto nameAt = [&](size_t i) -> const Value* {
    const Value& p = procs[i];
    if (!p.isArray() || p.items().empty() || !p.items()[0].isString()) return nullptr;
    return &p.items()[0];
  };
  auto* cache = static_cast<ProcCache*>(sym->cache);
  if (cache && cache->table == &table.arr() && cache->index < procs.size()) {
    const Value* n = nameAt(cache->index);
    // The same string object as last time reads the same (table entries
    // are replaced, not edited in place); another one is compared.
    if (n && n->heap() == cache->nameText.heap() && n->str().size() == name.size())
      return static_cast<long>(cache->index);
    if (n && n->str() == name) {
      cache->nameText = *n;
      return static_cast<long>(cache->index);
    }
  }
  for (size_t i = 0; i < procs.size(); ++i) {
    const Value* n = nameAt(i);
    if (n && n->str() == name) {
      ProcCache& c = procCacheOf(sym);
      c.table = &table.arr();
      c.index = i;
      c.nameText = *n;
      return static_cast<long>(i);
    }
  }
  return -1;
}

}  // namespace

void noteModuleProcedure(xrt::Symbol* sym) {
  ProcCache& c = procCacheOf(sym);
  if (!c.moduleName) ++interpState().nModuleNames;
  c.moduleName = true;
}

bool isModuleProcedure(const xrt::Symbol* sym) {
  auto* cache = static_cast<const ProcCache*>(sym->cache);
  return cache && cache->moduleName;
}

long findProcedure(const Value& table, std::string_view name) {
  if (!table.isArray()) return -1;
  return findProcedureAs(table, nameSymbol(name), name);
}

long findProcedure(const Value& table, xrt::Symbol* sym) { return findProcedureAs(table, sym, sym->name); }

long findProcedure(const Value& table, xrt::Symbol* sym, std::string_view name) {
  return findProcedureAs(table, sym, name);
}

void syncRuntimeLines() {
  InterpState& st = interpState();
  xrt::CallStack& cs = xrt::CallStack::instance();
  size_t frame = st.nCallDepth;
  for (size_t level = 0; level < cs.depth() && frame > 0; ++level) {
    xrt::Frame* f = cs.at(level);
    if (f->fn == kExecSymbol && !f->isBlock) f->line = st.aCallStack[--frame]->line;
  }
}

void setPendingArgs(Value args) {
  InterpState& st = interpState();
  st.pPendingLent = nullptr;
  st.aPendingArgs = args.isArray() ? std::move(args) : Value::newArray();
  st.nPendingPos = 0;
}

void keepUntakenArgs() {
  InterpState& st = interpState();
  const Value* lent = st.pPendingLent;
  const size_t count = st.nPendingLent;
  const size_t pos = st.nPendingPos;
  st.pPendingLent = nullptr;
  // The array of the arguments kept last time is refilled when nothing
  // else holds it.
  if (st.aPendingArgs.isArray() && st.aPendingArgs.heap()->refs == 1)
    st.aPendingArgs.mutableItems().assign(lent, lent + count);
  else
    st.aPendingArgs = Value::array(std::vector<Value>(lent, lent + count));
  st.nPendingPos = pos;
}

void setProcResult(Value v) { interpState().xProcResult = std::move(v); }
const Value& procResult() { return interpState().xProcResult; }

std::string shownName(const std::string& name) {
  for (const std::string& prefix : interpState().aModulePrefixes) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (xrt::Symbol* sym = xrt::findSymbol(name); sym && isModuleProcedure(sym)) return name.substr(prefix.size());
  }
  return name;
}

std::string procName(long level) {
  InterpState& st = interpState();
  if (level < 0 || static_cast<size_t>(level) >= st.nCallDepth) return {};
  const Value& n = st.aCallStack[st.nCallDepth - 1 - level]->name;
  return n.isString() ? shownName(n.str()) : std::string();
}

int procLine(long level) {
  InterpState& st = interpState();
  if (level < 0 || static_cast<size_t>(level) >= st.nCallDepth) return 0;
  return st.aCallStack[st.nCallDepth - 1 - level]->line;
}

void setReturn(Value v) { returnWith(interpState(), std::move(v)); }

void callProcedure(const Value& proc, xrt::Args args) {
  InterpState& st = interpState();
  // The arguments stay where the caller put them while the call runs;
  // by-reference ones stay references, so that the parameters they become
  // share the caller's variables.
  const Value* lent = args.span().data();
  lendPendingArgs(st, lent, args.span().size());
  struct Withdraw {
    InterpState& st;
    const Value* lent;
    ~Withdraw() { withdrawPendingArgs(st, lent); }
  } withdraw{st, lent};
  runProcedure(proc, args);
}

namespace {

// The procedure names a method name stands for, worked out when the name
// string (or the run's module) is new to its slot.
const MethodName& methodName(InterpState& st, const Value& text) {
  auto key = reinterpret_cast<uintptr_t>(text.heap());
  MethodName& m = st.aMethodNames[(key >> 4 ^ key >> 10) % st.aMethodNames.size()];
  if (m.text.heap() == text.heap() && text.isString() && m.module.heap() == st.cRunModule.heap() &&
      m.module.type() == st.cRunModule.type() && m.moduleNames == st.nModuleNames) [[likely]]
    return m;
  m.text = text;
  m.module = st.cRunModule;
  m.moduleNames = st.nModuleNames;
  m.plainName = xrt::upper(text.isString() ? text.view() : std::string_view());
  m.plain = nameSymbol(m.plainName);
  m.prefixed = nullptr;
  const std::string prefix = st.runModulePrefix();
  if (!prefix.empty()) {
    m.prefixedName = prefix + m.plainName;
    // A name the compiler never gave a module's procedure is in no table.
    xrt::Symbol* sym = xrt::findSymbol(m.prefixedName);
    if (sym && isModuleProcedure(sym)) m.prefixed = sym;
  }
  return m;
}

}  // namespace

Value execMethod(const Value& name, xrt::Args args) {
  InterpState& st = interpState();
  const MethodName& m = methodName(st, name);
  const Value* tables[] = {&st.aRunningProcs, &st.aRunProcs};
  for (const Value* table : tables) {
    long index = m.prefixed ? findProcedure(*table, m.prefixed, m.prefixedName) : -1;
    if (index < 0) index = findProcedure(*table, m.plain, m.plainName);
    if (index < 0) continue;
    st.xProcResult.reset();
    Value proc = table->items()[index];
    callProcedure(proc, args);
    return st.xProcResult;
  }
  ++st.nErrorsReported;
  showMessage("Missing Method: " + m.plainName);
  // NIL, not whatever the last procedure returned.
  return Value();
}

}  // namespace vx

using xrt::Value;

XRT_FUNC(VX_EXECPROCEDURE) { return vx::execProcedure(args[0]); }

XRT_FUNC(VX_SETRETURN) {
  vx::setReturn(args[0]);
  return Value();
}

XRT_FUNC(VX_PROCNAME) { return Value::string(vx::procName(static_cast<long>(args[0].toInt()))); }

XRT_FUNC(VX_PROCLINE) { return Value::integer(vx::procLine(static_cast<long>(args[0].toInt()))); }

XRT_FUNC(VX_QSELF) {
  vx::InterpState& st = vx::interpState();
  if (args[0].isObject()) {
    Value old = st.oCurrentSelf;
    st.oCurrentSelf = args[0];
    return old;
  }
  // The class system knows the object of the running method for every kind
  // of method (inline, function symbol, error handler).
  Value running = xrt::currentSelf();
  return running.isObject() ? running : st.oCurrentSelf;
}

XRT_FUNC(VX_EXECMETHOD) {
  // The inline method passes all nine parameters on; its own frame (self,
  // then the arguments) tells how many the sender gave.
  int count = std::max(args.count() - 1, 0);
  if (const xrt::Frame* method = xrt::CallStack::instance().at(1); method && method->isBlock && method->args.count() >= 1)
    count = std::min(count, method->args.count() - 1);
  const Value name = args[0].isString() ? args[0] : Value::string("");
  if (count == 0) return vx::execMethod(name, xrt::Args());
  // The method takes the arguments' values where they stand.
  std::span<Value> passed = args.span().subspan(1, static_cast<size_t>(count));
  if (std::none_of(passed.begin(), passed.end(), [](const Value& v) { return v.isRef(); }))
    return vx::execMethod(name, xrt::Args(passed.data(), count));
  std::vector<Value> values;
  for (const Value& v : passed) values.push_back(v.deref());
  return vx::execMethod(name, xrt::Args(values.data(), count));
}
