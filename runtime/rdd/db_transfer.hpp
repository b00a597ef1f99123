// Records from one open table into another (APPEND FROM of a table or of
// a text file read into one).
#pragma once

#include <initializer_list>
#include <vector>

#include "workarea.hpp"

namespace xrt::rdd {

// How the fields of a new record are filled from the current records of
// other areas: each listed field of the destination from the first source
// with a field of its name and type. Fields of one type and size copy their
// bytes; character fields of another length are cut or padded, numbers of
// another size written again (left blank when they do not fit), memos
// copied into the destination's memo file.
class FieldPlan {
 public:
  FieldPlan(WorkArea& dst, const std::vector<FieldDesc>& fields, std::initializer_list<WorkArea*> sources);
  // Fills rec (a record of the destination's layout) from records of the
  // sources, given in the sources' order.
  void fill(char* rec, MemoFile* memo, std::initializer_list<const char*> from) const;

 private:
  enum class How : uint8_t { Bytes, Cut, Number, Memo };
  struct Step {
    FieldDesc to;
    WorkArea* from;
    size_t source;
    int field;
    How how;
  };
  std::vector<Step> steps_;
};

// True when the two tables' records have one layout (the same fields at the
// same places) and no memo fields, so that record bytes copy as they are.
bool sameLayout(WorkArea& a, WorkArea& b);

// Appends to a, from the records of s's scope that pass forBlock, the
// fields of keep that s has with the same type.
void appendRecords(WorkArea* a, WorkArea* s, const std::vector<FieldDesc>& keep, const Value& forBlock,
                   const Value& whileBlock, const Value& next, const Value& record, bool rest);

}  // namespace xrt::rdd
