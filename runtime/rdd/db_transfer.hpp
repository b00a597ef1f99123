// Records from one open table into another (APPEND FROM of a table or of
// a text file read into one).
#pragma once

#include <vector>

#include "workarea.hpp"

namespace xrt::rdd {

// True when the two tables' records have one layout (the same fields at the
// same places) and no memo fields, so that record bytes copy as they are.
bool sameLayout(WorkArea& a, WorkArea& b);

// Appends to a, from the records of s's scope that pass forBlock, the
// fields of keep that s has with the same type.
void appendRecords(WorkArea* a, WorkArea* s, const std::vector<FieldDesc>& keep, const Value& forBlock,
                   const Value& whileBlock, const Value& next, const Value& record, bool rest);

}  // namespace xrt::rdd
