// Helpers of the script-callable database functions.
#pragma once

#include <string>

#include "areas.hpp"
#include "db_errors.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {

// The selected area, or nullptr after raising "Workarea not in use" for op.
inline WorkArea* needArea(const char* op) {
  WorkArea* a = currentArea();
  if (!a) notInUse(op);
  return a;
}
// The selected area or nullptr, without an error (the query functions).
inline WorkArea* usedArea() { return currentArea(); }

inline bool isTrue(const Value& v) { return v.deref().isLogical() && v.deref().asLogical(); }
inline std::string textArg(const Value& v) {
  const Value& d = v.deref();
  if (!d.isString()) return {};
  std::string s = d.str();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return s.substr(b);
}

// A condition block's answer (no block: true; a non-logical answer: true).
inline bool passes(const Value& block) {
  if (!block.isBlock()) return true;
  Value v = evalBlock(block);
  return !v.isLogical() || v.asLogical();
}

// The records of a FOR/WHILE/NEXT/RECORD/REST scope of area a, each given
// to f until it returns false. WHILE, NEXT and REST start at the current
// record; otherwise the scope is the whole table from the top. f runs with
// a selected.
template <class F>
void eachInScope(WorkArea* a, const Value& whileBlock, const Value& next, const Value& record, bool rest, F f) {
  AreaSwitch sw(a->number());
  if (record.isNumber()) {
    a->goTo(static_cast<uint32_t>(record.toInt() < 0 ? 0 : record.toInt()));
    if (!a->eof) f();
    return;
  }
  bool hasNext = next.isNumber();
  int64_t limit = hasNext ? next.toInt() : 0;
  if (hasNext && limit <= 0) return;
  if (!whileBlock.isBlock() && !hasNext && !rest) a->goTop();
  int64_t done = 0;
  while (!a->eof) {
    if (whileBlock.isBlock() && !passes(whileBlock)) break;
    if (!f()) break;
    if (hasNext && ++done >= limit) break;
    a->skip(1);
  }
}

}  // namespace xrt::rdd
