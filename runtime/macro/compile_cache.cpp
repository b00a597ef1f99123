#include "compile_cache.hpp"

#include <cstring>

namespace xrt::macro {
namespace {

uint64_t mix(uint64_t x) {
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 32;
  return x;
}

}  // namespace

uint64_t CompileCache::hash(std::string_view text) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  const char* p = text.data();
  size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = mix(h ^ w);
  }
  if (n) {
    // The last 8 bytes of a longer text (read again in part), else the few
    // there are.
    uint64_t w = 0;
    if (text.size() >= 8) std::memcpy(&w, text.data() + text.size() - 8, 8);
    else
      for (size_t i = 0; i < n; ++i) w = w << 8 | static_cast<uint8_t>(p[i]);
    h = mix(h ^ w);
  }
  return mix(h);
}

Program* CompileCache::find(std::string_view text, uint64_t h) const {
  // Never more than half the slots are taken: an empty one ends every probe.
  for (size_t i = h & kMask;; i = (i + 1) & kMask) {
    const Slot& s = slots_[i];
    if (!s.prog) return nullptr;
    if (s.hash == h && s.prog->text == text) return s.prog;
  }
}

void CompileCache::add(Program* p, uint64_t h) {
  retain(p);
  Slot gone{};
  if (count_ == kEntries) {
    gone = order_[oldest_];
    erase(gone);
    order_[oldest_] = {h, p};
    oldest_ = (oldest_ + 1) % kEntries;
  } else {
    order_[count_++] = {h, p};
  }
  size_t i = h & kMask;
  while (slots_[i].prog) i = (i + 1) & kMask;
  slots_[i] = {h, p};
  if (gone.prog) release(gone.prog);
}

// Takes entry's slot out of the table, moving later entries of its probe
// run back so that every entry stays reachable from its home slot.
void CompileCache::erase(const Slot& entry) {
  size_t hole = entry.hash & kMask;
  while (slots_[hole].prog != entry.prog) hole = (hole + 1) & kMask;
  for (size_t j = (hole + 1) & kMask; slots_[j].prog; j = (j + 1) & kMask) {
    const size_t home = slots_[j].hash & kMask;
    // Entry j stays when its home lies cyclically in (hole, j].
    const bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (stays) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole] = {};
}

void CompileCache::clear() {
  const size_t n = count_;
  count_ = 0;
  oldest_ = 0;
  for (Slot& s : slots_) s = {};
  for (size_t i = 0; i < n; ++i) {
    Program* p = order_[i].prog;
    order_[i] = {};
    release(p);
  }
}

}  // namespace xrt::macro
