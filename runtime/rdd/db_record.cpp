// Records: APPEND BLANK, DELETE, RECALL, PACK, ZAP, COMMIT.
#include "db_support.hpp"

namespace xrt::rdd {

// DBAPPEND([lReleaseLocks])
XRT_FUNC(DBAPPEND) {
  // Only an explicit false passes false to append(); an argument that is not logical counts as
  // true.
  if (WorkArea* a = needArea("DBAPPEND")) a->append(!args[0].isLogical() || args[0].asLogical());
  return Value();
}

XRT_FUNC(DBDELETE) {
  if (WorkArea* a = needArea("DBDELETE")) a->setDeleted(true);
  return Value();
}

XRT_FUNC(DBRECALL) {
  if (WorkArea* a = needArea("DBRECALL")) a->setDeleted(false);
  return Value();
}

XRT_FUNC(DELETED) {
  WorkArea* a = usedArea();
  // Without an open table, or at end of file, the answer is false and no error is raised.
  return Value::logical(a && !a->eof && a->deleted());
}

XRT_FUNC(__DBPACK) {
  if (WorkArea* a = needArea("__DBPACK")) a->pack();
  return Value();
}

XRT_FUNC(__DBZAP) {
  if (WorkArea* a = needArea("__DBZAP")) a->zap();
  return Value();
}

XRT_FUNC(DBCOMMIT) {
  if (WorkArea* a = usedArea()) a->commit(true);
  return Value();
}

XRT_FUNC(DBCOMMITALL) {
  // Slots in the area list can be empty, so each is tested before its commit.
  for (auto& a : areas().aAreas)
    if (a) a->commit(true);
  return Value();
}

}  // namespace xrt::rdd
