// The work-area table and the field hooks of the memory-variable layer:
// an undeclared name that is a field of the selected area reads and writes
// that field; alias->name reaches the field of the aliased area.
#include "areas.hpp"

#include <cstdlib>

#include "db_errors.hpp"
#include "xrt/memvar.hpp"

namespace xrt::rdd {
namespace {

bool fieldGet(Symbol* name, Value& out) {
  WorkArea* a = currentArea();
  if (!a) return false;
  int i = a->fieldIndex(name);
  if (i < 0) return false;
  out = a->getField(i);
  return true;
}

bool fieldPut(Symbol* name, const Value& v) {
  WorkArea* a = currentArea();
  if (!a) return false;
  int i = a->fieldIndex(name);
  if (i < 0) return false;
  a->putField(i, v);
  return true;
}

WorkArea* aliased(std::string_view alias) {
  for (;;) {
    uint16_t n = areaOfAlias(alias);
    if (n) return areaAt(n);
    if (!noAliasError(std::string(alias))) return nullptr;
  }
}

bool aliasGet(std::string_view alias, Symbol* name, Value& out) {
  WorkArea* a = aliased(alias);
  if (!a) return false;
  int i = a->fieldIndex(name);
  if (i < 0) noFieldError(name->name);
  out = a->getField(i);
  return true;
}

bool aliasPut(std::string_view alias, Symbol* name, const Value& v) {
  WorkArea* a = aliased(alias);
  if (!a) return false;
  int i = a->fieldIndex(name);
  if (i < 0) noFieldError(name->name);
  a->putField(i, v);
  return true;
}

}  // namespace

uint16_t areaOfAlias(std::string_view alias) {
  if (alias.empty()) return 0;
  bool digits = true;
  for (char c : alias) digits &= c >= '0' && c <= '9';
  if (digits) {
    if (alias.size() > 5) return 0;
    unsigned long n = std::stoul(std::string(alias));
    return n >= 1 && n <= kMaxAreas ? static_cast<uint16_t>(n) : 0;
  }
  std::string up = upper(alias);
  for (const auto& a : areas().aAreas)
    if (a && a->alias() == up) return a->number();
  return 0;
}

uint16_t freeArea() {
  auto& v = areas().aAreas;
  for (size_t n = 1; n < v.size(); ++n)
    if (!v[n]) return static_cast<uint16_t>(n);
  return v.size() <= kMaxAreas ? static_cast<uint16_t>(v.size() < 1 ? 1 : v.size()) : 0;
}

void selectArea(uint16_t n) { areas().nCurrent = n ? n : freeArea(); }

void installArea(std::unique_ptr<WorkArea> area) {
  // Open tables are written and closed when the program ends, before the
  // runtime's own state goes.
  static const bool closesAtExit = std::atexit([] { closeAll(); }) == 0;
  (void)closesAtExit;
  // While a table is open, names are looked up as its fields first; with
  // none open the memory-variable layer keeps its direct paths.
  memvar::fieldHooks() = {fieldGet, fieldPut, aliasGet, aliasPut};
  auto& v = areas().aAreas;
  size_t n = area->number();
  if (v.size() <= n) v.resize(n + 1);
  v[n] = std::move(area);
}

void closeArea(uint16_t n) {
  auto& v = areas().aAreas;
  if (n >= v.size() || !v[n]) return;
  // Relations of other areas into this one go with it.
  for (auto& a : v)
    if (a)
      std::erase_if(a->relations, [n](const Relation& r) { return r.child == n; });
  // Written while still in the table: the key expressions of its indexes
  // read its fields.
  v[n]->goCold();
  v[n]->commit(false);
  std::unique_ptr<WorkArea> gone = std::move(v[n]);
  gone.reset();
  while (!v.empty() && !v.back()) v.pop_back();
  if (v.empty()) memvar::fieldHooks() = {};
}

void closeAll() {
  auto& v = areas().aAreas;
  for (size_t n = 0; n < v.size(); ++n)
    if (v[n]) v[n]->relations.clear();
  for (size_t n = v.size(); n-- > 0;) closeArea(static_cast<uint16_t>(n));
}

uint16_t areaOfArg(const Value& in) {
  const Value& v = in.deref();
  if (v.isNil()) return areas().nCurrent;
  if (v.isNumber()) {
    int64_t n = v.toInt();
    return n >= 0 && n <= kMaxAreas ? static_cast<uint16_t>(n) : 0;
  }
  if (v.isString()) return areaOfAlias(v.view());
  return 0;
}

}  // namespace xrt::rdd
