// Script functions on memory variables: creation by name, reading and
// writing by name, scope, and RELEASE / CLEAR MEMORY.
#include <string>

#include "xrt/error.hpp"
#include "xrt/memvar.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// The result is a view into s, so it must not outlive the text it was cut from.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Calls f with every name the arguments give: strings (a comma list is
// split) and arrays of strings.
template <class F>
void forEachName(const Value& v, F&& f) {
  if (v.isString()) {
    std::string_view s = v.view();
    for (;;) {
      size_t comma = s.find(',');
      // For the last name comma is npos and substr takes the rest. Empty pieces are skipped:
      // "a,,b" gives two names.
      std::string_view name = trimmed(s.substr(0, comma));
      if (!name.empty()) f(intern(name));
      if (comma == std::string_view::npos) break;
      s.remove_prefix(comma + 1);
    }
  } else if (v.isArray()) {
    // Recursion means nested arrays are walked too; values that are neither text nor array are
    // ignored.
    for (const Value& item : v.items()) forEachName(item.deref(), f);
  }
}

template <class F>
void forEachArgName(Args& args, F&& f) {
  for (int i = 0; i < args.count(); ++i) forEachName(args[i], f);
}

// Base of the private stack for the procedure that called the running
// native function (blocks belong to the procedure that runs them).
size_t callerPrivateBase() {
  CallStack& cs = CallStack::instance();
  // Level 0 is the native function's own frame, so the search starts one above it.
  for (size_t level = 1; level < cs.depth(); ++level) {
    Frame* f = cs.at(level);
    if (!f->isBlock) return f->privateBase;
  }
  return 0;
}

// Wildcard match of a RELEASE ALL LIKE/EXCEPT skeleton: * and ?.
bool matches(std::string_view mask, std::string_view name) {
  // starM and starN remember the latest star; on a mismatch that star takes one more character and
  // matching resumes behind it. For A*C against ABCBC the star first takes B, then, as text
  // remains after the first C, grows to BCB and the last C matches.
  size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++m, ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

Value releaseLike(Args& args) {
  // Without a text mask every name matches; without a logical second argument the matching names
  // are the ones released.
  std::string mask = args[0].isString() ? upper(trimmed(args[0].view())) : std::string("*");
  bool include = args[1].isLogical() ? args[1].asLogical() : true;
  const auto& privates = memvar::privateStack();
  for (size_t i = callerPrivateBase(); i < privates.size(); ++i) {
    Symbol* sym = privates[i].sym;
    // release() pops nothing, so the stack keeps its size while it is walked.
    if (matches(mask, sym->name) == include) memvar::release(sym);
  }
  return Value();
}

Value releaseNames(Args& args) {
  forEachArgName(args, [](Symbol* s) { memvar::release(s); });
  return Value();
}

Value clearMemory() {
  memvar::releasePrivatesAbove(0);
  Symbol* getList = intern("GETLIST");
  for (size_t i = 0; i < symbolCount(); ++i) {
    Symbol* s = symbolAt(i);
    if (s->memvar && s != getList) {
      // Dropping the cell itself makes the name undeclared, so a later get() raises an error
      // instead of giving NIL as after release().
      s->memvar = Rc<VarCell>();
      s->memvarScope = 0;
    }
  }
  return Value();
}

}  // namespace

XRT_FUNC(__QQPUB) {
  // Takes a single name without splitting at commas; one that is already visible keeps its value.
  if (args[0].isString()) memvar::declarePublic(intern(trimmed(args[0].view())));
  return Value();
}

XRT_FUNC(__MVPUBLIC) {
  forEachArgName(args, [](Symbol* s) { memvar::declarePublic(s); });
  return Value();
}

XRT_FUNC(__MVPRIVATE) {
  forEachArgName(args, [](Symbol* s) { memvar::declarePrivate(s); });
  // Must follow the declarations: it moves this function's base above the new entries, leaving
  // them to the caller.
  memvar::keepPrivatesForCaller();
  return Value();
}

XRT_FUNC(__MVGET) {
  if (!args[0].isString()) return argError(3009, "__MVGET", args.toArray());
  return memvar::get(intern(trimmed(args[0].view())));
}

XRT_FUNC(__MVPUT) {
  if (!args[0].isString()) return argError(3010, "__MVPUT", args.toArray());
  Value v = args[1];
  memvar::put(intern(trimmed(args[0].view())), v);
  // put() creates a private when the name was undeclared, and that one has to outlast this call as
  // well.
  memvar::keepPrivatesForCaller();
  return v;
}

XRT_FUNC(__MVSCOPE) {
  if (!args[0].isString()) return Value::integer(memvar::Error);
  Symbol* sym = findSymbol(trimmed(args[0].view()));
  if (!sym || !sym->memvar) return Value::integer(memvar::NotFound);
  if (sym->memvarScope == memvar::Public) return Value::integer(memvar::Public);
  const auto& privates = memvar::privateStack();
  // Uses the caller's base, since this function has a frame of its own. With base 3 and five
  // entries, a name at index 3 or 4 is local; one found only at index 1 is global.
  for (size_t i = privates.size(); i-- > callerPrivateBase();)
    if (privates[i].sym == sym) return Value::integer(memvar::PrivateLocal);
  return Value::integer(memvar::PrivateGlobal);
}

XRT_FUNC(__MVXRELEASE) { return releaseNames(args); }
XRT_FUNC(__MXRELEASE) { return releaseNames(args); }
XRT_FUNC(__MVRELEASE) { return releaseLike(args); }
XRT_FUNC(__MRELEASE) { return releaseLike(args); }
XRT_FUNC(__MVCLEAR) { return clearMemory(); }
XRT_FUNC(__MCLEAR) { return clearMemory(); }

}  // namespace xrt
