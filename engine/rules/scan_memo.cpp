/*
 * Finds kept scans by a hash of text, mode, stop word and flag, then compares all four in full, so
 * a hash collision costs time but cannot return the scan of another text.
 */
#include "rules/scan_memo.hpp"

#include <utility>

#include "rules/text_hash.hpp"

namespace vx::matching {

size_t ScanMemo::hashOf(std::string_view text, char mode, const std::string* stop, bool flag) {
  const uint64_t seed = static_cast<uint64_t>(static_cast<unsigned char>(mode)) << 1 | (flag ? 1u : 0u);
  return static_cast<size_t>(headTailHash(text, stop ? headTailHash(*stop, seed) : seed));
}

const ScanMemo::Kept* ScanMemo::find(std::string_view text, char mode, const std::string* stop, bool flag) const {
  if (entries_.empty()) return nullptr;
  auto [from, to] = entries_.equal_range(hashOf(text, mode, stop, flag));
  for (auto it = from; it != to; ++it) {
    const Entry& e = it->second;
    if (e.mode == mode && e.flag == flag && e.hasStop == (stop != nullptr) && (!stop || e.stop == *stop) &&
        e.text == text)
      return &e.kept;
  }
  return nullptr;
}

bool ScanMemo::secondSight(std::string_view text, char mode, const std::string* stop, bool flag) {
  if (noted_.empty()) noted_.assign(kNotedSlots, 0);
  // The low bit is forced on so that no hash equals 0, the mark of an empty slot.
  const size_t h = hashOf(text, mode, stop, flag) | 1;
  size_t& slot = noted_[h & (kNotedSlots - 1)];
  if (slot != h) {
    slot = h;
    return false;
  }
  slot = 0;
  return true;
}

void ScanMemo::add(std::string_view text, char mode, const std::string* stop, bool flag, Kept kept) {
  const size_t bytes = sizeof(Entry) + text.size() + kept.value.text.size();
  // Clearing comes before storing, so an entry larger than the bound is still kept, and pointers
  // returned earlier by find may end here.
  if (bytes_ + bytes > kMostBytes) clear();
  bytes_ += bytes;
  entries_.emplace(hashOf(text, mode, stop, flag),
                   Entry{std::string(text), mode, flag, stop != nullptr, stop ? *stop : std::string(), std::move(kept)});
}

void ScanMemo::clear() {
  entries_.clear();
  bytes_ = 0;
  // The next secondSight call lays the slots out again, all empty.
  noted_.clear();
}

}  // namespace vx::matching
