/*
 * Moves the position of an open table and keeps its indexes in step with edits. A change first
 * saves the record's old keys, then edits the buffer; goCold() later writes the record and swaps
 * old keys for new ones, so pending edits must go cold before loadRecord() replaces the buffer.
 * goTop(), goBottom() and skip() take a raw step by index or record number, settle on a visible
 * record, then let syncRelations() move the child areas; goTo() ignores the filter. With no record
 * to stand on, the area sits on a phantom one, numbered one above the count, with eof set.
 */
#include "workarea.hpp"

#include <cerrno>
#include <cstring>

#include "areas.hpp"
#include "db_errors.hpp"
#include "dbf_fields.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {

WorkArea::WorkArea(uint16_t number, std::string alias, std::unique_ptr<DbfTable> table, bool cdx)
    : number_(number), alias_(std::move(alias)), table_(std::move(table)), cdx_(cdx) {
  const auto& f = table_->fields();
  for (size_t i = 0; i < f.size(); ++i) fieldBySym_.emplace_back(intern(f[i].name), static_cast<int>(i));
  // Pairs sort by symbol, then by field index, so among equal symbols the lowest index comes first
  // and survives the erase. The symbol lookup in the header is a binary search and depends on this
  // order.
  std::sort(fieldBySym_.begin(), fieldBySym_.end());
  // A name given twice (damaged header): the first field of that name.
  fieldBySym_.erase(std::unique(fieldBySym_.begin(), fieldBySym_.end(),
                                [](const auto& x, const auto& y) { return x.first == y.first; }),
                    fieldBySym_.end());
  // Opening leaves the area on its first record, or at EOF when it is empty.
  toPhantom();
  goTop();
}

WorkArea::~WorkArea() {
  // Both calls can raise an error, and none may leave a destructor. The locks are released
  // afterwards in either case.
  try {
    goCold();
    commit(false);
  } catch (...) {
  }
  table_->unlockAll();
}

int WorkArea::fieldIndex(std::string_view name) const {
  // Case and trailing blanks do not count: "name  " finds NAME.
  std::string up = upper(name);
  while (!up.empty() && up.back() == ' ') up.pop_back();
  const auto& f = table_->fields();
  for (size_t i = 0; i < f.size(); ++i)
    if (f[i].name == up) return static_cast<int>(i);
  return -1;
}

Value WorkArea::getField(int i) const {
  const FieldDesc& f = table_->fields()[static_cast<size_t>(i)];
  // The phantom record has no stored data, so a read there gives the field's empty value. The
  // index i must be valid; the -1 of fieldIndex() is not checked for.
  if (table_->isPhantom()) return emptyValue(f);
  return decodeField(f, table_->record(), table_->memo());
}

Value WorkArea::evalHere(const Value& block) {
  AreaSwitch sw(number_);
  return evalBlock(block);
}

void WorkArea::takeOldKeys() {
  // Taken once per record, before its first change: if a key goes from "A" to "B" to "C" while the
  // record is hot, the indexes still hold "A", and that is the entry goCold() has to remove. A
  // fresh record has no entries yet, so there is nothing to save.
  if (oldKeysTaken_ || fresh_) return;
  for (Order& o : orders) o.oldFor = recordKey(o, o.oldKey);
  oldKeysTaken_ = true;
}

void WorkArea::putField(int i, const Value& v) {
  const FieldDesc& f = table_->fields()[static_cast<size_t>(i)];
  if (table_->readOnly()) {
    dbfError(EG_READONLY, EDBF_READONLY, table_->path());
    return;
  }
  if (table_->isPhantom()) return;  // EOF: nothing to write to
  if (!table_->recordLocked(table_->recNo())) {
    dbfError(EG_UNLOCKED, EDBF_UNLOCKED, table_->path());
    return;
  }
  // Must come before encodeField(), which changes the buffer that the key expressions read.
  takeOldKeys();
  PutFault fault = encodeField(f, table_->edit(), v, table_->memo());
  switch (fault) {
    case PutFault::None: return;
    case PutFault::DataType: dbfError(EG_DATATYPE, EDBF_DATATYPE, table_->path(), 0, false, true, f.name); return;
    case PutFault::DataWidth: dbfError(EG_DATAWIDTH, EDBF_DATAWIDTH, table_->path(), 0, false, true, f.name); return;
    case PutFault::Write: dbfError(EG_WRITE, EDBF_WRITE, table_->path(), errno); return;
  }
}

bool WorkArea::recordKey(Order& o, std::string& key) {
  AreaSwitch sw(number_);
  if (o.forBlock.isBlock()) {
    Value ok = evalBlock(o.forBlock);
    // Only a logical false keeps the record out of the order; a FOR result of another type counts
    // as true.
    if (ok.isLogical() && !ok.asLogical()) return false;
  }
  Value k = evalBlock(o.keyBlock);
  if (!encodeKey(k, o.shape, key)) {
    dbfError(EG_DATATYPE, EDBF_INVALIDKEY, o.index->path());
    return false;
  }
  return true;
}

void WorkArea::indexError(const Order& o) {
  dbfError(EG_CORRUPTION, EDBF_CORRUPT, o.index->path(), 0, false, true);
}

// Runs steps that read the order's index; a damaged page leaves the area at
// the phantom record and raises the index error.
template <class Steps>
void WorkArea::readIndex(Order& o, Steps steps) {
  // The error is raised last, after the read has ended and the area has moved to the phantom
  // record, so an error handler meets a settled position.
  try {
    o.index->beginRead();
    steps();
    o.index->end();
  } catch (const IndexCorrupt&) {
    o.index->end();
    toPhantom();
    indexError(o);
  }
}

void WorkArea::goCold() {
  if (!table_->dirty()) return;
  // Kept in a local because the member is cleared before the loop, which still has to know whether
  // old entries exist.
  bool fresh = fresh_;
  // The record goes to the file first: a damaged index must not keep the
  // data from it.
  bool written = table_->write();
  // Saved now, since the index work below may overwrite errno before the error is raised.
  int writeErrno = errno;
  fresh_ = false;
  oldKeysTaken_ = false;
  Order* damaged = nullptr;
  std::string key;
  for (Order& o : orders) {
    bool in = recordKey(o, key);
    // Leaves an index alone when its entry would not change: the record was out and stays out, or
    // was in with the same key. Editing a field that no key or FOR uses touches no index. A fresh
    // record is never skipped here, as its old values mean nothing.
    if (!fresh && in == o.oldFor && (!in || key == o.oldKey)) continue;
    try {
      o.index->beginWrite();
      if (!fresh && o.oldFor)
        o.index->remove(reinterpret_cast<const unsigned char*>(o.oldKey.data()), table_->recNo());
      if (in) o.index->insert(reinterpret_cast<const unsigned char*>(key.data()), table_->recNo());
      o.index->end();
    } catch (const IndexCorrupt&) {
      o.index->end();
      // Remembers the first damaged order and goes on, so the remaining indexes still get their
      // update.
      if (!damaged) damaged = &o;
    }
  }
  if (!written) dbfError(EG_WRITE, EDBF_WRITE, table_->path(), writeErrno);
  if (damaged) indexError(*damaged);
}

void WorkArea::loadRecord(uint32_t rec) {
  // An index of a shared table may hold records another process appended
  // after this one last read the count.
  if (table_->shared() && rec > table_->header().recCount) table_->recCount();
  table_->load(rec);
  // The saved keys belong to the record being left. Clearing the flags with an edit still pending
  // would lose its index update.
  oldKeysTaken_ = false;
  fresh_ = false;
}

void WorkArea::toPhantom() {
  // With 10 records this loads number 11.
  loadRecord(table_->recCount() + 1);
  eof = true;
}

bool WorkArea::visible() {
  // The phantom record is never visible, so a loop that waits for a visible record must also stop
  // at eof.
  if (table_->isPhantom()) return false;
  if (settings().deleted && table_->deleted()) return false;
  if (filterBlock.isBlock()) {
    Value ok = evalHere(filterBlock);
    if (ok.isLogical() && !ok.asLogical()) return false;
  }
  return true;
}

bool WorkArea::inScope(const Order& o, const unsigned char* key) const {
  auto cmp = [&](const std::string& s) {
    // Compares just the length of the scope value, so a bottom of "SM" still admits "SMITH". In a
    // descending order the sign is flipped: with top "Z" and bottom "M", the key "P" is after the
    // top and before the bottom.
    int c = std::memcmp(key, s.data(), s.size());
    return o.index->desc().descend ? -c : c;
  };
  if (o.scopeTop && cmp(*o.scopeTop) < 0) return false;
  if (o.scopeBottom && cmp(*o.scopeBottom) > 0) return false;
  return true;
}

bool WorkArea::indexGoFirst(Order& o) {
  // The seek may land on a key past the whole scope: with scope "M" to "P" and keys "A" and "T" it
  // can stop on "T", which inScope() then rejects.
  bool ok = o.scopeTop ? o.index->seek(reinterpret_cast<const unsigned char*>(o.scopeTop->data()), o.scopeTop->size(), false)
                       : o.index->first();
  return ok && inScope(o, o.index->curKey());
}

bool WorkArea::indexGoLast(Order& o) {
  bool ok = o.scopeBottom
                ? o.index->seek(reinterpret_cast<const unsigned char*>(o.scopeBottom->data()), o.scopeBottom->size(), true)
                : o.index->last();
  return ok && inScope(o, o.index->curKey());
}

// Places the index cursor on the current record (after a GOTO or a change).
bool WorkArea::syncIndex(Order& o) {
  // Every change of the index takes the cursor off its key, so a cursor
  // still on the record's entry is current.
  if (o.index->positioned() && o.index->curRec() == recNo()) return true;
  // The phantom record has no key. A step back takes this false as the sign to start from the
  // order's last entry.
  if (table_->isPhantom()) return false;
  std::string key;
  if (!recordKey(o, key)) return false;
  if (o.index->find(reinterpret_cast<const unsigned char*>(key.data()), recNo())) return true;
  // Not in the index (FOR): the nearest key.
  return o.index->seek(reinterpret_cast<const unsigned char*>(key.data()), key.size(), false);
}

void WorkArea::goTo(uint32_t rec) {
  goCold();
  found = false;
  uint32_t count = recCount();
  // Zero or a number past the end leads to the phantom record. A record in range is loaded even if
  // it is deleted or filtered out.
  if (rec >= 1 && rec <= count) {
    loadRecord(rec);
    bof = eof = false;
  } else {
    toPhantom();
    bof = false;
  }
  syncRelations();
}

void WorkArea::goTop() {
  goCold();
  found = false;
  // loadRecord() does not touch these flags, so they are cleared before the load; toPhantom() sets
  // eof again if needed.
  bof = eof = false;
  Order* o = current();
  if (!o) {
    loadRecord(1);
    if (table_->isPhantom()) eof = true;
  } else {
    readIndex(*o, [&] {
      if (indexGoFirst(*o)) loadRecord(o->index->curRec());
      else toPhantom();
    });
  }
  if (!eof) settleForward();
  // With no visible record at all, both bof and eof are set.
  if (eof) bof = true;
  syncRelations();
}

void WorkArea::goBottom() {
  goCold();
  found = false;
  bof = eof = false;
  Order* o = current();
  if (!o) {
    uint32_t n = recCount();
    if (n) loadRecord(n);
    else toPhantom();
  } else {
    readIndex(*o, [&] {
      if (indexGoLast(*o)) loadRecord(o->index->curRec());
      else toPhantom();
    });
  }
  if (!eof) settleBackward();
  if (eof) bof = true;
  syncRelations();
}

// One step in the controlling order without looking at the filter; leaves
// eof (forward past the end) or bof (back before the start).
void WorkArea::skipRaw(int dir) {
  Order* o = current();
  if (!o) {
    uint32_t n = recNo();
    // Natural order steps by record number. Going back from record 1 sets bof and leaves the
    // record loaded.
    if (dir > 0) {
      if (n >= recCount()) toPhantom();
      else loadRecord(n + 1);
    } else if (n <= 1) {
      bof = true;
    } else {
      loadRecord(n - 1);
    }
    return;
  }
  readIndex(*o, [&] {
    bool ok = syncIndex(*o);
    if (dir > 0) {
      // A record outside the index was placed before its nearest key.
      if (ok && o->index->curRec() == recNo()) ok = o->index->next();
      if (ok && inScope(*o, o->index->curKey())) loadRecord(o->index->curRec());
      else toPhantom();
    } else {
      // No check of the record number is needed here: when the record is outside the index, the
      // cursor is on a neighbouring key and one step back is still right.
      ok = ok ? o->index->prev() : indexGoLast(*o);
      if (ok && inScope(*o, o->index->curKey())) loadRecord(o->index->curRec());
      else bof = true;
    }
  });
}

void WorkArea::settleForward() {
  while (!eof && !visible()) {
    skipRaw(1);
    if (table_->isPhantom()) eof = true;
  }
}

void WorkArea::settleBackward() {
  while (!bof && !eof && !visible()) skipRaw(-1);
  if (bof) {
    // Before the first visible record: on it, with BOF set.
    goTop();
    // goTop() has just cleared bof, so it is set again afterwards.
    bof = true;
  }
}

void WorkArea::skip(int64_t n) {
  // The common step of a scan: the next record in natural order, known to
  // be there.
  if (n == 1 && !order && !eof && !table_->dirty() && recNo() < table_->header().recCount) {
    loadRecord(recNo() + 1);
    found = bof = false;
    if (!visible()) settleForward();
    if (!relations.empty()) syncRelations();
    return;
  }
  goCold();
  found = false;
  if (n == 0) {
    // SKIP 0 re-reads the record.
    if (!table_->isPhantom()) loadRecord(recNo());
    syncRelations();
    return;
  }
  bof = false;
  if (n > 0) {
    if (eof) {
      syncRelations();
      return;
    }
    // Settling after each raw step means that hidden records are passed over without being counted
    // in n.
    for (int64_t i = 0; i < n && !eof; ++i) {
      skipRaw(1);
      if (table_->isPhantom()) eof = true;
      else settleForward();
    }
  } else {
    if (eof) {
      // Back from EOF: the last record.
      goBottom();
      if (eof) {
        bof = true;
        return;
      }
      // Going to the last record used up one step: SKIP -1 from EOF ends there, and SKIP -3 goes
      // back two more.
      ++n;
    }
    eof = false;
    for (int64_t i = 0; i > n && !bof; --i) {
      skipRaw(-1);
      if (!bof) {
        while (!bof && !visible()) skipRaw(-1);
      }
      if (bof) {
        goTop();
        bof = true;
        break;
      }
    }
  }
  syncRelations();
}

bool WorkArea::seek(const Value& keyValue, bool soft, bool last) {
  goCold();
  Order* o = current();
  found = false;
  bof = eof = false;
  if (!o) {
    dbfError(EG_NOORDER, EDBF_NOORDER, table_->path(), 0, false, true, "DBSEEK");
    return false;
  }
  std::string key;
  if (!encodeSeek(keyValue, o->shape, key)) {
    // A key of another type finds nothing.
    toPhantom();
    syncRelations();
    return false;
  }
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  try {
    o->index->beginRead();
    bool ok = o->index->seek(k, key.size(), last);
    // Compares just the length sought, so "SM" matches "SMITH".
    bool match = ok && std::memcmp(o->index->curKey(), k, key.size()) == 0;
    if (ok && inScope(*o, o->index->curKey()) && (match || soft)) loadRecord(o->index->curRec());
    else toPhantom();
    // Ends this read before the loops below, because skipRaw() starts its own through readIndex().
    o->index->end();
    if (!eof) {
      if (last) {
        while (!bof && !visible()) skipRaw(-1);
        if (bof) toPhantom();
      } else {
        settleForward();
      }
    }
    if (!eof) {
      o->index->beginRead();
      // Settling may have left the matching keys. If "SMITH" is deleted and the next visible key
      // is "SNOW", found is false; a soft seek stays on "SNOW", any other goes to the phantom
      // record.
      found = syncIndex(*o) && std::memcmp(o->index->curKey(), k, key.size()) == 0;
      o->index->end();
      if (!found && !soft) toPhantom();
    }
  } catch (const IndexCorrupt&) {
    o->index->end();
    toPhantom();
    indexError(*o);
  }
  // The backward loop may have set bof on its way to the phantom record.
  bof = false;
  syncRelations();
  return found;
}

void WorkArea::syncRelations() {
  for (const Relation& r : relations) {
    WorkArea* child = areaAt(r.child);
    if (!child) continue;
    // A parent at EOF sends its children to their phantom records. Each child move syncs the
    // child's own relations, so the change runs down the chain.
    if (eof) {
      child->goTo(0);
      child->found = false;
      continue;
    }
    Value key = evalHere(r.keyBlock);
    if (child->current()) child->seek(key, false, false);
    else if (key.isNumber()) {
      // Without a controlling order in the child, a numeric key is a record number; -3 becomes 0
      // and so leads to EOF.
      child->goTo(static_cast<uint32_t>(key.toInt() < 0 ? 0 : key.toInt()));
      child->found = !child->eof;
    }
  }
}

void WorkArea::append(bool releaseLocks) {
  goCold();
  if (table_->readOnly()) {
    dbfError(EG_READONLY, EDBF_READONLY, table_->path());
    return;
  }
  if (!table_->append(releaseLocks)) {
    // A failed append is reported through this flag, with no error raised here.
    areas().lNetErr = true;
    return;
  }
  // Tells goCold() to insert keys without removing any, and takeOldKeys() to do nothing.
  fresh_ = true;
  oldKeysTaken_ = false;
  table_->edit();  // the blank record is written (with its keys) when it goes cold
  bof = eof = found = false;
  areas().lNetErr = false;
}

void WorkArea::setDeleted(bool on) {
  if (table_->isPhantom()) return;
  if (table_->readOnly()) {
    dbfError(EG_READONLY, EDBF_READONLY, table_->path());
    return;
  }
  if (!table_->recordLocked(recNo())) {
    dbfError(EG_UNLOCKED, EDBF_UNLOCKED, table_->path());
    return;
  }
  // A key or FOR expression may test the deletion mark, so the old keys are saved here too.
  takeOldKeys();
  // The first byte of a DBF record is its deletion mark.
  table_->edit()[0] = on ? '*' : ' ';
}

// PACK and ZAP rewrite the whole file: only an exclusive, writable table.
bool WorkArea::mayRewrite() {
  if (table_->shared()) {
    dbfError(EG_SHARED, EDBF_SHARED, table_->path());
    return false;
  }
  if (table_->readOnly()) {
    dbfError(EG_READONLY, EDBF_READONLY, table_->path());
    return false;
  }
  return true;
}

void WorkArea::pack() {
  goCold();
  if (!mayRewrite()) return;
  if (!table_->pack()) dbfError(EG_WRITE, EDBF_WRITE, table_->path(), errno);
  // Packing can renumber records, so the record numbers in the indexes no longer hold.
  rebuildOrders();
  goTop();
}

void WorkArea::zap() {
  goCold();
  if (!mayRewrite()) return;
  if (!table_->zap()) dbfError(EG_WRITE, EDBF_WRITE, table_->path(), errno);
  // With no records left, the orders are emptied and need no rebuild; goTop() then ends with bof
  // and eof set.
  for (Order& o : orders) {
    try {
      if (!o.index->clear()) dbfError(EG_WRITE, EDBF_WRITE, o.index->path(), errno);
    } catch (const IndexCorrupt&) {
      indexError(o);
    }
  }
  goTop();
}

void WorkArea::commit(bool sync) {
  // The changed record and its keys must be in place before the indexes and the table are flushed.
  // The sync flag reaches just the table.
  goCold();
  for (Order& o : orders) o.index->flush();
  if (!table_->commit(sync)) dbfError(EG_WRITE, EDBF_WRITE, table_->path(), errno);
}

}  // namespace xrt::rdd
