// Record and file locks of shared tables.
#include "db_support.hpp"

namespace xrt::rdd {
namespace {

// Locks rec (0: the current record); a new lock re-reads the record so the
// buffer shows what the other programs wrote.
bool lockRecord(WorkArea* a, uint32_t rec, bool releaseOthers) {
  a->goCold();
  DbfTable& t = a->table();
  if (rec == 0) rec = a->recNo();
  if (rec == 0 || rec > a->recCount()) return false;
  bool had = t.recordLocked(rec);
  if (releaseOthers && !had) t.unlockAll();
  if (!t.lockRecord(rec)) return false;
  if (!had && rec == a->recNo()) t.reload();
  return true;
}

}  // namespace

XRT_FUNC(RLOCK) {
  WorkArea* a = usedArea();
  return Value::logical(a && lockRecord(a, 0, true));
}

XRT_FUNC(LOCK) {
  WorkArea* a = usedArea();
  return Value::logical(a && lockRecord(a, 0, true));
}

// DBRLOCK([nRecord]): locks one more record, keeping the others.
XRT_FUNC(DBRLOCK) {
  WorkArea* a = usedArea();
  if (!a) return Value::logical(false);
  uint32_t rec = args[0].isNumber() && args[0].toInt() > 0 ? static_cast<uint32_t>(args[0].toInt()) : 0;
  return Value::logical(lockRecord(a, rec, args[0].isNil()));
}

XRT_FUNC(FLOCK) {
  WorkArea* a = usedArea();
  if (!a) return Value::logical(false);
  a->goCold();
  if (!a->table().lockFile()) return Value::logical(false);
  a->table().reload();
  return Value::logical(true);
}

XRT_FUNC(DBRLOCKLIST) {
  WorkArea* a = usedArea();
  std::vector<Value> out;
  if (a)
    for (uint32_t n : a->table().lockedRecords()) out.push_back(Value::integer(n));
  return Value::array(std::move(out));
}

// DBRUNLOCK([nRecord]): one record, or all of them.
XRT_FUNC(DBRUNLOCK) {
  WorkArea* a = usedArea();
  if (!a) return Value();
  a->goCold();
  if (args[0].isNumber()) a->table().unlockRecord(static_cast<uint32_t>(args[0].toInt()));
  else a->table().unlockAll();
  return Value();
}

XRT_FUNC(DBUNLOCK) {
  if (WorkArea* a = usedArea()) {
    a->commit(false);
    a->table().unlockAll();
  }
  return Value();
}

XRT_FUNC(DBUNLOCKALL) {
  for (auto& a : areas().aAreas)
    if (a) {
      a->commit(false);
      a->table().unlockAll();
    }
  return Value();
}

XRT_FUNC(__DBUNLOCK) {
  if (WorkArea* a = usedArea()) {
    a->commit(false);
    a->table().unlockAll();
  }
  return Value();
}

XRT_FUNC(__DBUNLALL) {
  for (auto& a : areas().aAreas)
    if (a) {
      a->commit(false);
      a->table().unlockAll();
    }
  return Value();
}

}  // namespace xrt::rdd
