/*
 * Presents one CDX tag as an order: it turns the tag's header into an OrderDesc and passes cursor
 * and key work to a CdxTree over the same shared bag. Stored keys ascend whatever the order's
 * direction, so a descending tag swaps the ends it asks the tree for. create, rebuild and destroy
 * finish with a flush of the bag.
 */
#include "cdx_tag.hpp"

#include <algorithm>
#include <cstring>

#include "ntx_index.hpp"

namespace xrt::rdd {

CdxTag::CdxTag(std::shared_ptr<CdxBag> bag, const std::string& name, uint32_t header)
    : bag_(std::move(bag)), desc_(readDesc(*bag_, name, header)), tree_(*bag_, header, desc_.keySize) {}

OrderDesc CdxTag::readDesc(CdxBag& bag, const std::string& name, uint32_t header) {
  CdxHeader h = bag.tagHeader(header);
  OrderDesc d;
  d.keySize = h.keySize;
  d.keyExpr = h.keyExpr;
  d.forExpr = h.forExpr;
  d.tagName = name;
  d.unique = h.options & kCdxUnique;
  d.descend = h.descend;
  return d;
}

// By key bytes (std::string compares them unsigned), then record number.
void CdxTag::sortKeys(std::vector<NtxKeyRec>& keys, bool unique) {
  std::stable_sort(keys.begin(), keys.end(), [](const NtxKeyRec& a, const NtxKeyRec& b) {
    int c = a.key.compare(b.key);
    return c < 0 || (c == 0 && a.rec < b.rec);
  });
  // After the sort, the survivor of equal keys is the one with the lowest record number.
  if (unique)
    keys.erase(std::unique(keys.begin(), keys.end(), [](const NtxKeyRec& a, const NtxKeyRec& b) { return a.key == b.key; }),
               keys.end());
}

std::unique_ptr<CdxTag> CdxTag::create(std::shared_ptr<CdxBag> bag, const OrderDesc& desc,
                                       std::vector<NtxKeyRec> keys) {
  sortKeys(keys, desc.unique);
  CdxHeader h;
  h.keySize = desc.keySize;
  h.keyExpr = desc.keyExpr;
  h.forExpr = desc.forExpr;
  h.descend = desc.descend;
  h.options = desc.unique ? kCdxUnique : 0;
  uint32_t at = bag->addTag(desc.tagName, std::move(h), keys);
  if (!bag->flush()) return nullptr;
  return std::make_unique<CdxTag>(std::move(bag), desc.tagName, at);
}

bool CdxTag::seek(const unsigned char* key, size_t len, bool last) {
  // Stored keys A, B, B, C run C, B, B, A when descending, so the order's first B is the stored
  // last B.
  bool physicalLast = desc_.descend ? !last : last;
  return physicalLast ? tree_.seekLast(key, len) : tree_.seekFirst(key, len);
}

bool CdxTag::insert(const unsigned char* key, uint32_t rec) {
  // A UNIQUE tag ignores a key it already holds, whatever its record, and still reports success.
  if (desc_.unique && tree_.seekFirst(key, desc_.keySize) &&
      std::memcmp(tree_.curKey(), key, desc_.keySize) == 0) {
    tree_.forget();
    return true;
  }
  tree_.insert(key, rec);
  return true;
}

bool CdxTag::rebuild(std::vector<NtxKeyRec> keys) {
  sortKeys(keys, desc_.unique);
  // freeAll walks from the old root, which build overwrites, so it has to run first.
  tree_.freeAll();
  tree_.build(keys);
  return bag_->flush();
}

bool CdxTag::destroy() {
  bag_->beginWrite();
  bool ok = false;
  try {
    ok = bag_->dropTag(desc_.tagName);
  } catch (const IndexCorrupt&) {
    bag_->end();
    throw;
  }
  bag_->end();
  // The flush stands first in the expression so that it runs even when dropTag returned false.
  return bag_->flush() && ok;
}

}  // namespace xrt::rdd
