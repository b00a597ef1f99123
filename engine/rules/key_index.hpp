// The positions of a rule table by key head: the key's first four bytes and
// its length up to four, as one 64-bit code. An open-addressing table of
// codes points at position lists kept apart, so a list stays where it is
// while the table grows.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

namespace vx {

class KeyIndex {
 public:
  KeyIndex() = default;
  // Slots point into lists_: a move keeps them valid, a copy points its
  // slots at its own lists.
  KeyIndex(const KeyIndex& o) : slots_(o.slots_), lists_(o.lists_) { repoint(); }
  KeyIndex& operator=(const KeyIndex& o) {
    if (this != &o) {
      slots_ = o.slots_;
      lists_ = o.lists_;
      repoint();
    }
    return *this;
  }
  KeyIndex(KeyIndex&&) = default;
  KeyIndex& operator=(KeyIndex&&) = default;

  // The code of key's head (what "may match" compares).
  static uint64_t codeOf(std::string_view key) {
    const size_t n = key.size() < 4 ? key.size() : 4;
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(key[i])) << (8 * i); };
    uint32_t head = 0;
    if (n == 4 && std::endian::native == std::endian::little) {
      std::memcpy(&head, key.data(), 4);
    } else {
      switch (n) {
        case 4: head |= byte(3); [[fallthrough]];
        case 3: head |= byte(2); [[fallthrough]];
        case 2: head |= byte(1); [[fallthrough]];
        case 1: head |= byte(0);
      }
    }
    return (static_cast<uint64_t>(n) << 32) | head;
  }

  // The ascending positions under code; nullptr when none.
  const std::vector<uint32_t>* find(uint64_t code) const {
    if (slots_.empty()) return nullptr;
    const uint64_t tag = tagOf(code);
    for (size_t i = slotOf(tag);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.tag == tag) return s.positions->empty() ? nullptr : s.positions;
      if (s.tag == 0) return nullptr;
    }
  }
  // The list under code, made when absent.
  std::vector<uint32_t>& list(uint64_t code);
  // Every list (some may be empty).
  std::deque<std::vector<uint32_t>>& lists() { return lists_; }
  void clear();

 private:
  struct Slot {
    uint64_t tag = 0;  // 0: free
    std::vector<uint32_t>* positions = nullptr;
    uint32_t list = 0;  // positions is &lists_[list]
  };
  // Codes use the low 35 bits; bit 40 marks a slot in use.
  static uint64_t tagOf(uint64_t code) { return code | (uint64_t{1} << 40); }
  size_t slotOf(uint64_t tag) const {
    return static_cast<size_t>((tag * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots_.size())));
  }
  void grow();
  void repoint();
  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::deque<std::vector<uint32_t>> lists_;
};

}  // namespace vx
