#include "pp/lineproc.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "pp/chars.hpp"
#include "pp/directive_rules.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "pp/prepro_observer.hpp"
#include "pp/tokenizer.hpp"
#include "rules/matcher.hpp"
#include "rules/ruleset.hpp"
#include "rules/tables.hpp"
#include "rules/translate_walk.hpp"
#include "xrt/error.hpp"
#include "xrt/vm.hpp"

namespace vx {

namespace {

// Rule applications allowed to one rewriting chain: a statement of the input
// line and every statement its rewrites produce.
constexpr int kRewriteBudget = 4096;
// Each rewrite rescans the statement it produced, so the text the rewrites of
// one input line produce is bounded too: a statement grown beyond
// kRewrittenTextLimit bytes (or four times its input line, when that is
// longer), or rewrites that together produced more than kRewriteWork bytes
// plus kRewriteWorkPerByte per byte of the input line, are a runaway
// expansion; a message or trace entry made on the way counts as one more
// reading of the text it was made in. Letting such a line run to the rewrite budget costs minutes.
constexpr size_t kRewrittenTextLimit = 64 * 1024;
constexpr size_t kRewriteWork = 4 * 1024 * 1024;
constexpr size_t kRewriteWorkPerByte = 1024;

// What one rewriting chain has done so far.
struct Chain {
  int rewrites = 0;
  std::vector<int> startTranslates;  // #translate rules applied at the start of a statement
};

std::string upperCopy(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = toUpperAscii(c);
  return u;
}

// word is an abbreviation of keyword: at least minLen characters, at most
// the whole keyword.
bool abbreviates(std::string_view word, std::string_view keyword, size_t minLen = 4) {
  return word.size() >= minLen && word.size() <= keyword.size() && keyword.substr(0, word.size()) == word;
}

// Where identifiers of the define pass's scan ended, the oldest given up
// first when many are kept: a later scan may begin at any of them.
class ScanStops {
 public:
  void clear() { count_ = 0; }
  void push(size_t at) {
    if (count_ == kMost) {
      std::copy(stops_ + kMost / 2, stops_ + kMost, stops_);
      count_ = kMost / 2;
    }
    stops_[count_++] = at;
  }
  // The last stop before limit (0 when none is kept), dropping the later ones.
  size_t keepBefore(size_t limit) {
    while (count_ > 0 && stops_[count_ - 1] >= limit) --count_;
    return count_ ? stops_[count_ - 1] : 0;
  }

 private:
  static constexpr size_t kMost = 32;
  size_t stops_[kMost];
  size_t count_ = 0;
};

// The working texts of VX_PREPROLINE, kept from line to line so that
// steady use allocates nothing: one set per nesting level (an #include
// preprocesses its lines within a directive of the including line).
struct LineBuffers {
  std::string token, rest, acc, next;
  std::vector<std::string_view> pieces;
  std::vector<size_t> seenTexts;
};

struct LineBufferPool {
  std::vector<std::unique_ptr<LineBuffers>> levels;
  size_t depth = 0;
};

LineBufferPool& lineBufferPool() {
  static LineBufferPool pool;
  return pool;
}

// The buffers of one VX_PREPROLINE call, given back when it ends.
class LineBufferLease {
 public:
  LineBufferLease() : pool_(lineBufferPool()) {
    if (pool_.depth == pool_.levels.size()) pool_.levels.push_back(std::make_unique<LineBuffers>());
    buffers_ = pool_.levels[pool_.depth++].get();
  }
  ~LineBufferLease() { --pool_.depth; }
  LineBufferLease(const LineBufferLease&) = delete;
  LineBufferLease& operator=(const LineBufferLease&) = delete;
  LineBuffers& operator*() const { return *buffers_; }

 private:
  LineBufferPool& pool_;
  LineBuffers* buffers_;
};

struct CycleError {
  std::string token;
};

// The rule whose output a statement came from: a directive in that output
// was emitted by it. Held by identity (no reference count on the hot path);
// the entry is looked up again when a directive needs it.
struct Producer {
  const Rule* rule = nullptr;
  char table = 0;
  size_t index = 0;
};

const RuleTable& tableOf(char code) {
  auto& t = ruleTables();
  return code == 'D' ? t.defines : code == 'T' ? t.translates : t.commands;
}

// The producer's entry, if its table still holds it.
RulePtr producerEntry(const Producer& p) {
  if (!p.rule) return nullptr;
  const RuleTable& t = tableOf(p.table);
  if (p.index >= 1 && p.index <= t.size() && t.ptr(p.index - 1).get() == p.rule) return t.ptr(p.index - 1);
  for (const RulePtr& e : t.entries())
    if (e.get() == p.rule) return e;
  return nullptr;
}

// The site of the directive being executed, for the rules it defines; the
// previous site returns afterwards (an #include nests directives).
class DirectiveSiteScope {
 public:
  DirectiveSiteScope(std::string_view source, long line, const Producer& producer)
      : saved_(std::move(ppState().directiveSite)) {
    RuleSite& site = ppState().directiveSite;
    RulePtr emitter = producerEntry(producer);
    site = RuleSite{std::string(source), line, emitter, emitter ? producer.table : char(0),
                    emitter ? producer.index : 0};
  }
  ~DirectiveSiteScope() { ppState().directiveSite = std::move(saved_); }
  DirectiveSiteScope(const DirectiveSiteScope&) = delete;
  DirectiveSiteScope& operator=(const DirectiveSiteScope&) = delete;

 private:
  RuleSite saved_;
};

// Tells the explaining observer that the line ended, also when it is
// abandoned by a break.
struct LineEndReport {
  PreproObserver* observer;
  bool explained;
  ~LineEndReport() {
    if (observer) observer->lineEnd(explained, nullptr);
  }
};

// Executes a directive with its site set for the rules it defines. Kept
// out of line: the statement loop stays small.
[[gnu::noinline]] void runDirective(std::string_view statement, std::string_view source, std::string_view where,
                                    long line, const Producer& producer, PreproObserver* explaining);

void reportRuleAdded(char table, size_t index) {
  if (PreproObserver* ex = ppState().explain) ex->ruleAdded(table, index);
}

void loadClassRulesOnce() {
  auto& t = ruleTables();
  if (t.bClsRulesLoaded) return;
  t.bClsRulesLoaded = true;
  appendClassRules();
}

void includeFile(std::string_view arg) {
  std::string_view name = trimBoth(arg);
  name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string_view();
  const std::string up = upperCopy(name);
  auto& t = ruleTables();
  if (up.rfind("HBCLASS", 0) == 0) {
    loadClassRulesOnce();
    return;
  }
  if (up.rfind("FIVEWIN", 0) == 0) {
    if (!t.bFWRulesLoaded) {
      t.bFWRulesLoaded = true;
      loadClassRulesOnce();
      appendFiveWinRules();
    }
    return;
  }
  auto& s = ppState();
  const std::string file(name);
  if (s.preprocessFile) {
    s.preprocessFile(file);
  } else if (xrt::Symbol* sym = xrt::findSymbol("VX_PREPROFILE"); sym && sym->fn) {
    xrt::call(sym, {xrt::Value::string(file)});
  } else {
    showMessage("ERROR! Can't preprocess #include file: '" + file + "' (no file preprocessor)");
  }
  s.cLastInclude = file;
}

void pushLevel(bool state) {
  auto& s = ppState();
  ++s.nIfDefDepth;
  s.aIfDefStates.resize(static_cast<size_t>(s.nIfDefDepth));
  s.aIfDefStates[static_cast<size_t>(s.nIfDefDepth) - 1] = state;
}

std::string sourceSuffix(std::string_view source) { return source.empty() ? std::string() : " " + std::string(source); }

// where: " [source(line)]" when the caller named them, else empty.
void directive(std::string_view text, std::string_view source, std::string_view where) {
  auto& s = ppState();
  std::string_view d = trimLeft(text);
  std::string token;
  size_t used = nextToken(d, token);
  if (used == std::string_view::npos) used = 0;
  std::string word = upperCopy(trimRight(token));
  std::string_view arg = d.substr(used);
  auto unknown = [&](const std::string& w) {
    showMessage("ERROR! Unknown directive: '" + w + "'" + sourceSuffix(source));
  };
  if (word.size() < 4) {
    unknown(word);
    return;
  }
  const bool skipping = s.nIfDefDepth > 0 && !s.aIfDefStates[static_cast<size_t>(s.nIfDefDepth) - 1];
  if ((abbreviates(word, "IFDEF") || abbreviates(word, "IFNDEF")) && skipping) {
    pushLevel(false);
    return;
  }
  if (word == "ELSE") {
    if (s.nIfDefDepth > 1 && !s.aIfDefStates[static_cast<size_t>(s.nIfDefDepth) - 2]) return;
    if (s.nIfDefDepth > 0) {
      const size_t top = static_cast<size_t>(s.nIfDefDepth) - 1;
      s.aIfDefStates[top] = !s.aIfDefStates[top];
    }
    return;
  }
  if (abbreviates(word, "ENDIF")) {
    if (s.nIfDefDepth > 0)
      --s.nIfDefDepth;
    else
      showMessage("ERROR! #endif with no #ifdef in sight");
    return;
  }
  if (skipping) return;
  arg = trimLeft(arg);
  if (abbreviates(word, "DEFINE")) {
    COMPILEDEFINE(arg);
  } else if (abbreviates(word, "ERROR")) {
    consoleLine("#error " + std::string(where.empty() ? arg : trimRight(arg)) + std::string(where));
  } else if (abbreviates(word, "UNDEF")) {
    REMOVEDEFINE(arg);
  } else if (abbreviates(word, "IFDEF")) {
    SETIFDEF(arg, true);
  } else if (abbreviates(word, "IFNDEF")) {
    SETIFDEF(arg, false);
  } else if (abbreviates(word, "INCLUDE")) {
    includeFile(arg);
  } else {
    bool xform = word[0] == 'X';
    if (xform) word.erase(0, 1);
    const size_t minLen = xform ? 3 : 4;
    if (abbreviates(word, "TRANSLATE", minLen))
      COMPILERULE(arg, false, xform, true);
    else if (abbreviates(word, "COMMAND", minLen))
      COMPILERULE(arg, true, xform, true);
    else
      unknown(word);
  }
}

void runDirective(std::string_view statement, std::string_view source, std::string_view where, long line,
                  const Producer& producer, PreproObserver* explaining) {
  if (explaining) explaining->directive(statement);
  DirectiveSiteScope site(source, line, producer);
  directive(statement.substr(1), source, where);
}

}  // namespace

size_t splitStatements(std::string_view text, bool dropLeading, std::vector<std::string_view>& pieces) {
  pieces.clear();
  if (text.find(';') == std::string_view::npos) {
    pieces.push_back(text);
    return 1;
  }
  NatSkipScan semicolons(";", text);
  size_t from = 0;
  size_t p = semicolons.next(from);
  if (p == 0) {
    pieces.push_back(text);
    return 1;
  }
  while (p > 0) {
    pieces.push_back(text.substr(from, p - 1 - from));
    from = p;
    if (dropLeading)
      while (from < text.size() && text[from] == ' ') ++from;
    p = semicolons.next(from);
  }
  const std::string_view tail = text.substr(from);
  if (!isBlankText(tail)) pieces.push_back(tail);
  return pieces.size();
}

std::vector<std::string> splitStatements(std::string_view text, bool dropLeading) {
  std::vector<std::string_view> views;
  splitStatements(text, dropLeading, views);
  return {views.begin(), views.end()};
}

size_t COMPILEDEFINE(std::string_view text) {
  auto& defs = ruleTables().defines;
  std::string name;
  Rule rule = compileDefine(text, &name, ppState().directiveSite);
  if (name.empty()) return defs.size();
  long at = defs.findExact(name);
  if (at >= 0) {
    showMessage("Redefinition of '" + name + "' in file: " + ppState().cCurrentFile);
    rule.match.exact = defs.at(static_cast<size_t>(at)).match.exact;
    defs.replace(static_cast<size_t>(at), shareRule(std::move(rule)));
    reportRuleAdded('D', static_cast<size_t>(at) + 1);
  } else {
    defs.append(shareRule(std::move(rule)));
    reportRuleAdded('D', defs.size());
  }
  return defs.size();
}

size_t REMOVEDEFINE(std::string_view name) {
  auto& defs = ruleTables().defines;
  long at = defs.findExact(trimBoth(name));
  if (at < 0) return 0;
  defs.remove(static_cast<size_t>(at));
  return static_cast<size_t>(at) + 1;
}

int SETIFDEF(std::string_view name, bool isIfdef) {
  const bool defined = ruleTables().defines.findExact(trimRight(name)) >= 0;
  pushLevel(isIfdef ? defined : !defined);
  return ppState().nIfDefDepth;
}

bool COMPILERULE(std::string_view text, bool commandTable, bool exact, bool upper) {
  RulePtr rule = compileDirectiveRule(text, exact, upper);
  if (!rule) return false;
  auto& t = ruleTables();
  RuleTable& table = commandTable ? t.commands : t.translates;
  table.append(std::move(rule));
  reportRuleAdded(commandTable ? 'C' : 'T', table.size());
  return true;
}

std::string VX_PREPROLINE(std::string_view line, std::optional<long> number, std::string_view source) {
  auto& s = ppState();
  auto& tables = ruleTables();
  const std::string numberText = number ? std::to_string(*number) : std::string();
  const std::string where =
      source.empty() && numberText.empty() ? std::string() : " [" + std::string(source) + "(" + numberText + ")]";
  const long lineNumber = number ? *number : s.textLine;
  PreproObserver* const ex = s.explain;
  const bool explaining = ex && ex->lineBegin(line, lineNumber, source);
  LineEndReport lineEnd{ex, explaining};

  // The pending statements, the next one last, each with its chain and the
  // rule it came from.
  struct Pending {
    std::string text;
    size_t chain;
    Producer producer;
  };
  std::vector<Pending> pending;
  const LineBufferLease lease;
  LineBuffers& buffers = *lease;
  std::vector<std::string_view>& pieces = buffers.pieces;
  std::vector<Chain> chains;
  std::string current;
  size_t chain = 0;
  // A directive owns its whole line: a ";" in a rule's result is part of it.
  if (trimLeft(line).starts_with('#')) {
    pieces.assign(1, line);
  } else {
    splitStatements(line, true, pieces);
  }
  chains.resize(pieces.size());
  current.assign(pieces.front());
  for (size_t i = pieces.size(); i-- > 1;) pending.push_back({std::string(pieces[i]), i, {}});
  Producer producer;
  // The output statements, joined as they are done.
  std::string result;
  size_t outputCount = 0;
  auto emit = [&](std::string_view statement) {
    if (outputCount++) result += " ;";
    result += statement;
  };
  std::string& token = buffers.token;
  std::string& rest = buffers.rest;
  std::string& acc = buffers.acc;
  std::string& next = buffers.next;
  const size_t textLimit = std::max(kRewrittenTextLimit, 4 * line.size());
  const size_t workLimit = kRewriteWork + kRewriteWorkPerByte * line.size();
  size_t work = 0;
  // Reports made while the statement was scanned for its last rewrite: each
  // one read the text too (a rule whose output keeps a scan failing reports
  // once per occurrence, each time round).
  unsigned long reportsSeen = reportsMade();
  // Hashes of the texts the current statement has been rewritten to.
  std::vector<size_t>& seenTexts = buffers.seenTexts;
  seenTexts.clear();
  bool repeated = false;

  // Puts the pieces of a rule's output in place: the first continues the
  // current text, the others go to the front of the queue, all in the
  // current chain.
  auto takeOutput = [&](std::string_view indent, std::string_view head, const std::string& out, bool dropLeading,
                        char tableCode, const RuleTable& table, int index) {
    producer = {&table.at(static_cast<size_t>(index) - 1), tableCode, static_cast<size_t>(index)};
    if (explaining)
      ex->rewrite(tableCode, producer.index, table.ptr(producer.index - 1), std::string(indent) + std::string(head) + out);
    splitStatements(out, dropLeading, pieces);
    for (size_t i = pieces.size(); i-- > 1;) pending.push_back({std::string(pieces[i]), chain, producer});
    next.clear();
    next.append(indent).append(head).append(pieces.front());
    current.swap(next);
    ++chains[chain].rewrites;
    const unsigned long reports = reportsMade();
    work += current.size() * (1 + (reports - reportsSeen));
    reportsSeen = reports;
    // A statement that rewriting brings back to a text it had before loops
    // for ever: reported at once rather than at the budget.
    const size_t h = std::hash<std::string_view>{}(current);
    if (std::find(seenTexts.begin(), seenTexts.end(), h) != seenTexts.end()) repeated = true;
    seenTexts.push_back(h);
  };

  // The define pass over the current statement: the identifiers before
  // defineFrom name no define, and a scan may begin there; defineStops holds
  // where each of them ended (a scan may begin there too). After a pass that
  // rewrote nothing, defineFirstCandidate is where its first identifier
  // naming a define began (npos when none did).
  size_t defineFrom = 0;
  size_t defineFirstCandidate = std::string::npos;
  ScanStops defineStops;
  // A rewrite kept the first `same` characters of the statement: the define
  // pass takes up again where the scan before had read only those, and no
  // identifier before names a define.
  auto keepDefineScanBefore = [&](size_t same) {
    defineFrom = defineFirstCandidate < same ? defineFirstCandidate : defineStops.keepBefore(same);
  };
  auto restartDefineScan = [&] {
    defineFrom = 0;
    defineStops.clear();
  };

  while (true) {
    if (repeated || chains[chain].rewrites > kRewriteBudget ||
        (chains[chain].rewrites > 0 && current.size() > textLimit) || work > workLimit) {
      showMessage("ERROR! Circularity detected" + where);
      consoleLine(current);
      throw xrt::Break{xrt::Value()};
    }
    std::string_view text = current;
    std::string_view indentView = extractLeadingWs(text);
    if (text.empty()) {
      if (pending.empty()) break;
      current = std::move(pending.back().text);
      chain = pending.back().chain;
      producer = pending.back().producer;
      pending.pop_back();
      if (explaining) ex->nextStatement(current);
      seenTexts.clear();
      restartDefineScan();
      continue;
    }
    if (s.cLastInclude) {
      if (!source.empty()) emit("#line " + numberText + " \"" + upperCopy(source) + "\"");
      s.cLastInclude.reset();
    }
    // Views into current; a rule's output replaces current only after its
    // pieces are taken.
    const std::string_view indent = indentView;
    const std::string_view statement = text;

    std::optional<CycleError> cycle;
    bool finished = false;
    xrt::Value breakValue;
    bool completed = xrt::protect(
        [&] {
          if (statement[0] == '#') {
            runDirective(statement, source, where, lineNumber, producer, explaining ? ex : nullptr);
            current.clear();
            return;
          }
          if (s.nIfDefDepth > 0 && !s.aIfDefStates[static_cast<size_t>(s.nIfDefDepth) - 1]) {
            if (explaining) ex->skipped(statement);
            current.clear();
            return;
          }
          std::string_view st = statement;
          // Define pass, from where the scans of the text before found
          // nothing: after a define rewrite, the first identifier before it
          // that names a define (the identifiers before that one name none,
          // so they cannot match); after a translate rewrite, the place the
          // scan had reached within the text the rewrite kept.
          if (!tables.defines.empty()) {
            // The scan leaves the text as it is, so the text before an
            // identifier is the statement's own up to it.
            size_t at = std::min(defineFrom, st.size());
            size_t start = 0, stop = 0;
            size_t inertEnd = std::string::npos;
            while (nextIdentifier(st.substr(at), start, stop)) {
              const size_t idAt = at + start, idEnd = at + stop;
              const std::string_view id = st.substr(idAt, idEnd - idAt);
              if (const auto* cands = tables.defines.candidates(id)) {
                if (const int idx = defineMayTake(id, tables.defines, *cands)
                                        ? matchRule(id, st.substr(idEnd), rest, tables.defines, false, false)
                                        : 0;
                    idx > 0) {
                  const size_t inert = inertEnd == std::string::npos ? idAt : inertEnd;
                  takeOutput(indent, st.substr(0, idAt), rest, true, 'D', tables.defines, idx);
                  defineFrom = inert;
                  return;
                }
                if (inertEnd == std::string::npos) inertEnd = idAt;
              }
              if (inertEnd == std::string::npos) defineStops.push(idEnd);
              at = idEnd;
            }
            defineFirstCandidate = inertEnd;
          }
          // Translate pass.
          if (!tables.translates.empty()) {
            // The tokens read so far, as read: the statement's own text up
            // to the first token the tokenizer writes anew (acc holds them
            // from then on).
            acc.clear();
            bool asWritten = true;
            size_t at = 0;
            std::string_view walk = st;
            TranslateWalk facts(st);
            while (true) {
              std::string_view tok;
              size_t used = nextTokenView(walk, token, tok);
              if (used == std::string_view::npos || used == 0) break;
              if (!tok.empty() && tables.translates.mayStartWith(toUpperAscii(tok[0])) &&
                  !facts.passesOver(tables.translates, tok, at + used)) {
                int idx =
                    matchRule(tok, walk.substr(used), rest, tables.translates, false, true, NoMatchNext::LineReadNext);
                if (idx > 0) {
                  if (asWritten) acc.assign(st.substr(0, at));
                  if (acc.empty()) {
                    std::vector<int>& startTranslates = chains[chain].startTranslates;
                    for (int applied : startTranslates)
                      if (applied == idx) {
                        cycle = CycleError{std::string(trimRight(tok))};
                        return;
                      }
                    startTranslates.push_back(idx);
                  }
                  // The tokens before the rule's key are written as read
                  // (a quoted string may change its quotes): the text is
                  // kept up to the first character that differs.
                  const size_t kept = static_cast<size_t>(
                      std::mismatch(acc.begin(), acc.end(), st.begin(), st.end()).first - acc.begin());
                  takeOutput(indent, acc, rest, false, 'T', tables.translates, idx);
                  keepDefineScanBefore(kept);
                  return;
                }
              }
              if (asWritten && tok.data() == token.data()) {
                acc.assign(st.substr(0, at));
                asWritten = false;
              }
              if (!asWritten) acc.append(tok);
              walk = walk.substr(used);
              at += used;
            }
          }
          // Command pass.
          if (!tables.commands.empty()) {
            std::string_view first;
            size_t used = nextTokenView(st, token, first);
            if (used != std::string_view::npos && used > 0) {
              if (const int idx = matchRule(first, st.substr(used), rest, tables.commands, true, true); idx > 0) {
                takeOutput(indent, {}, rest, true, 'C', tables.commands, idx);
                restartDefineScan();
                return;
              }
            }
          }
          finished = true;
        },
        &breakValue);
    if (cycle) {
      showMessage("Cyclic directive: #translate " + cycle->token);
      throw xrt::Break{xrt::Value()};
    }
    if (!completed) {
      if (!breakValue.isNil()) {
        showMessage(breakValue);
        throw xrt::Break{xrt::Value()};
      }
      current.clear();
      continue;
    }
    if (finished) {
      if (explaining) ex->statementDone(current);
      emit(current);  // indent + statement
      current.clear();
    }
  }

  if (ex) ex->lineEnd(explaining, &result);
  lineEnd.observer = nullptr;
  if (s.bCompileMode && s.compileLine) s.compileLine(result, number ? static_cast<int>(*number) : 0);
  return result;
}

}  // namespace vx
