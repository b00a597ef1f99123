// A work area: an open table with its orders (NTX indexes or CDX tags), filter,
// relations and position flags, and the moves the commands make (GO, SKIP,
// SEEK, ...) honouring the controlling order, the filter and SET DELETED.
// Changes of the current record reach the indexes when the record goes
// "cold": on a move, a commit or a close.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dbf_table.hpp"
#include "ntx_keys.hpp"
#include "order_index.hpp"
#include "xrt/symbol.hpp"

namespace xrt::rdd {

struct Order {
  std::unique_ptr<OrderIndex> index;
  Value keyBlock;   // the key expression compiled
  Value forBlock;   // NIL: every record
  KeyShape shape;
  std::string bagName;  // file name without directory and extension (upper case)
  bool isTag = false;   // a tag of a CDX bag (else the one order of an NTX file)
  // ORDNAME(): the tag's name, or an NTX file's base name.
  const std::string& name() const { return isTag ? index->desc().tagName : bagName; }
  std::optional<std::string> scopeTop, scopeBottom;  // encoded, prefix compared
  // The record's key and FOR answer before its first change.
  std::string oldKey;
  bool oldFor = false;
};

struct Relation {
  uint16_t child = 0;
  Value keyBlock;
  std::string text;
};

class WorkArea {
 public:
  WorkArea(uint16_t number, std::string alias, std::unique_ptr<DbfTable> table, bool cdx = false);
  ~WorkArea();

  uint16_t number() const { return number_; }
  const std::string& alias() const { return alias_; }
  DbfTable& table() { return *table_; }
  const std::vector<FieldDesc>& fields() const { return table_->fields(); }
  // 0-based field index of a name symbol, -1 when there is none.
  int fieldIndex(Symbol* s) const {
    auto it = std::lower_bound(fieldBySym_.begin(), fieldBySym_.end(), s,
                               [](const std::pair<Symbol*, int>& e, Symbol* k) { return e.first < k; });
    return it != fieldBySym_.end() && it->first == s ? it->second : -1;
  }
  int fieldIndex(std::string_view name) const;

  Value getField(int i) const;
  // Writes field i of the current record; raises the DBFNTX errors
  // (type, width, lock required, read only).
  void putField(int i, const Value& v);

  // Position.
  uint32_t recNo() const { return table_->recNo(); }
  uint32_t recCount() { return table_->recCount(); }
  bool bof = false, eof = false, found = false;
  void goTo(uint32_t rec);
  void goTop();
  void goBottom();
  void skip(int64_t n);
  bool seek(const Value& key, bool soft, bool last);
  // Writes a changed record and brings the indexes up to date.
  void goCold();

  void append(bool releaseLocks = true);
  void setDeleted(bool on);
  bool deleted() const { return table_->deleted(); }
  void pack();
  void zap();
  void commit(bool sync);

  // The driver: DBFCDX (CDX bags, FPT memos) or DBFNTX.
  bool cdx() const { return cdx_; }
  const char* driverName() const { return cdx_ ? "DBFCDX" : "DBFNTX"; }

  // Orders.
  std::vector<Order> orders;
  size_t order = 0;  // 1-based controlling order, 0 = natural order
  Order* current() { return order ? &orders[order - 1] : nullptr; }
  // Opens an index file (an NTX file, or every tag of a CDX bag) into the
  // list; false with an error raised. Without a controlling order the
  // first one added takes control.
  bool addOrder(const std::string& file, const std::string& tag = {});
  // Opens the production bag (<table>.cdx) when the table's header says it
  // has one; no order takes control.
  bool openProductionBag();
  // Builds an index from the records (FOR/WHILE/NEXT/RECORD/REST from the
  // pending ORDCONDSET) and adds it as the controlling order.
  bool createOrder(const std::string& file, const std::string& tag, const std::string& keyText, Value keyBlock,
                   bool unique);
  // Closes the orders (keepProduction: all but the production bag's tags).
  void clearOrders(bool keepProduction = false);
  bool rebuildOrders();
  // The current record's key in order o (false: not in the index).
  bool recordKey(Order& o, std::string& key);

  // Filter and relations.
  Value filterBlock;
  std::string filterText;
  std::vector<Relation> relations;
  void syncRelations();

  // LOCATE / CONTINUE.
  Value locateFor, locateWhile;

  // Condition of the next ORDCREATE (ORDCONDSET).
  struct OrdCond {
    bool set = false;
    std::string forText;
    Value forBlock, whileBlock, evalBlock;
    int64_t every = 0, next = 0;
    uint32_t record = 0;
    bool all = false, rest = false, descend = false;
  } cond;

  // True when the current record passes SET DELETED and the filter.
  bool visible();
  // Evaluates a block with this area selected.
  Value evalHere(const Value& block);

 private:
  void loadRecord(uint32_t rec);
  bool addBag(const std::string& path, bool focus, const std::string& tag);
  bool attachOrder(std::unique_ptr<OrderIndex> index, const std::string& path, bool isTag);
  void collectKeys(Order& o, const OrdCond& c, uint32_t keep, std::vector<NtxKeyRec>& keys);
  bool createTag(const std::string& path, Order o, const OrderDesc& d, std::vector<NtxKeyRec> keys,
                 bool production);
  void takeOldKeys();
  void skipRaw(int dir);  // one step in order, no filter
  void settleForward();
  void settleBackward();
  bool inScope(const Order& o, const unsigned char* key) const;
  void indexError(const Order& o);
  void toPhantom();
  bool indexGoFirst(Order& o);
  bool indexGoLast(Order& o);
  bool syncIndex(Order& o);
  bool mayRewrite();
  template <class Steps>
  void readIndex(Order& o, Steps steps);

  uint16_t number_;
  std::string alias_;
  std::unique_ptr<DbfTable> table_;
  // The fields' name symbols with their indexes, sorted by symbol: every
  // name a statement reads is looked up here while a table is open.
  std::vector<std::pair<Symbol*, int>> fieldBySym_;
  bool oldKeysTaken_ = false;
  bool fresh_ = false;  // appended: its keys are not in the indexes yet
  bool cdx_ = false;
};

}  // namespace xrt::rdd
