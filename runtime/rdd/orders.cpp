// The orders of a work area: opening NTX files into the order list,
// building one from the records (INDEX ON / ORDCREATE), rebuilding them
// all (REINDEX, PACK) and closing them.
#include <cerrno>

#include "areas.hpp"
#include "db_errors.hpp"
#include "names.hpp"
#include "workarea.hpp"
#include "xrt/macro.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {
namespace {

Value compileExpr(const std::string& text) { return macro::compile(text); }

}  // namespace

bool WorkArea::addOrder(const std::string& file) {
  goCold();
  auto path = findData(file, ".ntx");
  if (!path) {
    dbfError(EG_OPEN, EDBF_OPEN_INDEX, withExtension(file, ".ntx"), 2);
    return false;
  }
  for (const Order& o : orders)
    if (o.ntx->path() == *path) return true;
  NtxIndex::Fault fault;
  auto ntx = NtxIndex::open(*path, table_->shared(), table_->readOnly(), fault);
  if (!ntx) {
    if (fault == NtxIndex::Fault::Corrupt) dbfError(EG_CORRUPTION, EDBF_CORRUPT, *path);
    else dbfError(EG_OPEN, EDBF_OPEN_INDEX, *path, errno == EAGAIN || errno == EACCES ? 32 : errno);
    return false;
  }
  Order o;
  o.keyBlock = compileExpr(ntx->header().keyExpr);
  if (!ntx->header().forExpr.empty()) o.forBlock = compileExpr(ntx->header().forExpr);
  Value sample = evalHere(o.keyBlock);
  if (!keyShape(sample, o.shape) && !sample.isString()) {
    dbfError(EG_CORRUPTION, EDBF_CORRUPT, *path);
    return false;
  }
  if (sample.isString()) o.shape = {'C', ntx->header().keySize, 0};
  if (o.shape.size != ntx->header().keySize) {
    if (o.shape.type == 'C' || o.shape.type == 'N') {
      o.shape.size = ntx->header().keySize;
      o.shape.dec = ntx->header().keyDec;
    } else {
      dbfError(EG_CORRUPTION, EDBF_CORRUPT, *path);
      return false;
    }
  }
  o.bagName = baseName(*path);
  o.ntx = std::move(ntx);
  orders.push_back(std::move(o));
  if (order == 0) {
    order = orders.size();
    goTop();
  }
  return true;
}

bool WorkArea::createOrder(const std::string& file, const std::string& tag, const std::string& keyText,
                           Value keyBlock, bool unique) {
  goCold();
  if (table_->readOnly()) {
    dbfError(EG_READONLY, EDBF_READONLY, table_->path());
    return false;
  }
  OrdCond c = std::move(cond);
  cond = OrdCond{};
  if (!keyBlock.isBlock()) keyBlock = compileExpr(keyText);
  std::string path = newDataPath(file.empty() ? tag : file, ".ntx");
  clearOrders();
  Order o;
  o.keyBlock = keyBlock;
  if (c.forBlock.isBlock()) o.forBlock = c.forBlock;
  else if (!c.forText.empty()) o.forBlock = compileExpr(c.forText);
  uint32_t keep = recNo();
  // The key's shape: from the first record, or from the blank record of an
  // empty table.
  loadRecord(recCount() ? 1 : recCount() + 1);
  Value sample = evalHere(o.keyBlock);
  if (!keyShape(sample, o.shape)) {
    loadRecord(keep);
    dbfError(EG_DATATYPE, EDBF_INVALIDKEY, path, 0, false, true, keyText);
    return false;
  }
  // The records: all of them, or those of the WHILE/NEXT/RECORD/REST scope.
  std::vector<NtxKeyRec> keys;
  std::string key;
  bool scoped = c.whileBlock.isBlock() || c.next > 0 || c.record > 0 || c.rest;
  uint32_t count = recCount();
  uint32_t start = scoped && !c.record ? (keep <= count ? keep : count + 1) : (c.record ? c.record : 1);
  int64_t done = 0;
  for (uint32_t n = start; n <= count; ++n) {
    loadRecord(n);
    if (c.whileBlock.isBlock()) {
      Value w = evalHere(c.whileBlock);
      if (w.isLogical() && !w.asLogical()) break;
    }
    if (recordKey(o, key)) keys.push_back({key, n});
    ++done;
    if (c.evalBlock.isBlock() && (c.every <= 1 || done % c.every == 0)) {
      Value go = evalHere(c.evalBlock);
      if (go.isLogical() && !go.asLogical()) break;
    }
    if (c.record || (c.next > 0 && done >= c.next)) break;
  }
  NtxHeader h;
  h.keyExpr = keyText;
  h.forExpr = c.forText;
  h.keySize = o.shape.size;
  h.keyDec = o.shape.dec;
  h.unique = unique || settings().unique;
  h.descend = c.descend;
  h.tagName = upper(tag.empty() ? baseName(path) : tag).substr(0, 10);
  auto ntx = NtxIndex::create(path, std::move(h), std::move(keys), table_->shared());
  if (!ntx) {
    loadRecord(keep);
    dbfError(EG_CREATE, EDBF_CREATE_INDEX, path, errno);
    return false;
  }
  o.bagName = baseName(path);
  o.ntx = std::move(ntx);
  orders.push_back(std::move(o));
  order = orders.size();
  goTop();
  return true;
}

void WorkArea::clearOrders() {
  goCold();
  for (Order& o : orders) o.ntx->flush();
  orders.clear();
  order = 0;
}

bool WorkArea::rebuildOrders() {
  goCold();
  if (orders.empty()) return true;
  if (table_->shared()) {
    dbfError(EG_SHARED, EDBF_SHARED, table_->path());
    return false;
  }
  uint32_t keep = recNo();
  uint32_t count = recCount();
  for (Order& o : orders) {
    std::vector<NtxKeyRec> keys;
    std::string key;
    for (uint32_t n = 1; n <= count; ++n) {
      loadRecord(n);
      if (recordKey(o, key)) keys.push_back({key, n});
    }
    NtxHeader h = o.ntx->header();
    std::string path = o.ntx->path();
    o.ntx.reset();
    o.ntx = NtxIndex::create(path, std::move(h), std::move(keys), false);
    if (!o.ntx) {
      dbfError(EG_CREATE, EDBF_CREATE_INDEX, path, errno);
      orders.clear();
      order = 0;
      return false;
    }
  }
  loadRecord(keep);
  return true;
}

}  // namespace xrt::rdd
