// A tag of a CDX bag as an order: its definition from the tag header, and
// the cursor of its tree in the order's sequence (a descending tag walks
// the stored keys from the end).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cdx_bag.hpp"
#include "cdx_tree.hpp"
#include "order_index.hpp"

namespace xrt::rdd {

class CdxTag final : public OrderIndex {
 public:
  // The tag whose header is at off (IndexCorrupt when it is damaged).
  CdxTag(std::shared_ptr<CdxBag> bag, const std::string& name, uint32_t header);
  // Writes a new tag of these keys into the bag (sorting them; UNIQUE keeps
  // the first of equal keys) and returns it.
  static std::unique_ptr<CdxTag> create(std::shared_ptr<CdxBag> bag, const OrderDesc& desc,
                                        std::vector<NtxKeyRec> keys);
  ~CdxTag() override = default;

  const OrderDesc& desc() const override { return desc_; }
  const std::string& path() const override { return bag_->path(); }
  const std::shared_ptr<CdxBag>& bag() const { return bag_; }

  bool first() override { return desc_.descend ? tree_.last() : tree_.first(); }
  bool last() override { return desc_.descend ? tree_.first() : tree_.last(); }
  bool next() override { return desc_.descend ? tree_.prev() : tree_.next(); }
  bool prev() override { return desc_.descend ? tree_.next() : tree_.prev(); }
  bool seek(const unsigned char* key, size_t len, bool last) override;
  bool find(const unsigned char* key, uint32_t rec) override { return tree_.find(key, rec); }
  bool positioned() const override { return tree_.positioned(); }
  uint32_t curRec() const override { return tree_.curRec(); }
  const unsigned char* curKey() const override { return tree_.curKey(); }

  bool insert(const unsigned char* key, uint32_t rec) override;
  bool remove(const unsigned char* key, uint32_t rec) override { return tree_.remove(key, rec); }

  void beginRead() override { bag_->beginRead(); }
  void beginWrite() override { bag_->beginWrite(); }
  void end() override { bag_->end(); }
  bool flush() override { return bag_->flush(); }
  bool rebuild(std::vector<NtxKeyRec> keys) override;
  bool destroy() override;

 private:
  static void sortKeys(std::vector<NtxKeyRec>& keys, bool unique);
  static OrderDesc readDesc(CdxBag& bag, const std::string& name, uint32_t header);
  std::shared_ptr<CdxBag> bag_;
  OrderDesc desc_;
  CdxTree tree_;
};

}  // namespace xrt::rdd
