/*
 * Finds or makes the position list of a code by linear probing; growth rehashes the slots and
 * leaves the lists in place.
 */
#include "rules/key_index.hpp"

namespace vx {

std::vector<uint32_t>& KeyIndex::list(uint64_t code) {
  // Growing first leaves a free slot for the probe to end on: 64 slots take 32 lists, and the next
  // call doubles them.
  if ((lists_.size() + 1) * 2 > slots_.size()) grow();
  const uint64_t tag = tagOf(code);
  for (size_t i = slotOf(tag);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& s = slots_[i];
    if (s.tag == tag) return *s.positions;
    if (s.tag == 0) {
      s.tag = tag;
      s.list = static_cast<uint32_t>(lists_.size());
      s.positions = &lists_.emplace_back();
      return *s.positions;
    }
  }
}

void KeyIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  for (const Slot& s : old) {
    if (s.tag == 0) continue;
    size_t i = slotOf(s.tag);
    while (slots_[i].tag != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = s;
  }
}

void KeyIndex::repoint() {
  for (Slot& s : slots_)
    if (s.tag != 0) s.positions = &lists_[s.list];
}

void KeyIndex::clear() {
  slots_.clear();
  lists_.clear();
}

}  // namespace vx
