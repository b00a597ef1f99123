// Helpers of the script-callable database functions.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "areas.hpp"
#include "db_errors.hpp"
#include "xrt/settings.hpp"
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

// The records of a's scope that pass forBlock, each given to f as its
// bytes (deletion flag first) until f returns false. A scope without FOR
// and WHILE, on a table in natural order without a filter, is read from
// the file in runs of records; otherwise the area moves to each record in
// turn. The area ends where a scan by moves would leave it.
template <class F>
void eachRecordInScope(WorkArea* a, const Value& forBlock, const Value& whileBlock, const Value& next,
                       const Value& record, bool rest, F f) {
  if (forBlock.isBlock() || whileBlock.isBlock() || record.isNumber() || a->current() || a->filterBlock.isBlock()) {
    eachInScope(a, whileBlock, next, record, rest, [&] { return !passes(forBlock) || f(a->table().record()); });
    return;
  }
  bool hasNext = next.isNumber();
  int64_t limit = hasNext ? next.toInt() : 0;
  if (hasNext && limit <= 0) return;
  DbfTable& t = a->table();
  uint32_t count = t.recCount();
  uint32_t n = hasNext || rest ? (a->eof ? count + 1 : a->recNo()) : 1;
  bool skipDeleted = settings().deleted;
  size_t len = t.header().recordLen;
  uint32_t run = static_cast<uint32_t>((size_t{1} << 18) / len + 1);
  std::vector<char> buf;
  int64_t done = 0;
  uint32_t last = 0;
  bool stop = false;
  while (n <= count && !stop) {
    uint32_t take = count - n + 1 < run ? count - n + 1 : run;
    buf.resize(size_t{take} * len);
    if (!t.readRun(n, take, buf.data())) {
      dbfError(EG_READ, EDBF_READ, t.path(), errno);
      return;
    }
    for (uint32_t i = 0; i < take && !stop; ++i) {
      const char* rec = buf.data() + size_t{i} * len;
      if (skipDeleted && rec[0] == '*') continue;
      last = n + i;
      if (!f(rec) || (hasNext && ++done >= limit)) stop = true;
    }
    n += take;
  }
  // Moves stop on the record that ended the scope, or past the last one.
  a->goTo(stop ? last : count + 1);
}

}  // namespace xrt::rdd
