// Moving through a table: GO, SKIP, SEEK, the position flags, LOCATE and
// CONTINUE, DBEVAL with its scope, DBSKIPPER for browsers.
#include "db_support.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {
namespace {

Value position(uint32_t n) { return Value::integer(n); }

}  // namespace

XRT_FUNC(DBGOTO) {
  WorkArea* a = needArea("DBGOTO");
  if (!a) return Value();
  if (!args[0].isNumber()) {
    argError(1001, "DBGOTO", args.toArray());
    return Value();
  }
  int64_t n = args[0].toInt();
  // A number that does not fit 32 bits becomes 0 instead of wrapping: 4294967297 would otherwise
  // go to record 1.
  a->goTo(n < 0 || n > UINT32_MAX ? 0 : static_cast<uint32_t>(n));
  return Value();
}

XRT_FUNC(DBGOTOP) {
  if (WorkArea* a = needArea("DBGOTOP")) a->goTop();
  return Value();
}

XRT_FUNC(DBGOBOTTOM) {
  if (WorkArea* a = needArea("DBGOBOTTOM")) a->goBottom();
  return Value();
}

XRT_FUNC(DBSKIP) {
  WorkArea* a = needArea("DBSKIP");
  if (!a) return Value();
  a->skip(args[0].isNumber() ? args[0].toInt() : 1);
  return Value();
}

XRT_FUNC(BOF) {
  WorkArea* a = usedArea();
  // Without a table both BOF and EOF are true, so a loop that runs until EOF ends at once.
  return Value::logical(a ? a->bof : true);
}

XRT_FUNC(EOF) {
  WorkArea* a = usedArea();
  return Value::logical(a ? a->eof : true);
}

XRT_FUNC(FOUND) {
  WorkArea* a = usedArea();
  return Value::logical(a ? a->found : false);
}

XRT_FUNC(RECNO) {
  WorkArea* a = usedArea();
  return position(a ? a->recNo() : 0);
}

XRT_FUNC(RECCOUNT) {
  WorkArea* a = usedArea();
  return position(a ? a->recCount() : 0);
}

XRT_FUNC(LASTREC) {
  WorkArea* a = usedArea();
  return position(a ? a->recCount() : 0);
}

// DBSEEK(xKey, [lSoftSeek], [lLast])
XRT_FUNC(DBSEEK) {
  WorkArea* a = needArea("DBSEEK");
  if (!a) return Value::logical(false);
  // Only a logical second argument overrides the SOFTSEEK setting; NIL keeps it.
  bool soft = args[1].isLogical() ? args[1].asLogical() : settings().softSeek;
  return Value::logical(a->seek(args[0], soft, isTrue(args[2])));
}

XRT_FUNC(__DBSETFOUND) {
  if (WorkArea* a = usedArea()) a->found = isTrue(args[0]);
  return Value();
}

// __DBLOCATE([bFor], [bWhile], [nNext], [nRecord], [lRest])
XRT_FUNC(__DBLOCATE) {
  WorkArea* a = needArea("__DBLOCATE");
  if (!a) return Value();
  // Both conditions are stored in the area, because __DBCONTINUE goes on with them later.
  a->locateFor = args[0].isBlock() ? args[0] : Value::logical(true);
  a->locateWhile = args[1].isBlock() ? args[1] : Value();
  bool hit = false;
  eachInScope(a, a->locateWhile, args[2], args[3], isTrue(args[4]), [&] {
    hit = passes(a->locateFor);
    // Returning false ends the walk, which leaves the area on the first record that matches.
    return !hit;
  });
  if (!hit && args[3].isNil() && !a->eof) a->goTo(0);
  // Set after the possible goTo, so that the move cannot overwrite the result.
  a->found = hit;
  return Value();
}

XRT_FUNC(__DBSETLOCATE) {
  if (WorkArea* a = usedArea()) a->locateFor = args[0].isBlock() ? args[0] : Value();
  return Value();
}

XRT_FUNC(__DBCONTINUE) {
  WorkArea* a = needArea("__DBCONTINUE");
  if (!a || !a->locateFor.isBlock()) return Value();
  a->found = false;
  if (a->eof) return Value();
  // The skip comes first, since the current record is usually the last match and would be found
  // again.
  for (a->skip(1); !a->eof; a->skip(1)) {
    if (a->locateWhile.isBlock() && !passes(a->locateWhile)) {
      // Leaving the WHILE range ends the search as a failed one: found stays false and the area
      // does not stay on the record that broke the condition.
      a->goTo(0);
      break;
    }
    if (passes(a->locateFor)) {
      a->found = true;
      break;
    }
  }
  return Value();
}

// DBEVAL(bBlock, [bFor], [bWhile], [nNext], [nRecord], [lRest])
XRT_FUNC(DBEVAL) {
  WorkArea* a = needArea("DBEVAL");
  if (!a) return Value();
  if (!args[0].isBlock()) {
    argError(2019, "DBEVAL", args.toArray());
    return Value();
  }
  Value block = args[0], forBlock = args[1].isBlock() ? args[1] : Value();
  eachInScope(a, args[2].isBlock() ? args[2] : Value(), args[3], args[4], isTrue(args[5]), [&] {
    if (passes(forBlock)) evalBlock(block);
    // The block's result is ignored, so only the scope ends the walk.
    return true;
  });
  return Value();
}

// DBSKIPPER(nSkip): moves up to nSkip records and answers how many it moved
// (what a browser's skip block asks).
XRT_FUNC(DBSKIPPER) {
  WorkArea* a = usedArea();
  if (!a) return Value::integer(0);
  int64_t want = args[0].isNumber() ? args[0].toInt() : 0;
  int64_t moved = 0;
  if (want == 0 || a->recCount() == 0) {
    a->skip(0);
  } else if (want > 0) {
    while (moved < want) {
      a->skip(1);
      if (a->eof) {
        // Steps back from the end to the last record, and this step is not counted. From record 8
        // of 10, a request for 5 moves to 9 and 10, then meets the end and answers 2.
        a->skip(-1);
        break;
      }
      ++moved;
    }
  } else {
    while (moved > want) {
      a->skip(-1);
      // The step that hits the top is not counted either: from record 3, a request for -5 moves to
      // 2 and 1 and answers -2.
      if (a->bof) break;
      --moved;
    }
  }
  return Value::integer(moved);
}

}  // namespace xrt::rdd
