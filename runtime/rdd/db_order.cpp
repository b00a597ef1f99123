// Orders (NTX indexes, CDX tags) from scripts: INDEX ON, SET INDEX, SET ORDER,
// REINDEX, the ORD* queries, scopes and key positions.
#include <cstdio>
#include <cstring>

#include "db_support.hpp"
#include "names.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {
namespace {

// The order an argument names (1-based): a number, a bag or tag name, or
// NIL for the controlling one; 0 for none.
// A bag name given (cBag) limits a name to the orders of that bag.
size_t orderOf(WorkArea* a, const Value& v, const Value& bag = Value()) {
  if (!a) return 0;
  // This can itself be 0, when the table is in its natural order.
  if (v.isNil()) return a->order;
  if (v.isNumber()) {
    int64_t n = v.toInt();
    // A number out of range gives 0, the same as no order: with 3 orders, 4 is not cut down to 3.
    return n >= 1 && n <= static_cast<int64_t>(a->orders.size()) ? static_cast<size_t>(n) : 0;
  }
  if (v.isString()) {
    // A tag or NTX name first, then the first order of a bag of that name.
    std::string want = baseName(textArg(v));
    std::string inBag = bag.isString() ? baseName(textArg(bag)) : std::string();
    // An empty bag name lets every order through; otherwise only orders of that bag can match by
    // name.
    auto ofBag = [&](const Order& o) { return inBag.empty() || o.bagName == inBag; };
    for (size_t i = 0; i < a->orders.size(); ++i)
      if (ofBag(a->orders[i]) && (a->orders[i].name() == want || upper(a->orders[i].index->desc().tagName) == want))
        return i + 1;
    // A bag can hold several tags, and its name alone stands for the first of them in the list.
    for (size_t i = 0; i < a->orders.size(); ++i)
      if (a->orders[i].bagName == want) return i + 1;
  }
  return 0;
}

// Answers null for 0 or no area. Any other n must already be in range, as orderOf and a->order
// give it. The pointer goes into the area's vector, so it must not be used after orders were added
// or removed.
Order* orderAt(WorkArea* a, size_t n) { return a && n ? &a->orders[n - 1] : nullptr; }

// The index file extension of the selected area's driver (no area: the
// default driver's).
const char* bagExtension() {
  WorkArea* a = usedArea();
  bool cdx = a ? a->cdx() : std::string(areas().cDefaultRdd) == "DBFCDX";
  return cdx ? ".cdx" : ".ntx";
}

Value orderName(WorkArea* a, size_t n) {
  Order* o = orderAt(a, n);
  return Value::string(o ? o->name() : std::string());
}

Value bagName(WorkArea* a, size_t n) {
  Order* o = orderAt(a, n);
  return Value::string(o ? o->bagName : std::string());
}

bool addIndex(const Value& file, const Value& tag = Value()) {
  WorkArea* a = needArea("ORDLISTADD");
  // A file argument that is not a string answers false here without an error.
  if (!a || !file.isString()) return false;
  return a->addOrder(textArg(file), textArg(tag));
}

bool createIndex(const Value& bag, const Value& tag, const Value& keyText, const Value& keyBlock, bool unique) {
  WorkArea* a = needArea("ORDCREATE");
  if (!a) return false;
  std::string key = textArg(keyText);
  // The key may come as text, as a block or as both, but one of them has to be there.
  if (key.empty() && !keyBlock.isBlock()) {
    argError(1006, "ORDCREATE", Value());
    return false;
  }
  return a->createOrder(textArg(bag), textArg(tag), key, keyBlock, unique);
}

// Settles the current record's pending changes with goCold before the controlling order changes.
// It does not move the record pointer, and n may be 0 for the natural order.
void setFocus(WorkArea* a, size_t n) {
  a->goCold();
  a->order = n;
}

}  // namespace

// ORDCONDSET(cFor, bFor, lAll, bWhile, bEval, nEvery, nRecNo, nNext, nRecord, lRest, lDescend)
XRT_FUNC(ORDCONDSET) {
  WorkArea* a = usedArea();
  if (!a) return Value::logical(false);
  WorkArea::OrdCond& c = a->cond;
  // Starts from an empty condition, so nothing from an earlier ORDCONDSET carries over into the
  // next index.
  c = WorkArea::OrdCond{};
  c.set = true;
  c.forText = textArg(args[0]);
  c.forBlock = args[1].isBlock() ? args[1] : Value();
  c.all = isTrue(args[2]);
  c.whileBlock = args[3].isBlock() ? args[3] : Value();
  c.evalBlock = args[4].isBlock() ? args[4] : Value();
  // For the numeric settings, 0 means not given.
  c.every = args[5].isNumber() ? args[5].toInt() : 0;
  c.next = args[7].isNumber() ? args[7].toInt() : 0;
  c.record = args[8].isNumber() && args[8].toInt() > 0 ? static_cast<uint32_t>(args[8].toInt()) : 0;
  c.rest = isTrue(args[9]);
  c.descend = isTrue(args[10]);
  return Value::logical(true);
}

XRT_FUNC(ORDCOND) { return Value::logical(usedArea() && usedArea()->cond.set); }

// ORDCREATE(cBag, [cTag], cKey, [bKey], [lUnique])
XRT_FUNC(ORDCREATE) { return Value::logical(createIndex(args[0], args[1], args[2], args[3], isTrue(args[4]))); }

// DBCREATEINDEX(cFile, cKey, [bKey], [lUnique])
XRT_FUNC(DBCREATEINDEX) { return Value::logical(createIndex(args[0], Value(), args[1], args[2], isTrue(args[3]))); }
XRT_FUNC(__DBCREATINDEX) { return Value::logical(createIndex(args[0], Value(), args[1], args[2], isTrue(args[3]))); }

// ORDLISTADD(cBag, [cTag]): every tag of the bag, or the one named.
XRT_FUNC(ORDLISTADD) { return Value::logical(addIndex(args[0], args[1])); }
XRT_FUNC(DBSETINDEX) { return Value::logical(addIndex(args[0])); }
XRT_FUNC(__DBSETINDEX) { return Value::logical(addIndex(args[0])); }

XRT_FUNC(ORDLISTCLEAR) {
  if (WorkArea* a = usedArea()) a->clearOrders(true);
  return Value::logical(true);
}
XRT_FUNC(DBCLEARINDEX) {
  if (WorkArea* a = usedArea()) a->clearOrders(true);
  return Value();
}
XRT_FUNC(__DBCLEARINDEX) {
  if (WorkArea* a = usedArea()) a->clearOrders(true);
  return Value();
}

static Value rebuild() {
  WorkArea* a = needArea("ORDLISTREBUILD");
  if (!a) return Value::logical(false);
  bool ok = a->rebuildOrders();
  // After the rebuild the area is placed at the top. The answer is still that of the rebuild,
  // taken before the move.
  a->goTop();
  return Value::logical(ok);
}
XRT_FUNC(ORDLISTREBUILD) { return rebuild(); }
XRT_FUNC(DBREINDEX) { return rebuild(); }
XRT_FUNC(__DBREINDEX) { return rebuild(); }

// ORDSETFOCUS([xOrder], [cBag]): the previous controlling order's name.
XRT_FUNC(ORDSETFOCUS) {
  WorkArea* a = usedArea();
  if (!a) return Value::string("");
  // Read before the focus changes, because the function answers the previous order.
  Value old = orderName(a, a->order);
  if (args.count() > 0 && !args[0].isNil()) {
    size_t n = orderOf(a, args[0], args[1]);
    // orderOf gives 0 both for the natural order and for an order it cannot find. The number 0 and
    // an unmatched name select the natural order, while a number out of range, such as 9 with 2
    // orders, leaves the focus alone.
    if (n || (args[0].isNumber() && args[0].toInt() == 0) || args[0].isString()) setFocus(a, n);
  }
  return old;
}

XRT_FUNC(DBSETORDER) {
  WorkArea* a = needArea("DBSETORDER");
  // Unlike in ORDSETFOCUS, a number out of range comes back as 0 here and selects the natural
  // order.
  if (a && args[0].isNumber()) setFocus(a, orderOf(a, args[0]));
  return Value();
}
XRT_FUNC(__DBSETORDER) {
  WorkArea* a = needArea("DBSETORDER");
  if (a && args[0].isNumber()) setFocus(a, orderOf(a, args[0]));
  return Value();
}

// ORDCOUNT([cBag]): the orders in the list (of that bag).
XRT_FUNC(ORDCOUNT) {
  WorkArea* a = usedArea();
  if (!a) return Value::integer(0);
  if (!args[0].isString()) return Value::integer(static_cast<int64_t>(a->orders.size()));
  std::string bag = baseName(textArg(args[0]));
  int64_t n = 0;
  // The comparison adds 1 for each order of the bag and 0 for the others.
  for (const Order& o : a->orders) n += o.bagName == bag;
  return Value::integer(n);
}

XRT_FUNC(INDEXORD) {
  WorkArea* a = usedArea();
  return Value::integer(a ? static_cast<int64_t>(a->order) : 0);
}

XRT_FUNC(ORDNAME) {
  WorkArea* a = usedArea();
  return orderName(a, orderOf(a, args[0]));
}

XRT_FUNC(ORDNUMBER) {
  WorkArea* a = usedArea();
  if (!a) return Value::integer(0);
  // Only a name is looked up; with any other argument the answer is the number of the controlling
  // order.
  return Value::integer(static_cast<int64_t>(args[0].isString() ? orderOf(a, args[0], args[1]) : a->order));
}

XRT_FUNC(ORDKEY) {
  // Without a table orderOf gives 0 and orderAt gives null, so the empty text needs no extra test.
  Order* o = orderAt(usedArea(), orderOf(usedArea(), args[0]));
  return Value::string(o ? o->index->desc().keyExpr : std::string());
}

XRT_FUNC(INDEXKEY) {
  WorkArea* a = usedArea();
  // A missing number, 0 and a negative one all mean the controlling order.
  size_t n = args[0].isNumber() && args[0].toInt() > 0 ? orderOf(a, args[0]) : (a ? a->order : 0);
  Order* o = orderAt(a, n);
  return Value::string(o ? o->index->desc().keyExpr : std::string());
}

XRT_FUNC(ORDFOR) {
  Order* o = orderAt(usedArea(), orderOf(usedArea(), args[0]));
  return Value::string(o ? o->index->desc().forExpr : std::string());
}

XRT_FUNC(ORDBAGEXT) { return Value::string(bagExtension()); }
XRT_FUNC(INDEXEXT) { return Value::string(bagExtension()); }

XRT_FUNC(ORDBAGNAME) {
  WorkArea* a = usedArea();
  return bagName(a, orderOf(a, args[0]));
}

XRT_FUNC(ORDDESCEND) {
  Order* o = orderAt(usedArea(), orderOf(usedArea(), args[0]));
  return Value::logical(o && o->index->desc().descend);
}

XRT_FUNC(ORDISUNIQUE) {
  Order* o = orderAt(usedArea(), orderOf(usedArea(), args[0]));
  return Value::logical(o && o->index->desc().unique);
}

// ORDSCOPE(nScope, [xValue]): 0 the top, 1 the bottom scope; the previous
// value. A NIL value given clears the scope.
XRT_FUNC(ORDSCOPE) {
  WorkArea* a = usedArea();
  // A scope belongs to the controlling order and is kept in it, so each order has its own pair of
  // scopes.
  Order* o = a ? a->current() : nullptr;
  if (!o || !args[0].isNumber()) return Value();
  // 0 picks the top scope and any other number the bottom one.
  auto& slot = args[0].toInt() == 0 ? o->scopeTop : o->scopeBottom;
  Value old;
  // The scope is stored as an encoded key. A character scope may be shorter than the full key, so
  // it is decoded with its own length, while other types use the key size of the order.
  if (slot) old = decodeKey(reinterpret_cast<const unsigned char*>(slot->data()),
                           {o->shape.type, static_cast<uint16_t>(o->shape.type == 'C' ? slot->size() : o->shape.size),
                            o->shape.dec});
  // The count tells a plain query from a NIL passed to clear the scope. A value that encodeSeek
  // cannot turn into a key leaves the old scope in place.
  if (args.count() > 1) {
    std::string key;
    if (args[1].isNil()) slot.reset();
    else if (encodeSeek(args[1], o->shape, key)) slot = key;
  }
  return old;
}

XRT_FUNC(ORDKEYCOUNT) {
  WorkArea* a = usedArea();
  Order* o = orderAt(a, orderOf(a, args[0]));
  // Without an order every record counts, so the answer is the record count, or 0 without a table.
  if (!o) return Value::integer(a ? a->recCount() : 0);
  // Settles pending changes of the current record first, so that the index is not walked in an
  // older state.
  a->goCold();
  uint64_t n = 0;
  try {
    o->index->beginRead();
    // Starts at the top scope if there is one, else at the first key. The keys are then counted
    // one by one, so the cost grows with the size of the index.
    bool ok = o->scopeTop ? o->index->seek(reinterpret_cast<const unsigned char*>(o->scopeTop->data()), o->scopeTop->size(), false)
                          : o->index->first();
    for (; ok; ok = o->index->next()) {
      if (o->scopeBottom) {
        // Compares only as many bytes as the scope has, so a bottom scope of AB still takes in the
        // key ABZ. In a descending order the keys run downwards, so the sign is turned around to
        // find the first key past the scope.
        int c = std::memcmp(o->index->curKey(), o->scopeBottom->data(), o->scopeBottom->size());
        if ((o->index->desc().descend ? -c : c) > 0) break;
      }
      ++n;
    }
    o->index->end();
  } catch (const IndexCorrupt&) {
    // Ends the read begun above before the error is raised, since the handler may run other code.
    // The keys counted so far are still answered.
    o->index->end();
    dbfError(EG_CORRUPTION, EDBF_CORRUPT, o->index->path());
  }
  return Value::integer(static_cast<int64_t>(n));
}

// ORDKEYNO(): the current record's position in the controlling order.
XRT_FUNC(ORDKEYNO) {
  WorkArea* a = usedArea();
  if (!a || a->eof) return Value::integer(0);
  Order* o = orderAt(a, orderOf(a, args[0]));
  // In the natural order the position is the record number.
  if (!o) return Value::integer(a->recNo());
  a->goCold();
  uint32_t rec = a->recNo();
  // n counts the keys passed and at keeps the hit. If the keys point to records 3, 7 and 5, record
  // 7 gives 2. A record without a key in this order leaves at as 0.
  int64_t n = 0, at = 0;
  try {
    o->index->beginRead();
    for (bool ok = o->index->first(); ok; ok = o->index->next()) {
      ++n;
      if (o->index->curRec() == rec) {
        at = n;
        break;
      }
    }
    o->index->end();
  } catch (const IndexCorrupt&) {
    o->index->end();
    dbfError(EG_CORRUPTION, EDBF_CORRUPT, o->index->path());
  }
  return Value::integer(at);
}

// ORDKEYGOTO(n): the record of the n-th key.
XRT_FUNC(ORDKEYGOTO) {
  WorkArea* a = usedArea();
  if (!a || !args[0].isNumber()) return Value::logical(false);
  int64_t want = args[0].toInt();
  Order* o = a->current();
  // Without an order the n-th key is simply record n, and a number below 1 goes to record 0.
  if (!o) {
    a->goTo(want > 0 ? static_cast<uint32_t>(want) : 0);
    return Value::logical(!a->eof);
  }
  a->goTop();
  // goTop already stands on key 1, so want - 1 skips follow: for 3 the loop runs with i as 1 and
  // 2. The loop also stops at the end of the file, which makes the answer false.
  for (int64_t i = 1; i < want && !a->eof; ++i) a->skip(1);
  return Value::logical(want >= 1 && !a->eof);
}

XRT_FUNC(ORDKEYVAL) {
  WorkArea* a = usedArea();
  Order* o = a ? a->current() : nullptr;
  if (!o || a->eof) return Value();
  std::string key;
  // The key is worked out for the current record; when there is none to be had, the answer is NIL.
  if (!a->recordKey(*o, key)) return Value();
  return decodeKey(reinterpret_cast<const unsigned char*>(key.data()), o->shape);
}

// ORDSKIPUNIQUE([nDir]): to the next record whose key differs.
XRT_FUNC(ORDSKIPUNIQUE) {
  WorkArea* a = usedArea();
  if (!a) return Value::logical(false);
  Order* o = a->current();
  // Only the sign of the argument counts: -5 still means one key back, not five.
  int dir = args[0].isNumber() && args[0].toInt() < 0 ? -1 : 1;
  if (!o) {
    a->skip(dir);
    return Value::logical(true);
  }
  std::string start, key;
  // The key is taken before the first move. Without one, at the end of the file for example, there
  // is nothing to compare and the loop stops after a single skip.
  bool have = !a->eof && a->recordKey(*o, start);
  for (;;) {
    a->skip(dir);
    if (a->eof || a->bof) break;
    // With the keys A, A and B, a start on the first A passes the second, which is equal, and
    // stops on B.
    if (!have || !a->recordKey(*o, key) || key != start) break;
  }
  return Value::logical(true);
}

// ORDDESTROY(cOrder): a tag leaves its bag; an NTX order is its file: it is
// closed and removed.
XRT_FUNC(ORDDESTROY) {
  WorkArea* a = usedArea();
  size_t n = orderOf(a, args[0]);
  if (!n) return Value::logical(false);
  a->goCold();
  Order& o = a->orders[n - 1];
  // Refused before anything is removed, so the order stays in the list of a read-only table.
  if (a->table().readOnly()) {
    dbfError(EG_READONLY, EDBF_READONLY, o.index->path());
    return Value::logical(false);
  }
  bool ok = false;
  try {
    ok = o.index->destroy();
  } catch (const IndexCorrupt&) {
    dbfError(EG_CORRUPTION, EDBF_CORRUPT, o.index->path());
    return Value::logical(false);
  }
  // Must come after destroy and its error path, because o refers to this element and is no longer
  // valid for the order once it is erased.
  a->orders.erase(a->orders.begin() + static_cast<std::ptrdiff_t>(n - 1));
  // Keeps the controlling order the same one after the numbers shift: if it was 3 and order 1
  // goes, it becomes 2. If the controlling order itself goes, the table falls back to its natural
  // order.
  if (a->order == n) a->order = 0;
  else if (a->order > n) --a->order;
  return Value::logical(ok);
}

// NTX orders hold the keys of their expression only.
XRT_FUNC(ORDKEYADD) { return Value::logical(false); }
XRT_FUNC(ORDKEYDEL) { return Value::logical(false); }

}  // namespace xrt::rdd
