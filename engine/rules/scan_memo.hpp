// Expression scans kept from call to call by the text they began at.
//
// A scan is a pure function of its text, its mode, its stop word and the
// array-prefix flag (see ExpCache), so a scan of the same text under the same
// conditions in a later line reads the same way: the members of like class
// declarations, the outputs one rule writes for like lines. A scan is kept
// when its text comes a second time; texts are compared whole; the kept
// texts are bounded in size, and all are dropped when the bound is reached.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/scanner.hpp"

namespace vx::matching {

class ScanMemo {
 public:
  struct Kept {
    ExpValue value;
    size_t used = 0;         // the length of text the scan consumed
    bool flagOut = false;    // the flag after the scan
    bool wroteFlag = false;  // the scan set the flag
    StopProbes probes;       // the tokens it compared with its stop word
  };
  // The scan of text in mode under stop (null: none) begun with flag, if kept.
  const Kept* find(std::string_view text, char mode, const std::string* stop, bool flag) const;
  // Notes a scan not found; true the second time (add() it then): lines
  // that never repeat cost a note, not a copy.
  bool secondSight(std::string_view text, char mode, const std::string* stop, bool flag);
  void add(std::string_view text, char mode, const std::string* stop, bool flag, Kept kept);
  void clear();

 private:
  struct Entry {
    std::string text;
    char mode;
    bool flag;
    bool hasStop;
    std::string stop;
    Kept kept;
  };
  static size_t hashOf(std::string_view text, char mode, const std::string* stop, bool flag);
  static constexpr size_t kMostBytes = 1 << 20;
  std::unordered_multimap<size_t, Entry> entries_;
  size_t bytes_ = 0;
  // The numbers of texts offered once, one slot per low bits (a later
  // text may take a slot over).
  static constexpr size_t kNotedSlots = 4096;
  std::vector<size_t> noted_;
};

}  // namespace vx::matching
