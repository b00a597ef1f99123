// The orders of a work area: opening NTX files and CDX bags into the order
// list, building an order from the records (INDEX ON / ORDCREATE: an NTX
// file, or a tag added to a CDX bag), rebuilding them all (REINDEX, PACK)
// and closing them.
#include <cerrno>
#include <filesystem>

#include "areas.hpp"
#include "cdx_tag.hpp"
#include "db_errors.hpp"
#include "names.hpp"
#include "ntx_index.hpp"
#include "workarea.hpp"
#include "xrt/macro.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {
namespace {

Value compileExpr(const std::string& text) { return macro::compile(text); }

// Ignores case. The extension found includes its dot, so ext must be passed with one.
bool hasExtension(const std::string& name, const char* ext) {
  std::string e = std::filesystem::path(name).extension().string();
  return upper(e) == upper(ext);
}

// <dir>/<table>.cdx for <dir>/<table>.dbf.
std::string productionPath(const std::string& table) {
  return std::filesystem::path(table).replace_extension(".cdx").string();
}

// Two names of one file (./p.cdx and p.cdx; a file that does not exist is
// only its own name).
bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // With an error code the comparison does not throw, and a path that cannot be looked up counts
  // as a different file.
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Reads errno at the moment of the call, so it must come before anything else that could change
// it. EAGAIN and EACCES are both reported as 32.
int openOsCode() { return errno == EAGAIN || errno == EACCES ? 32 : errno; }

}  // namespace

// Makes an opened index a member of the order list. The key expression stored in the index is
// compiled and evaluated on the current record to learn the key's type, which is then checked
// against the stored key size. The index is owned from the call on: after a failure it is
// released, the list is unchanged and the error has been raised. Choosing the controlling order is
// left to the caller.
bool WorkArea::attachOrder(std::unique_ptr<OrderIndex> index, const std::string& path, bool isTag) {
  const OrderDesc& d = index->desc();
  Order o;
  try {
    o.keyBlock = compileExpr(d.keyExpr);
    if (!d.forExpr.empty()) o.forBlock = compileExpr(d.forExpr);
  } catch (...) {
    // A stored expression that does not compile is treated as damage to the index file.
    dbfError(EG_CORRUPTION, EDBF_CORRUPT, path);
    return false;
  }
  Value sample = evalHere(o.keyBlock);
  // keyShape refuses an empty string, but here that is acceptable: the key size comes from the
  // index, not from the sample.
  if (!keyShape(sample, o.shape) && !sample.isString()) {
    dbfError(EG_CORRUPTION, EDBF_CORRUPT, path);
    return false;
  }
  // The length of the sample can differ from record to record, so the stored size decides.
  if (sample.isString()) o.shape = {'C', d.keySize, 0};
  // Numbers and dates in a tag are ordered doubles, so a size other than 8 cannot belong to this
  // expression. The decimals stay those of the sample.
  if (isTag && (o.shape.type == 'N' || o.shape.type == 'D')) {
    if (d.keySize != kBinaryKeySize) {
      dbfError(EG_CORRUPTION, EDBF_CORRUPT, path);
      return false;
    }
    o.shape.binary = true;
    o.shape.size = kBinaryKeySize;
  }
  // A number may be wider or narrower on this record than when the index was built, so the stored
  // width and decimals win. Dates and logicals have one fixed size, and a mismatch means the file
  // does not fit its expression.
  if (o.shape.size != d.keySize) {
    if (o.shape.type == 'C' || o.shape.type == 'N') {
      o.shape.size = d.keySize;
      o.shape.dec = d.keyDec;
    } else {
      dbfError(EG_CORRUPTION, EDBF_CORRUPT, path);
      return false;
    }
  }
  o.bagName = baseName(path);
  o.isTag = isTag;
  o.index = std::move(index);
  orders.push_back(std::move(o));
  return true;
}

bool WorkArea::addOrder(const std::string& file, const std::string& tag) {
  goCold();
  const char* ext = cdx_ ? ".cdx" : ".ntx";
  auto path = findData(file, ext);
  if (!path) {
    dbfError(EG_OPEN, EDBF_OPEN_INDEX, withExtension(file, ext), 2);
    return false;
  }
  // The extension of the file found decides its kind, so a .cdx file is opened as a bag even when
  // the default is .ntx.
  if (hasExtension(*path, ".cdx")) return addBag(*path, true, tag);
  // An NTX file already in the list is not opened twice, and the controlling order stays as it is.
  for (const Order& o : orders)
    if (o.index->path() == *path) return true;
  NtxIndex::Fault fault;
  auto ntx = NtxIndex::open(*path, table_->shared(), table_->readOnly(), fault);
  if (!ntx) {
    if (fault == NtxIndex::Fault::Corrupt) dbfError(EG_CORRUPTION, EDBF_CORRUPT, *path);
    else dbfError(EG_OPEN, EDBF_OPEN_INDEX, *path, openOsCode());
    return false;
  }
  if (!attachOrder(std::move(ntx), *path, false)) return false;
  // Orders are numbered from 1 and 0 means none, so the size of the list is the number of the
  // order just added. It takes control only if no other order has it.
  if (order == 0) {
    order = orders.size();
    goTop();
  }
  return true;
}

// Every tag of a bag, in the order they were made.
bool WorkArea::addBag(const std::string& path, bool focus, const std::string& tag) {
  // A bag already in the list is read through the same object, so that its
  // tags share one page cache and free list.
  std::shared_ptr<CdxBag> bag;
  // An empty name asks whether the list holds any tag of this bag.
  auto listed = [&](const std::string& name) {
    for (const Order& o : orders)
      if (o.isTag && sameFile(o.index->path(), path) && (name.empty() || o.name() == name)) return true;
    return false;
  };
  // The cast relies on isTag being set only on entries that hold a CdxTag.
  for (const Order& o : orders)
    if (o.isTag && sameFile(o.index->path(), path)) bag = static_cast<const CdxTag&>(*o.index).bag();
  std::string wanted = upper(tag);
  if (bag && !wanted.empty() && listed(wanted)) return true;
  if (!bag) {
    CdxBag::Fault fault;
    bag = CdxBag::open(path, table_->shared(), table_->readOnly(), fault);
    if (!bag) {
      if (fault == CdxBag::Fault::Corrupt) dbfError(EG_CORRUPTION, EDBF_CORRUPT, path);
      else dbfError(EG_OPEN, EDBF_OPEN_INDEX, path, openOsCode());
      return false;
    }
  }
  // The number the first tag attached below will get.
  size_t firstNew = orders.size() + 1;
  std::vector<std::unique_ptr<CdxTag>> tags;
  try {
    bag->beginRead();
    // Without a wanted name, the tags not listed yet are taken; with one, only that tag. The
    // objects are gathered inside the read bracket and attached after it, so key expressions are
    // not evaluated within it.
    for (const CdxBag::TagEntry& t : bag->tags())
      if ((wanted.empty() && !listed(t.name)) || t.name == wanted)
        tags.push_back(std::make_unique<CdxTag>(bag, t.name, t.header));
    bag->end();
  } catch (const IndexCorrupt&) {
    bag->end();
    dbfError(EG_CORRUPTION, EDBF_CORRUPT, path);
    return false;
  }
  if (!wanted.empty() && tags.empty()) return false;  // no tag of that name in the bag
  for (auto& t : tags)
    if (!attachOrder(std::move(t), path, true)) {
      // All or nothing: the tags this call has already attached are dropped again. With 2 orders
      // listed before, firstNew is 3 and the list goes back to 2.
      orders.resize(firstNew - 1);
      return false;
    }
  // The size test covers a bag that added no tags, where firstNew would number an order that does
  // not exist.
  if (focus && order == 0 && orders.size() >= firstNew) {
    order = firstNew;
    goTop();
  }
  return true;
}

// The table header says whether a production bag belongs to the table, so a missing file is an
// error only when that flag is set. The tags are listed without focus, and the records stay in
// their natural order.
bool WorkArea::openProductionBag() {
  if (!cdx_ || !table_->header().productionIndex) return true;
  std::string path = productionPath(table_->path());
  if (!std::filesystem::exists(path)) {
    dbfError(EG_OPEN, EDBF_OPEN_INDEX, path, 2);
    return false;
  }
  return addBag(path, false, {});
}

// Collects the keys in record order, unsorted. It moves through the records and does not return to
// keep; that is left to the caller.
void WorkArea::collectKeys(Order& o, const OrdCond& c, uint32_t keep, std::vector<NtxKeyRec>& keys) {
  // The records: all of them, or those of the WHILE/NEXT/RECORD/REST scope.
  std::string key;
  bool scoped = c.whileBlock.isBlock() || c.next > 0 || c.record > 0 || c.rest;
  uint32_t count = recCount();
  // A RECORD scope starts at its record, the other scopes at the current one. When keep is past
  // the end, as 11 of 10 records, the start becomes count + 1 and the loop does not run.
  uint32_t start = scoped && !c.record ? (keep <= count ? keep : count + 1) : (c.record ? c.record : 1);
  int64_t done = 0;
  for (uint32_t n = start; n <= count; ++n) {
    loadRecord(n);
    if (c.whileBlock.isBlock()) {
      // Tested before the key is taken, so the record that ends the WHILE is not indexed.
      Value w = evalHere(c.whileBlock);
      if (w.isLogical() && !w.asLogical()) break;
    }
    if (recordKey(o, key)) keys.push_back({key, n});
    // Counts records visited, not keys added: NEXT 5 looks at five records even if recordKey gives
    // a key for only two.
    ++done;
    // With every at 1 or less the block runs after each record, otherwise after each multiple of
    // it. A false result ends the build but keeps the keys collected so far, this record's
    // included.
    if (c.evalBlock.isBlock() && (c.every <= 1 || done % c.every == 0)) {
      Value go = evalHere(c.evalBlock);
      if (go.isLogical() && !go.asLogical()) break;
    }
    if (c.record || (c.next > 0 && done >= c.next)) break;
  }
}

// Builds an order from the records and makes it the controlling one. The key's shape comes from a
// sample record, the keys are collected with that shape, and the result goes either to createTag
// or into a new NTX file.
bool WorkArea::createOrder(const std::string& file, const std::string& tag, const std::string& keyText,
                           Value keyBlock, bool unique) {
  goCold();
  if (table_->readOnly()) {
    dbfError(EG_READONLY, EDBF_READONLY, table_->path());
    return false;
  }
  // The pending condition is taken and reset before the build, so it serves this order alone even
  // when a step below fails.
  OrdCond c = std::move(cond);
  cond = OrdCond{};
  if (!keyBlock.isBlock()) keyBlock = compileExpr(keyText);
  // DBFCDX makes tags (no file: in the production bag) unless an .ntx file
  // is named; DBFNTX makes NTX files unless a .cdx file is named.
  bool asTag = cdx_ ? !hasExtension(file, ".ntx") : hasExtension(file, ".cdx");
  std::string path = !asTag        ? newDataPath(file.empty() ? tag : file, ".ntx")
                     : file.empty() ? productionPath(table_->path())
                                    : newDataPath(file, ".cdx");
  // The bag named as the table is its production bag.
  bool production = asTag && sameFile(path, productionPath(table_->path()));
  // A new NTX order replaces the open ones, except the production bag's tags under DBFCDX. This
  // comes before the file is written, so an order open on the same path has left the list by then.
  // Adding a tag leaves the list open.
  if (!asTag) clearOrders(true);
  Order o;
  o.keyBlock = keyBlock;
  if (c.forBlock.isBlock()) o.forBlock = c.forBlock;
  else if (!c.forText.empty()) o.forBlock = compileExpr(c.forText);
  // Sampling and collecting load other records, so the current one is noted first, as the start of
  // a scope and for the way back after a failure.
  uint32_t keep = recNo();
  // The key's shape: from the first record, or from the blank record of an
  // empty table.
  loadRecord(recCount() ? 1 : recCount() + 1);
  Value sample = evalHere(o.keyBlock);
  // Unlike in attachOrder, an empty string fails here, because the sample's length becomes the key
  // size.
  if (!keyShape(sample, o.shape) || (asTag && o.shape.size > kCdxMaxKey)) {
    loadRecord(keep);
    dbfError(EG_DATATYPE, EDBF_INVALIDKEY, path, 0, false, true, keyText);
    return false;
  }
  // Must come before the keys are collected and before d.keySize is set, so that the definition
  // records 8 bytes. The decimals of the sample are kept.
  if (asTag && (o.shape.type == 'N' || o.shape.type == 'D')) {
    o.shape.binary = true;
    o.shape.size = kBinaryKeySize;
  }
  std::vector<NtxKeyRec> keys;
  collectKeys(o, c, keep, keys);
  OrderDesc d;
  d.keyExpr = keyText;
  d.forExpr = c.forText;
  d.keySize = o.shape.size;
  d.keyDec = o.shape.dec;
  d.unique = unique || settings().unique;
  d.descend = c.descend;
  d.tagName = upper(tag.empty() ? baseName(path) : tag).substr(0, asTag ? kCdxTagName : 10);
  if (asTag) return createTag(path, std::move(o), d, std::move(keys), production);
  NtxHeader h;
  // Fills only the part of the header that describes the order; the other fields keep their
  // defaults.
  static_cast<OrderDesc&>(h) = d;
  auto ntx = NtxIndex::create(path, std::move(h), std::move(keys), table_->shared());
  if (!ntx) {
    loadRecord(keep);
    dbfError(EG_CREATE, EDBF_CREATE_INDEX, path, errno);
    return false;
  }
  o.bagName = baseName(path);
  o.index = std::move(ntx);
  orders.push_back(std::move(o));
  order = orders.size();
  goTop();
  return true;
}

// Adds the tag to its bag (opened with its other tags when it is not in the
// list yet, made when there is no such file) and gives it control.
bool WorkArea::createTag(const std::string& path, Order o, const OrderDesc& d, std::vector<NtxKeyRec> keys,
                         bool production) {
  // Reuses the bag object of a tag already listed, so one file is not managed through two separate
  // caches.
  std::shared_ptr<CdxBag> bag;
  for (const Order& other : orders)
    if (other.isTag && sameFile(other.index->path(), path)) bag = static_cast<const CdxTag&>(*other.index).bag();
  if (!bag && std::filesystem::exists(path)) {
    if (!addBag(path, false, {})) return false;
    for (const Order& other : orders)
      if (other.isTag && sameFile(other.index->path(), path)) bag = static_cast<const CdxTag&>(*other.index).bag();
    // Bags are found through their listed tags, so one that has no tags yet cannot be found that
    // way.
    if (!bag) {
      // A bag without tags: opened again for the new one.
      CdxBag::Fault fault;
      bag = CdxBag::open(path, table_->shared(), false, fault);
      if (!bag) {
        dbfError(fault == CdxBag::Fault::Corrupt ? EG_CORRUPTION : EG_OPEN,
                 fault == CdxBag::Fault::Corrupt ? EDBF_CORRUPT : EDBF_OPEN_INDEX, path, openOsCode());
        return false;
      }
    }
  }
  if (!bag) bag = CdxBag::create(path, table_->shared());
  if (!bag) {
    dbfError(EG_CREATE, EDBF_CREATE_INDEX, path, errno);
    return false;
  }
  // A tag of the same name is replaced.
  for (size_t i = 0; i < orders.size(); ++i) {
    // Only the list entry goes here, and the local pointer keeps the bag open even if that was its
    // last tag. Later orders move down by one, so the old order number no longer holds; each
    // return below sets it again.
    if (orders[i].isTag && sameFile(orders[i].index->path(), path) && orders[i].index->desc().tagName == d.tagName) {
      orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  std::unique_ptr<CdxTag> tag;
  try {
    // The bracket is closed on the corrupt path too, or the bag would stay held for writing.
    bag->beginWrite();
    tag = CdxTag::create(bag, d, std::move(keys));
    bag->end();
  } catch (const IndexCorrupt&) {
    bag->end();
    order = 0;
    dbfError(EG_CORRUPTION, EDBF_CORRUPT, path);
    return false;
  }
  if (!tag) {
    order = 0;
    dbfError(EG_CREATE, EDBF_CREATE_INDEX, path, errno);
    return false;
  }
  o.bagName = baseName(path);
  o.isTag = true;
  o.index = std::move(tag);
  orders.push_back(std::move(o));
  order = orders.size();
  // The table is marked only once the tag exists, so that openProductionBag does not look for a
  // bag that was never made. If the mark cannot be written, the error is raised but the tag stays
  // in use.
  if (production && !table_->setProductionIndex(true)) dbfError(EG_WRITE, EDBF_WRITE, table_->path(), errno);
  goTop();
  return true;
}

// Flushes each order and empties the list, apart from the production bag's tags when
// keepProduction is set and the driver is DBFCDX.
void WorkArea::clearOrders(bool keepProduction) {
  goCold();
  std::string production = keepProduction && cdx_ ? productionPath(table_->path()) : std::string();
  std::vector<Order> kept;
  size_t focus = 0;
  for (size_t i = 0; i < orders.size(); ++i) {
    Order& o = orders[i];
    o.index->flush();
    if (o.isTag && !production.empty() && sameFile(o.index->path(), production)) {
      kept.push_back(std::move(o));
      // The controlling order keeps control under its new number. With an NTX order and two
      // production tags listed and order at 3, the result is 2; if the controlling order is
      // dropped, it is 0.
      if (order == i + 1) focus = kept.size();
    }
  }
  orders = std::move(kept);
  order = focus;
}

bool WorkArea::rebuildOrders() {
  goCold();
  // Comes before the sharing test, so a shared table without orders succeeds.
  if (orders.empty()) return true;
  if (table_->shared()) {
    dbfError(EG_SHARED, EDBF_SHARED, table_->path());
    return false;
  }
  uint32_t keep = recNo();
  uint32_t count = recCount();
  for (Order& o : orders) {
    // Each order gets its own pass over the whole table; the scope of the original build is not
    // applied again.
    std::vector<NtxKeyRec> keys;
    std::string key;
    for (uint32_t n = 1; n <= count; ++n) {
      loadRecord(n);
      if (recordKey(o, key)) keys.push_back({key, n});
    }
    bool ok = false;
    try {
      ok = o.index->rebuild(std::move(keys));
    } catch (const IndexCorrupt&) {
      loadRecord(keep);
      dbfError(EG_CORRUPTION, EDBF_CORRUPT, o.index->path());
      return false;
    }
    if (!ok) {
      // The path is copied because clearing the list destroys the order that holds it.
      std::string path = o.index->path();
      orders.clear();
      order = 0;
      dbfError(EG_CREATE, EDBF_CREATE_INDEX, path, errno);
      return false;
    }
  }
  loadRecord(keep);
  return true;
}

}  // namespace xrt::rdd
