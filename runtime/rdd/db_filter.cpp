// Filters and relations.
#include "db_support.hpp"
#include "xrt/macro.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {

// DBSETFILTER(bCondition, [cCondition])
XRT_FUNC(DBSETFILTER) {
  WorkArea* a = needArea("DBSETFILTER");
  if (!a) return Value();
  Value block = args[0];
  // A block given wins over the text; the text is compiled only when there is no block and it is
  // not empty.
  if (!block.isBlock() && args[1].isString() && !textArg(args[1]).empty()) block = macro::compile(textArg(args[1]));
  // With neither a block nor a text to compile, the filter is switched off. The record pointer is
  // not moved here, so the current record may be one that the new condition leaves out.
  a->filterBlock = block.isBlock() ? block : Value();
  a->filterText = args[1].isString() ? args[1].str() : std::string();
  return Value();
}

XRT_FUNC(DBCLEARFILTER) {
  if (WorkArea* a = usedArea()) {
    a->filterBlock = Value();
    a->filterText.clear();
  }
  return Value();
}

XRT_FUNC(DBFILTER) {
  WorkArea* a = usedArea();
  return Value::string(a ? a->filterText : std::string());
}

XRT_FUNC(__DBSETFILTER) {
  // The target sees a count of 2 even when the script passed fewer arguments.
  Value a[2] = {args[0], args[1]};
  Args pass(a, 2);
  return call(intern("DBSETFILTER"), pass);
}

// DBSETRELATION(nArea | cAlias, bKey, [cKey], [lScoped])
XRT_FUNC(DBSETRELATION) {
  WorkArea* a = needArea("DBSETRELATION");
  if (!a) return Value();
  uint16_t child = 0;
  for (;;) {
    child = areaOfArg(args[0]);
    if (child && areaAt(child)) break;
    // Retry looks the alias up again, since the error handler may have opened the table meanwhile;
    // with another answer no relation is added.
    if (!noAliasError(args[0].isString() ? upper(textArg(args[0])) : std::to_string(args[0].toInt()))) return Value();
  }
  Value block = args[1];
  if (!block.isBlock() && args[2].isString()) block = macro::compile(textArg(args[2]));
  // A relation needs a key block, given or compiled from the text, and an area may not be its own
  // child.
  if (!block.isBlock() || child == a->number()) {
    argError(1006, "DBSETRELATION", args.toArray());
    return Value();
  }
  // The child is kept by area number, not by alias, and the text is kept for DBRELATION. New
  // relations are added to those already set.
  a->relations.push_back({child, block, args[2].isString() ? args[2].str() : std::string()});
  // Called at once so that the new relation takes effect for the current record, without waiting
  // for the next move.
  a->syncRelations();
  return Value();
}

XRT_FUNC(ORDSETRELATION) {
  Value a[3] = {args[0], args[1], args[2]};
  Args pass(a, 3);
  return call(intern("DBSETRELATION"), pass);
}

XRT_FUNC(__DBSETRELATION) {
  Value a[3] = {args[0], args[1], args[2]};
  Args pass(a, 3);
  return call(intern("DBSETRELATION"), pass);
}

XRT_FUNC(DBCLEARRELATION) {
  if (WorkArea* a = usedArea()) a->relations.clear();
  return Value();
}

XRT_FUNC(DBCLEARREL) {
  if (WorkArea* a = usedArea()) a->relations.clear();
  return Value();
}

XRT_FUNC(__DBCLEARRELATION) {
  if (WorkArea* a = usedArea()) a->relations.clear();
  return Value();
}

// DBRELATION(n): the key text of relation n; DBRSELECT(n): its child area.
XRT_FUNC(DBRELATION) {
  WorkArea* a = usedArea();
  // Without a number the first relation is meant; numbers are 1-based, and one out of range gives
  // an empty text.
  int64_t n = args[0].isNumber() ? args[0].toInt() : 1;
  if (!a || n < 1 || n > static_cast<int64_t>(a->relations.size())) return Value::string("");
  return Value::string(a->relations[static_cast<size_t>(n - 1)].text);
}

XRT_FUNC(DBRSELECT) {
  WorkArea* a = usedArea();
  int64_t n = args[0].isNumber() ? args[0].toInt() : 1;
  // Child areas have numbers from 1 up, because DBSETRELATION refuses 0, so 0 can stand for no
  // such relation.
  if (!a || n < 1 || n > static_cast<int64_t>(a->relations.size())) return Value::integer(0);
  return Value::integer(a->relations[static_cast<size_t>(n - 1)].child);
}

}  // namespace xrt::rdd
