// DBEDIT() and BROWSE(): a TBrowse over rows with the standard keys and an
// optional user function. The rows are those of a two-dimensional array
// given in place of the column list (one column per element of a row), or
// the records of the current work area through DBSKIPPER(), DBGOTOP() and
// DBGOBOTTOM() with the columns named by expressions (or every field).
#include <memory>
#include <string>
#include <vector>

#include "tbrowse.hpp"
#include "xrt/gt.hpp"
#include "xrt/macro.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace rtl;

// Builds a browse object whose blocks move through either an array or the work area, then loops
// over keys until something ends it. The constructor picks the row source, fills the columns and
// adds them to the browse; run() must come after it. Each pass of run() settles the display, reads
// a key, lets the browse apply it and turns the outcome into a Mode for the user function, whose
// Answer decides whether to stop, redraw or go on. For an array, the row position is shared
// between the navigation blocks, the column blocks and the user function's third argument.
enum Mode : int { DE_IDLE = 0, DE_HITTOP, DE_HITBOTTOM, DE_EMPTY, DE_EXCEPT };
enum Answer : int { DE_ABORT = 0, DE_CONT, DE_REFRESH };

// Element i of an array argument, or the argument itself when it is a
// single value for every column.
Value perColumn(const Value& arg, size_t i) {
  // A list shorter than the columns gives NIL for the rest, which the constructor takes as not
  // set.
  if (arg.isArray()) return i < arg.items().size() ? arg.items()[i] : Value();
  return arg;
}

// The cursor over an array source; current counts from 1 and stays 1 when there are no rows.
struct ArrayRows {
  Value rows;
  int64_t current = 1;
  int64_t count() const { return static_cast<int64_t>(rows.items().size()); }
};

bool logical(const Value& v) { return v.isLogical() && v.asLogical(); }

class DbEdit {
 public:
  explicit DbEdit(Args& args) {
    gt::Screen& s = gt::screen();
    browse_ = newBrowse(args[0].isNumber() ? args[0] : Value::integer(0), args[1].isNumber() ? args[1] : Value::integer(0),
                        args[2].isNumber() ? args[2] : Value::integer(s.maxRow()),
                        args[3].isNumber() ? args[3] : Value::integer(s.maxCol()));
    udf_ = args[5];
    // Anything but a block or a non-empty name becomes NIL, so later code has only isNil() to
    // test.
    if (!(udf_.isString() && !udf_.str().empty()) && !udf_.isBlock()) udf_ = Value();
    const Value& cols = args[4];
    // Only the first element decides: an array there means rows, otherwise the list holds column
    // expressions. An empty array goes to tableColumns(), which finds no names, and run() then
    // gives .F.
    if (cols.isArray() && !cols.items().empty() && cols.items()[0].isArray()) arrayColumns(cols);
    else tableColumns(cols);
    auto& b = browse_.obj().slots;
    for (size_t i = 0; i < columns_.size(); ++i) {
      auto& c = columns_[i].obj().slots;
      Value pic = perColumn(args[6], i), head = perColumn(args[7], i), headSep = perColumn(args[8], i),
            colSep = perColumn(args[9], i), footSep = perColumn(args[10], i), foot = perColumn(args[11], i);
      // Only strings override, so a NIL or other value leaves the column as newColumn() made it.
      if (pic.isString()) c[C_PICTURE] = pic;
      if (head.isString()) c[C_HEADING] = head;
      if (headSep.isString()) c[C_HEADSEP] = headSep;
      if (colSep.isString()) c[C_COLSEP] = colSep;
      if (footSep.isString()) c[C_FOOTSEP] = footSep;
      if (foot.isString()) c[C_FOOTING] = foot;
      b[B_COLUMNS].arr().mutableItems().push_back(columns_[i]);
    }
    // The browse-wide separators are set only when the argument is neither a string nor an array;
    // an array suppresses them even if some of its elements are missing.
    if (!args[8].isArray() && !args[8].isString()) b[B_HEADSEP] = Value::string("\xCD\xD1\xCD");
    if (!args[9].isArray() && !args[9].isString()) b[B_COLSEP] = Value::string(" \xB3 ");
    b[B_COLPOS] = Value::integer(columns_.empty() ? 0 : 1);
  }

  // False only when there are no columns; every other way out gives true.
  bool run() {
    if (columns_.empty()) return false;
    bool empty = rows_ ? rows_->count() == 0 : false;
    if (empty && !udf_.isNil()) {
      stabilize();
      if (callUdf(DE_EMPTY) == DE_ABORT) return true;
    }
    for (;;) {
      stabilize();
      // The idle call is made only when no key is waiting, so keys typed ahead are applied without
      // one between them.
      if (!udf_.isNil() && gt::nextKey(gt::keys::INKEY_KEYBOARD) == 0) {
        int answer = callUdf(DE_IDLE);
        if (answer == DE_ABORT) return true;
        if (answer == DE_REFRESH) continue;
      }
      int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
      if (key == 0) return true;  // the input ended
      Value r = send(browse_, "APPLYKEY", {Value::integer(key)});
      int mode = DE_IDLE;
      // The result of APPLYKEY is tested first, so 1 or -1 counts as an exception even if a limit
      // was also hit.
      if (r.toInt() == 1 || r.toInt() == -1) mode = DE_EXCEPT;
      else if (logical(send(browse_, "HITTOP"))) mode = DE_HITTOP;
      else if (logical(send(browse_, "HITBOTTOM"))) mode = DE_HITBOTTOM;
      if (udf_.isNil()) {
        // Without a user function nothing else could end the browse on a key, so Esc (27) and
        // Enter (13) do; they are tested after the browse has had the key.
        if (key == 27 || key == 13) return true;
        continue;
      }
      // An ordinary move is reported by the idle call at the top of the loop; calling here too
      // would report it twice.
      if (mode == DE_IDLE) continue;
      // Settles the display first, so that the user function sees the final row and column.
      stabilize();
      int answer = callUdf(mode);
      if (answer == DE_ABORT) return true;
      if (answer == DE_REFRESH) send(browse_, "REFRESHALL");
    }
  }

 private:
  void arrayColumns(const Value& rows) {
    rows_ = std::make_shared<ArrayRows>();
    rows_->rows = rows;
    // The blocks capture this shared pointer and not the DbEdit, so they all move one cursor and
    // keep it alive as long as any of them exists.
    auto data = rows_;
    auto& b = browse_.obj().slots;
    b[B_GOTOPBLOCK] = nativeBlock([data](Args&) -> Value {
      data->current = 1;
      return Value();
    });
    b[B_GOBOTTOMBLOCK] = nativeBlock([data](Args&) -> Value {
      data->current = data->count() > 0 ? data->count() : 1;
      return Value();
    });
    // Returns the rows really moved, which can be fewer than asked. With 5 rows, current 4 and n =
    // 3, the target 7 is cut to 5 and the result is 1; from row 2, n = -4 gives -1.
    b[B_SKIPBLOCK] = nativeBlock([data](Args& a) -> Value {
      int64_t n = a[0].isNumber() ? a[0].toInt() : 1;
      int64_t last = data->count();
      int64_t to = data->current + n;
      if (to < 1) to = 1;
      if (to > last) to = last > 0 ? last : 1;
      int64_t moved = to - data->current;
      data->current = to;
      return Value::integer(moved);
    });
    // The first row alone fixes the number of columns: extra elements of longer rows are not
    // shown, and shorter rows give NIL through the test in the block.
    size_t width = rows.items()[0].items().size();
    for (size_t i = 0; i < width; ++i) {
      Value block = nativeBlock([data, i](Args&) -> Value {
        const auto& all = data->rows.items();
        if (data->current < 1 || data->current > static_cast<int64_t>(all.size())) return Value();
        const Value& row = all[static_cast<size_t>(data->current - 1)];
        return row.isArray() && i < row.items().size() ? row.items()[i] : Value();
      });
      columns_.push_back(newColumn(Value::string("Column " + std::to_string(i + 1)), block));
    }
  }

  void tableColumns(const Value& cols) {
    auto& b = browse_.obj().slots;
    // Evaluating the text of a block gives the block itself; the database function runs only when
    // the browse evaluates it.
    b[B_GOTOPBLOCK] = macro::evaluate("{|| DbGoTop()}");
    b[B_GOBOTTOMBLOCK] = macro::evaluate("{|| DbGoBottom()}");
    b[B_SKIPBLOCK] = macro::evaluate("{|n| DbSkipper(n)}");
    std::vector<std::string> names;
    if (cols.isArray()) {
      for (const Value& c : cols.items())
        if (c.isString()) names.push_back(c.str());
    } else {
      int64_t n = call("FCOUNT", {}).toInt();
      // Field numbers start at 1, so the last one is n itself.
      for (int64_t i = 1; i <= n; ++i) names.push_back(call("FIELDNAME", {Value::integer(i)}).str());
    }
    for (const std::string& n : names)
      columns_.push_back(newColumn(Value::string(n), macro::evaluate("{|| " + n + "}")));
  }

  void stabilize() { send(browse_, "FORCESTABLE"); }

  int callUdf(int mode) {
    Value colPos = send(browse_, "COLPOS");
    // NIL for a work area, where the user function has to ask the database for its position.
    Value row = rows_ ? Value::integer(rows_->current) : Value();
    Value r = udf_.isBlock() ? evalBlock(udf_, {Value::integer(mode), colPos, row})
                             : call(upper(udf_.str()), {Value::integer(mode), colPos, row});
    // A user function that returns no number keeps the browse going. So does a number other than
    // DE_ABORT or DE_REFRESH, as run() compares with those two only.
    return r.isNumber() ? static_cast<int>(r.toInt()) : DE_CONT;
  }

  Value browse_;
  Value udf_;
  std::vector<Value> columns_;
  std::shared_ptr<ArrayRows> rows_;
};

}  // namespace

// DBEDIT([top], [left], [bottom], [right], [columns | rows], [userFunction],
//        [pictures], [headings], [headSeps], [colSeps], [footSeps], [footings])
XRT_FUNC(DBEDIT) {
  DbEdit edit(args);
  return Value::logical(edit.run());
}

// BROWSE([top], [left], [bottom], [right], [rows]): DBEDIT() of the current
// work area, or of the rows of an array.
XRT_FUNC(BROWSE) {
  // Anything but an array in the fifth place becomes NIL, which selects every field of the work
  // area. The last NIL means no user function, so Esc or Enter ends the browse.
  Value a[6] = {args[0], args[1], args[2], args[3], args[4].isArray() ? args[4] : Value(), Value()};
  Args dbArgs(a, 6);
  DbEdit edit(dbArgs);
  return Value::logical(edit.run());
}

}  // namespace xrt
