/*
 * Turns preprocessed script text, one source line at a time, into a table of procedures, each a
 * name with an array of code lines. compileLine repairs the table and counter it is given, splits
 * the line at semicolons and hands each statement to a LineCompiler, which opens a procedure,
 * evaluates statics, handles a control marker or compiles plain code. Control structures become
 * jumps: opening markers push records onto stacks in the shared interpreter state, so a structure
 * can span many calls, and closing markers pop them and patch the jumps.
 */
#include "interp/compiler.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "interp/executor.hpp"
#include "interp/loop_blocks.hpp"
#include "interp/marker_blocks.hpp"
#include "interp/sequences.hpp"
#include "interp/state.hpp"
#include "interp/text.hpp"
#include "pp/messages.hpp"
#include "xrt/error.hpp"
#include "xrt/macro.hpp"
#include "xrt/symbol.hpp"

namespace vx {
namespace {

using xrt::Value;

// The mixed case keeps it apart from names given after VX_PROC, which statement() upper-cases.
const char* const kImpliedMain = "Implied_Main";

Value compileBlock(std::string_view text) { return compileStatement(text); }

Value makeLine(int jump, Value code, int lineNo) {
  std::vector<Value> items{Value::integer(jump), std::move(code), Value::integer(lineNo)};
  return Value::array(std::move(items));
}

const char* kindWord(char kind);

// A structure a procedure or a text leaves open.
void reportUnclosed(const NestEntry& n) {
  ++interpState().nErrorsReported;
  showMessage(n.proc + " (" + std::to_string(n.line) + ") " + kindWord(n.kind));
}

const char* kindWord(char kind) {
  switch (kind) {
    case 'F': return "FOR with no NEXT";
    case 'W': return "DO WHILE with no ENDDO";
    case 'C': return "DO CASE with no ENDCASE";
    case 'S': return "BEGIN SEQUENCE with no END";
    // The 'I' entries pushed for IF end up here.
    default: return "IF with no ENDIF";
  }
}

// "( c, a, b )": three expressions in one pair of parentheses.
bool isIifCall(std::string_view cond) {
  cond = text::trim(cond);
  // The first parenthesis must close at the very end: "(a) .and. (b)" also starts and ends with
  // parentheses, but its first one closes early, so it remains an IF condition.
  if (cond.size() < 2 || cond.front() != '(' || cond.back() != ')') return false;
  return text::closingParen(cond) == cond.size() - 1 && text::splitArguments(cond.substr(1, cond.size() - 2)).size() == 3;
}

bool isTextStatement(std::string_view stmt) {
  if (!text::startsWith(stmt, "text ")) return false;
  // Two plain identifiers are required, so an assignment to a variable named text, such as "text
  // := 5", is still compiled as code.
  std::vector<std::string_view> fns = text::splitArguments(stmt.substr(5));
  return fns.size() == 2 && text::isIdentifier(text::trim(fns[0])) && text::isIdentifier(text::trim(fns[1]));
}

// One call of compileLine: the table being filled and the current procedure.
class LineCompiler {
 public:
  // Holds references to the caller's table and counter, so a procedure opened here is seen by the
  // caller and by the next compileLine.
  LineCompiler(int lineNo, Value& table, Value& initExit, int& counter)
      : lineNo_(lineNo), table_(table), initExit_(initExit), counter_(counter), st_(interpState()) {}

  void statement(std::string_view stmt);

 private:
  // ---- the current procedure ----
  void ensureProc() {
    // Code that comes before any VX_PROC goes into an implied procedure, made only when a first
    // line needs it.
    if (counter_ == 0) newProc(kImpliedMain, 0);
  }
  void newProc(std::string name, int list) {
    // Structures cannot cross procedures: whatever is still open is reported and dropped before
    // the counter moves on, so later closing markers cannot patch the new lines.
    closeOpenStructures();
    ++counter_;
    auto& procs = table_.mutableItems();
    if (procs.size() < static_cast<size_t>(counter_)) procs.resize(counter_);
    std::vector<Value> entry{Value::string(std::move(name)), Value::newArray()};
    procs[counter_ - 1] = Value::array(std::move(entry));
    // list is 1 for an INIT procedure and 2 for an EXIT one, and the matching half of initExit
    // gets the procedure's number, counted from 1. Without a usable pair the procedure is still
    // compiled, just not listed.
    if (list > 0 && initExit_.isArray() && initExit_.items().size() >= 2 && initExit_.items()[list - 1].isArray())
      initExit_.mutableItems()[list - 1].mutableItems().push_back(Value::integer(counter_));
  }
  // Needs an open procedure: with counter_ at 0 the index would be out of range, so callers run
  // ensureProc() or test the counter first.
  Value& linesValue() { return table_.mutableItems()[counter_ - 1].mutableItems()[1]; }
  std::vector<Value>& lines() { return linesValue().mutableItems(); }
  xrt::Rc<xrt::ArrayData> linesRc() { return linesValue().arrayRc(); }
  // The number of lines so far, which is also the number of the last line. L() + 1 is therefore
  // the line the next add() will create.
  int L() { return counter_ ? static_cast<int>(lines().size()) : 0; }
  void add(int jump, Value code) {
    ensureProc();
    lines().push_back(makeLine(jump, std::move(code), lineNo_));
  }
  void addCode(std::string_view text) {
    // Compiled first: a statement that does not compile opens no procedure.
    Value code = text.empty() ? Value() : compileBlock(text);
    add(0, std::move(code));
  }
  // Sets the jump of line k, counted from 1, once its target is known; a number outside the
  // current lines is ignored.
  void patch(int k, int v) {
    auto& ls = lines();
    if (k >= 1 && static_cast<size_t>(k) <= ls.size() && ls[k - 1].isArray() && !ls[k - 1].items().empty())
      ls[k - 1].mutableItems()[0] = Value::integer(v);
  }

  // ---- structure stacks ----
  void dropStale();
  // Takes the current lines array as owner, so ensureProc() must have run before. dropStale()
  // later compares this owner to tell whether the entry belongs to the procedure being compiled.
  void pushNest(char kind) { st_.aNestKinds.push_back({kind, linesRc(), procLabel(), lineNo_}); }
  // The current procedure as messages name it.
  std::string procLabel() {
    if (counter_ == 0) return kImpliedMain;
    const Value& name = table_.items()[counter_ - 1].items()[0];
    return name.isString() ? shownName(name.str()) : std::string();
  }
  // A control statement that does not fit the open structures: reported
  // with its procedure and line, and dropped.
  void mismatch(const char* text) {
    ++st_.nErrorsReported;
    showMessage(procLabel() + " (" + std::to_string(lineNo_) + ") " + text);
  }
  void popNest() {
    if (!st_.aNestKinds.empty()) st_.aNestKinds.pop_back();
  }
  LoopRecord* loop() { return st_.aLoopStack.empty() ? nullptr : &st_.aLoopStack.back(); }
  CondRecord* cond() { return st_.aCondStack.empty() ? nullptr : &st_.aCondStack.back(); }
  SeqRecord* seq() { return st_.aSeqStack.empty() ? nullptr : &st_.aSeqStack.back(); }
  // Lines that leave the BEGIN SEQUENCE regions a jump to the innermost
  // loop passes.
  void leaveSequences();

  // ---- control statements ----
  void control(std::string_view stmt);
  void doFor(std::string_view rest);
  void closeFor(LoopRecord rec);
  void closeWhile(LoopRecord rec);
  void closeCond(CondRecord rec);
  void closeSeq(SeqRecord rec);
  void openWhile(std::string_view condition);
  void doCall(std::string_view rest);

  int lineNo_;
  Value& table_;
  Value& initExit_;
  int& counter_;
  InterpState& st_;
};

// Removes records left open by another procedure (another table, or a text
// compiled before): they must never patch the current lines.
void LineCompiler::dropStale() {
  // With no procedure open, no record can belong to the current one, so all of them go.
  if (counter_ == 0) {
    closeOpenStructures();
    return;
  }
  xrt::ArrayData* cur = &linesValue().arr();
  bool stale = false;
  // Records are matched by the identity of their lines array, not by procedure name, so two
  // procedures with the same name in different tables are kept apart.
  for (auto& n : st_.aNestKinds) stale |= n.owner.get() != cur;
  for (auto& c : st_.aCondStack) stale |= c.owner.get() != cur;
  for (auto& l : st_.aLoopStack) stale |= l.owner.get() != cur;
  for (auto& q : st_.aSeqStack) stale |= q.owner.get() != cur;
  if (!stale) return;
  std::vector<NestEntry> kinds;
  for (auto& n : st_.aNestKinds) {
    // Only the nest entries are reported; the other three stacks describe the same structures and
    // would repeat the message.
    if (n.owner.get() == cur) kinds.push_back(n);
    else reportUnclosed(n);
  }
  st_.aNestKinds = std::move(kinds);
  std::erase_if(st_.aCondStack, [&](const CondRecord& c) { return c.owner.get() != cur; });
  std::erase_if(st_.aLoopStack, [&](const LoopRecord& l) { return l.owner.get() != cur; });
  std::erase_if(st_.aSeqStack, [&](const SeqRecord& q) { return q.owner.get() != cur; });
}

void LineCompiler::leaveSequences() {
  // Walks from the innermost structure outwards and stops at the first loop. A LOOP inside two
  // sequences inside a DO WHILE adds two end lines, while a sequence around the loop stays open;
  // IF and CASE entries are passed over.
  for (size_t k = st_.aNestKinds.size(); k-- > 0;) {
    char kind = st_.aNestKinds[k].kind;
    if (kind == 'F' || kind == 'W') return;
    if (kind == 'S') add(0, sequenceEndBlock());
  }
}

void LineCompiler::statement(std::string_view stmt) {
  if (text::startsWith(stmt, "#line")) return;
  // Evaluated at once instead of being stored as a line, and only before the first procedure.
  // Inside a procedure the same statement falls through and is compiled as ordinary code.
  if (counter_ == 0 && text::startsWith(stmt, "VX_Statics")) {
    // File-wide, also when a running procedure compiles the text.
    st_.nCompileLine = lineNo_;
    struct FileStatics {
      bool& flag;
      bool saved = flag;
      explicit FileStatics(bool& f) : flag(f) { flag = true; }
      // Restores the earlier value also when the evaluation throws.
      ~FileStatics() { flag = saved; }
    } fileStatics(st_.bFileStatics);
    xrt::macro::evaluate(stmt);
    return;
  }
  if (text::startsWith(stmt, "VX_PROC")) {
    size_t blank = stmt.find(' ');
    // A marker with no blank after it gives an empty name.
    std::string name = blank == std::string_view::npos ? std::string() : xrt::upper(text::trim(stmt.substr(blank + 1)));
    int list = 0;
    if (text::startsWith(stmt, "VX_PROC_PRG")) {
      // A module's own procedure is stored under prefix plus name and noted as such. The call
      // lookup builds the same prefixed name and accepts it only if it was noted here, so both
      // sides must join the two in the same way.
      std::string prefix = st_.runModulePrefix();
      if (!prefix.empty() && std::find(st_.aModulePrefixes.begin(), st_.aModulePrefixes.end(), prefix) ==
                                 st_.aModulePrefixes.end())
        st_.aModulePrefixes.push_back(prefix);
      name = prefix + name;
      noteModuleProcedure(xrt::intern(name));
    }
    else if (text::startsWith(stmt, "VX_PROC_INIT")) list = 1;
    else if (text::startsWith(stmt, "VX_PROC_EXIT")) list = 2;
    newProc(std::move(name), list);
    return;
  }
  if (text::startsWith(stmt, "VX__")) {
    control(stmt);
    return;
  }
  // "text <line function>, <end function>": what a TEXT command leaves; the
  // reader has turned the block's lines into calls of the functions.
  if (isTextStatement(stmt)) return;
  // "target = value" is an assignment: make it ":=".
  std::string fixed(stmt);
  // The colon goes in front of the equals sign found, so "a = 1" becomes "a := 1".
  if (size_t eq = text::assigningEquals(fixed); eq != text::npos) fixed.insert(eq, 1, ':');
  addCode(fixed);
}

void LineCompiler::control(std::string_view stmt) {
  // Has to come first: the branches below patch lines by number, and a record left by another
  // procedure would change unrelated lines of this one.
  dropStale();
  auto is = [&](std::string_view marker) { return text::startsWith(stmt, marker); };
  auto rest = [&](size_t markerLen) { return text::trim(stmt.substr(markerLen)); };

  // Markers are matched by prefix, so longer ones are tested before those they begin with: ELSEIF
  // before ELSE, and ENDDO, ENDSEQ, ENDCASE and ENDIF before the bare END. The number given to
  // rest() is the length of the marker to skip.
  if (is("VX__FOR")) {
    doFor(rest(7));
  } else if (is("VX__NEXT")) {
    LoopRecord* rec = loop();
    if (!rec || rec->kind != 'F') {
      mismatch("NEXT does not match FOR");
      return;
    }
    LoopRecord r = std::move(*rec);
    st_.aLoopStack.pop_back();
    closeFor(std::move(r));
    popNest();
  } else if (is("VX__WHILE")) {
    openWhile(rest(9));
  } else if (is("VX__LOOP")) {
    LoopRecord* rec = loop();
    if (!rec) {
      mismatch("LOOP with no loop in sight!");
      return;
    }
    int c = rec->condition;
    Value step = rec->step;
    // The sequences are left before the step and the jump back, since nothing after the jump would
    // run. A FOR needs its own copy of the step here because the jump goes past the one NEXT adds.
    leaveSequences();
    if (rec->kind == 'F') add(0, step);
    add(c - 1, Value());
  } else if (is("VX__EXIT")) {
    LoopRecord* rec = loop();
    if (!rec) {
      mismatch("EXIT with no loop in sight!");
    } else {
      leaveSequences();
      // Taken after leaveSequences(), which may add lines; L() + 1 is the empty line added below,
      // whose jump is filled in when the loop closes.
      loop()->exits.push_back(L() + 1);
    }
    addCode("");
  } else if (is("VX__ENDDO")) {
    popNest();
    LoopRecord* rec = loop();
    if (!rec) {
      mismatch("ENDDO does not match WHILE");
      return;
    }
    LoopRecord r = std::move(*rec);
    st_.aLoopStack.pop_back();
    // ENDDO closing a FOR still advances the control variable.
    if (r.kind == 'F') closeFor(std::move(r));
    else closeWhile(std::move(r));
  } else if (is("VX__SEQ")) {
    ensureProc();
    pushNest('S');
    // The record keeps this block so that the recover line can be set in it later, when RECOVER or
    // the end of the structure is reached. A bodyEnd of 0 means no RECOVER has been seen.
    Value begin = sequenceBeginBlock();
    add(0, begin);
    st_.aSeqStack.push_back({begin, 0, linesRc()});
  } else if (is("VX__RECOVER")) {
    SeqRecord* rec = seq();
    if (!rec || rec->bodyEnd > 0 || st_.aNestKinds.empty() || st_.aNestKinds.back().kind != 'S') {
      mismatch("RECOVER does not match BEGIN SEQUENCE");
      return;
    }
    add(0, sequenceEndBlock());
    rec = seq();
    rec->bodyEnd = L();
    // A BREAK continues with the first recover line.
    setRecoverLine(rec->begin, L() + 1);
    std::string_view target = rest(11);
    if (!target.empty()) {
      Value assign = recoverUsingBlock(target);
      if (assign.isBlock()) add(0, assign);
    }
  } else if (is("VX__ENDSEQ")) {
    if (st_.aNestKinds.empty() || st_.aNestKinds.back().kind != 'S' || !seq()) {
      mismatch("END SEQUENCE does not match BEGIN SEQUENCE");
      return;
    }
    SeqRecord r = std::move(*seq());
    st_.aSeqStack.pop_back();
    closeSeq(std::move(r));
    popNest();
  } else if (is("VX__DOCASE")) {
    ensureProc();
    pushNest('C');
    // pending is 0 until the first CASE, which tells that CASE there is no earlier branch to
    // close.
    st_.aCondStack.push_back({0, {}, 'C', false, linesRc()});
    addCode("");
  } else if (is("VX__CASE")) {
    CondRecord* rec = cond();
    if (!rec || rec->kind != 'C' || rec->elseSeen) {
      mismatch("CASE does not match DO CASE");
      addCode("");
      return;
    }
    if (rec->pending > 0) {
      add(0, Value());
      rec = cond();
      rec->ends.push_back(L());
      patch(rec->pending, L());
    }
    rec->pending = L() + 1;
    addCode(rest(8));
  } else if (is("VX__OTHERWISE")) {
    CondRecord* rec = cond();
    if (!rec || rec->kind != 'C' || rec->elseSeen) {
      mismatch("OTHERWISE does not match DO CASE");
      addCode("");
      return;
    }
    rec->elseSeen = true;
    // With no CASE before it there is nothing to skip, and the line added below keeps a jump of 0.
    if (rec->pending > 0) {
      patch(rec->pending, L() + 1);
      rec->pending = L() + 1;
    }
    addCode("");
  } else if (is("VX__ENDCASE")) {
    popNest();
    CondRecord* rec = cond();
    if (!rec) {
      mismatch("ENDCASE with no DO CASE in sight!");
      return;
    }
    CondRecord r = std::move(*rec);
    st_.aCondStack.pop_back();
    closeCond(std::move(r));
  } else if (is("VX__DO ")) {
    doCall(rest(6));
  } else if (is("VX__IF") && isIifCall(rest(6))) {
    // if( c, a, b ) as a statement: the function, not an IF.
    addCode("IIF" + std::string(rest(6)));
  } else if (is("VX__IF")) {
    ensureProc();
    pushNest('I');
    // pending names the condition line that is about to be added; its jump is unknown until
    // ELSEIF, ELSE or the end.
    st_.aCondStack.push_back({L() + 1, {}, 'I', false, linesRc()});
    addCode(rest(6));
  } else if (is("VX__ELSEIF")) {
    CondRecord* rec = cond();
    if (!rec || rec->kind != 'I' || rec->elseSeen) {
      mismatch("ELSEIF does not match IF");
      return;
    }
    // Closes the previous branch the way a second CASE does: the empty line jumps to the end, and
    // the false condition lands on it and goes on to the new condition.
    add(0, Value());
    rec = cond();
    rec->ends.push_back(L());
    patch(rec->pending, L());
    rec->pending = L() + 1;
    addCode(rest(10));
  } else if (is("VX__ELSE")) {
    CondRecord* rec = cond();
    if (!rec || rec->kind != 'I' || rec->elseSeen) {
      mismatch("ELSE does not match IF");
      return;
    }
    rec->elseSeen = true;
    patch(rec->pending, L() + 1);
    rec->pending = L() + 1;
    addCode("");
  } else if (is("VX__ENDIF")) {
    popNest();
    CondRecord* rec = cond();
    if (!rec) {
      mismatch("ENDIF does not match IF");
      return;
    }
    CondRecord r = std::move(*rec);
    st_.aCondStack.pop_back();
    closeCond(std::move(r));
  } else if (is("VX__END")) {
    if (st_.aCondStack.empty() && st_.aLoopStack.empty() && st_.aSeqStack.empty()) {
      mismatch("END with no Flow-Control structure in sight!");
      return;
    }
    // The innermost structure of the kind aNestKinds names, else any.
    char kind = st_.aNestKinds.empty() ? 0 : st_.aNestKinds.back().kind;
    auto closeLoop = [&] {
      LoopRecord r = std::move(st_.aLoopStack.back());
      st_.aLoopStack.pop_back();
      if (r.kind == 'F') closeFor(std::move(r));
      else closeWhile(std::move(r));
    };
    auto closeIf = [&] {
      CondRecord r = std::move(st_.aCondStack.back());
      st_.aCondStack.pop_back();
      closeCond(std::move(r));
    };
    auto closeSequence = [&] {
      SeqRecord r = std::move(st_.aSeqStack.back());
      st_.aSeqStack.pop_back();
      closeSeq(std::move(r));
    };
    // If the stack for the named kind is empty, the choice falls to conditions, then loops, then
    // sequences. The check above guarantees that one stack has a record, so the last branch finds
    // a sequence.
    if (kind == 'S' && !st_.aSeqStack.empty()) closeSequence();
    else if ((kind == 'F' || kind == 'W') && !st_.aLoopStack.empty()) closeLoop();
    else if (!st_.aCondStack.empty()) closeIf();
    else if (!st_.aLoopStack.empty()) closeLoop();
    else closeSequence();
    popNest();
  } else {
    // A marker that matches none of the above is compiled as plain code.
    addCode(stmt);
  }
}

// True for a numeric literal such as "1", "-2" or "+0.5".
bool numericLiteral(std::string_view s, bool& negative) {
  s = text::trim(s);
  negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    // Set from the sign even when the text turns out not to be a literal; doFor() relies on this
    // for a step such as "-n".
    negative = s[0] == '-';
    s = text::trimLeft(s.substr(1));
  }
  if (s.empty()) return false;
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.') return false;
  }
  return digit;
}

// An operand text as it can stand next to an operator: parenthesised
// unless it is a name or a number.
std::string operand(std::string_view s) {
  bool simple = !s.empty();
  // The cast matters because isalnum() is undefined for negative char values, which bytes above
  // 127 can be.
  for (char c : s) simple &= std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  return simple ? std::string(s) : "(" + std::string(s) + ")";
}

void LineCompiler::doFor(std::string_view rest) {
  // The text has the form "i:=1~TO~10~STEP~2"; the step part may be missing and then counts as 1.
  size_t assign = rest.find(":=");
  size_t to = rest.find("~TO~");
  size_t step = rest.find("~STEP~");
  if (assign == std::string_view::npos || to == std::string_view::npos || to < assign) {
    // Not a FOR this compiler understands: let the macro compiler report it.
    addCode(rest);
    return;
  }
  std::string var(text::trim(rest.substr(0, assign)));
  std::string_view start = text::trim(rest.substr(assign + 2, to - assign - 2));
  std::string_view end = step == std::string_view::npos ? text::trim(rest.substr(to + 4))
                                                        : text::trim(rest.substr(to + 4, step - to - 4));
  std::string_view stepText = step == std::string_view::npos ? std::string_view() : text::trim(rest.substr(step + 6));
  if (stepText.empty()) stepText = "1";

  ensureProc();
  pushNest('F');
  add(0, compileBlock(var + ":=" + std::string(start)));
  bool negative = false;
  bool literalStep = numericLiteral(stepText, negative);
  std::string stepPlain(text::trim(stepText));
  // "i := i - 3" rather than "i := i + -3": the plain form has a native block.
  std::string_view added = negative ? text::trimLeft(std::string_view(stepPlain).substr(1)) : std::string_view(stepPlain);
  // A negated step is appended without parentheses: "-a+b" gives "i:=i-a+b", which equals
  // i+(-a+b), whereas i-(a+b) would turn the sign of b. Other steps do get them, so "a-b" gives
  // "i:=i+(a-b)".
  std::string stepExpr = negative ? var + ":=" + var + "-" + std::string(added) : var + ":=" + var + "+" + operand(added);
  // The step block is made now and kept in the record, for the end of the loop and for each LOOP
  // to add.
  st_.aLoopStack.push_back({L() + 1, {}, 'F', forStepBlock(var, added, negative, compileBlock(stepExpr)), linesRc()});
  // The loop runs up to the end value, or down to it for a negative step.
  if (literalStep) {
    std::string test = var + (negative ? ">=" : "<=") + operand(end);
    add(0, forTestBlock(var, end, negative, compileBlock(test)));
    return;
  }
  // The sign of this step is not known while compiling, so the condition block is given the step
  // text as well as the end value.
  add(0, forConditionBlock(var, end, stepText));
}

void LineCompiler::openWhile(std::string_view condition) {
  ensureProc();
  // A jump of 0 means "no jump", so a condition on line 1 could not be
  // jumped back to: give it an empty line to return to.
  if (L() == 0) add(0, Value());
  pushNest('W');
  // L() + 1 is the condition line, counted after any empty line was added above.
  st_.aLoopStack.push_back({L() + 1, {}, 'W', Value(), linesRc()});
  addCode(condition);
}

void LineCompiler::closeFor(LoopRecord rec) {
  add(0, rec.step);
  add(rec.condition - 1, Value());
  patch(rec.condition, L());
  for (int e : rec.exits) patch(e, L());
}

// As for FOR but without a step line: the last line jumps back to the condition, and the false
// condition and the exits jump past it.
void LineCompiler::closeWhile(LoopRecord rec) {
  add(rec.condition - 1, Value());
  patch(rec.condition, L());
  for (int e : rec.exits) patch(e, L());
}

void LineCompiler::closeCond(CondRecord rec) {
  // pending is the last condition, or the ELSE or OTHERWISE line that took its place; ends holds
  // the lines that close earlier branches. All continue after the structure's last line. It is 0
  // for a DO CASE with no CASE.
  if (rec.pending > 0) patch(rec.pending, L());
  for (int e : rec.ends) patch(e, L());
}

void LineCompiler::closeSeq(SeqRecord rec) {
  if (rec.bodyEnd > 0) {
    // The body's end jumps over the recover lines.
    patch(rec.bodyEnd, L());
    return;
  }
  add(0, sequenceEndBlock());
  // A BREAK continues after the structure.
  setRecoverLine(rec.begin, L() + 1);
}

// DO proc [WITH args]: the call, with the arguments that are variables
// passed by reference.
void LineCompiler::doCall(std::string_view rest) {
  // "calc ~WITH~ n, n+1" becomes "calc( @n, n+1 )", and a name with no arguments becomes "calc()".
  size_t with = rest.find("~WITH~");
  std::string_view name = text::trim(rest.substr(0, with));
  std::string call = std::string(name) + "(";
  if (with != std::string_view::npos) {
    bool first = true;
    for (std::string_view arg : text::splitArguments(rest.substr(with + 6))) {
      arg = text::trim(arg);
      call += first ? " " : ", ";
      first = false;
      if (text::isVariableName(arg)) call += "@";
      call += arg;
    }
    call += " ";
  }
  addCode(call + ")");
}

}  // namespace

// The marker calls' own blocks, else the expression compiler's.
Value compileStatement(std::string_view text) {
  Value marker = markerBlock(text);
  if (marker.isBlock()) return marker;
  return xrt::macro::compile("{||" + std::string(text) + "}");
}

// The first list takes the numbers of INIT procedures and the second those of EXIT procedures, the
// order newProc() relies on.
Value newInitExit() {
  std::vector<Value> pair{Value::newArray(), Value::newArray()};
  return Value::array(std::move(pair));
}

void closeOpenStructures() {
  InterpState& st = interpState();
  for (auto& n : st.aNestKinds) reportUnclosed(n);
  st.aNestKinds.clear();
  st.aCondStack.clear();
  st.aLoopStack.clear();
  st.aSeqStack.clear();
}

void compileLine(std::string_view line, int lineNo, Value& table, Value& initExit, int& counter) {
  if (!table.isArray()) table = Value::newArray();
  // The counter may come from a script, so it is forced into range: 5 with two entries in the
  // table becomes 2, and the line is added to the last procedure.
  if (counter < 0) counter = 0;
  if (static_cast<size_t>(counter) > table.items().size()) counter = static_cast<int>(table.items().size());
  if (counter > 0) {
    // A table handed in from a script may hold anything: the current entry
    // must be a { name, lines } pair.
    Value& cur = table.mutableItems()[counter - 1];
    if (!cur.isArray() || cur.items().size() < 2 || !cur.items()[1].isArray()) {
      std::vector<Value> entry{Value::string(kImpliedMain), Value::newArray()};
      cur = Value::array(std::move(entry));
    }
  }
  std::string_view l = text::trim(line);
  if (text::startsWith(l, "_HB_CLASS")) return;
  LineCompiler lc(lineNo, table, initExit, counter);
  xrt::protect([&] {
    // One source line can hold several statements; they share its number and run through the same
    // LineCompiler, so one may open a structure that the next one closes.
    for (std::string_view stmt : text::splitOutside(l, ';')) {
      stmt = text::trim(stmt);
      if (!stmt.empty()) lc.statement(stmt);
    }
  });
}

}  // namespace vx

using xrt::Value;

// VX_COMPILELINE(line, number, table, initExit, @counter): returns the table.
XRT_FUNC(VX_COMPILELINE) {
  // Without an array a new table is started, and the counter then falls back to 0 because the
  // table is empty.
  Value table = args[2].isArray() ? args[2] : Value::newArray();
  Value initExit = args[3];
  int counter = static_cast<int>(args[4].toInt());
  std::string line = args[0].isString() ? args[0].str() : std::string();
  vx::compileLine(line, static_cast<int>(args[1].toInt()), table, initExit, counter);
  // The caller has to pass this counter back with the next line, or the code would go into the
  // wrong procedure.
  args.assignRef(4, Value::integer(counter));
  return table;
}
