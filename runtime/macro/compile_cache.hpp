// The programs of texts compiled at run time, found again by their text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "program.hpp"

namespace xrt::macro {

// A fixed table of at most kEntries programs, keyed by each program's own
// text (no copy of it is kept besides): open addressing with linear probing
// over twice as many slots. When full, each new program replaces the oldest
// one. The cache holds a reference to each program it keeps.
class CompileCache {
 public:
  static constexpr size_t kEntries = 2048;

  CompileCache() = default;
  CompileCache(const CompileCache&) = delete;
  CompileCache& operator=(const CompileCache&) = delete;
  ~CompileCache() { clear(); }

  static uint64_t hash(std::string_view text);
  // The program of text (whose hash() is h); null when not kept.
  Program* find(std::string_view text, uint64_t h) const;
  Program* find(std::string_view text) const { return find(text, hash(text)); }
  // What find() returns for a text it does not keep.
  static Program* end() { return nullptr; }
  // Keeps p, whose text (of hash h) is not kept yet; gives up the oldest
  // program when full.
  void add(Program* p, uint64_t h);
  size_t size() const { return count_; }
  void clear();

 private:
  static constexpr size_t kSlots = 2 * kEntries;  // power of two
  static constexpr size_t kMask = kSlots - 1;
  struct Slot {
    uint64_t hash;
    Program* prog;  // null: empty
  };
  void erase(const Slot& entry);

  Slot slots_[kSlots] = {};
  Slot order_[kEntries] = {};  // the programs in the order they came
  size_t count_ = 0;
  size_t oldest_ = 0;  // in order_, once full
};

}  // namespace xrt::macro
