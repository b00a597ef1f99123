// The compiled rule: what a #define, #translate or #command becomes.
//
// A rule pairs a match entry (key and match markers) with a result entry
// (result items with their kind codes). Entries are immutable once built and
// shared between the tables that hold them; the per-match value vector is
// kept by the matcher, not in the entry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// Marker types (cType); 0 stands for a literal token (NIL).
enum MarkerType : char {
  kLiteral = 0,
  kRegular = '<',
  kList = 'A',
  kRestricted = ':',
  kWild = '*',
  kExtended = '(',
};

// One element of a pattern after the key: { nId, nLevel, cAnchor, cType, aWords }.
struct MatchMarker {
  int id = 0;     // 0 literal; 1..999 marker number; +1000 repeatable
  int level = 0;  // 0 outside [ ]; +n first element of a clause at depth n; -n further elements
  std::optional<std::string> anchor;              // NIL when absent
  char type = kLiteral;                           // MarkerType
  std::optional<std::vector<std::string>> words;  // restricted or stopper words; NIL when absent

  int number() const { return id > 1000 ? id - 1000 : (id == 1000 ? 0 : id); }
  bool repeatable() const { return id >= 1000; }
  bool operator==(const MatchMarker&) const = default;
};

// { cKey, aMarkers, lExact }.
struct RuleEntry {
  std::string key;
  bool markersNil = false;  // aMarkers NIL rather than an empty array
  std::vector<MatchMarker> markers;
  bool exact = false;
  bool operator==(const RuleEntry&) const = default;
};

// Kind codes of result items.
enum ResultKind : int {
  kKindLiteral = -1,
  kKindBlank = 0,
  kKindRegular = 1,
  kKindDumbString = 2,
  kKindNormalString = 3,
  kKindSmartString = 4,
  kKindBlockify = 5,
  kKindLogify = 6,
};

// { nGroup, xValue } together with its kind code.
struct ResultItem {
  int group = 0;          // 0 outside a clause; else the driving marker (-1 while compiling)
  bool isMarker = false;  // xValue is a marker number rather than text
  int marker = 0;         // marker number when isMarker
  std::string text;       // literal text otherwise
  int kind = kKindLiteral;
  bool operator==(const ResultItem&) const = default;
};

// { aItems, aKinds, aValues }.
struct ResultEntry {
  bool itemsNil = true;   // aItems (and aKinds) NIL: the result writes nothing
  std::vector<ResultItem> items;
  bool valuesNil = true;  // aValues NIL
  size_t valueSlots = 0;  // length of aValues when it is an array
  bool operator==(const ResultEntry&) const = default;
};

struct Rule;
using RulePtr = std::shared_ptr<const Rule>;

// Where a directive was met: its file (empty for a script text) and line (0
// when unknown), and the rule whose output held it, when a rule emitted it.
struct RuleSite {
  std::string file;
  long line = 0;
  RulePtr emitter;
  char emitterTable = 0;  // 'D', 'T' or 'C'
  size_t emitterIndex = 0;  // 1-based position of the emitter in its table
};

// What the compiler knew of a rule beyond its entries: the names of its
// markers (marker k is names[k-1]) and the directive's site. Entries built
// as data may have none.
struct RuleSource {
  std::vector<std::string> names;
  RuleSite site;
};

struct Rule {
  RuleEntry match;
  ResultEntry result;
  // Provenance, beside the entries: not part of their value.
  std::shared_ptr<const RuleSource> source = nullptr;
  bool operator==(const Rule& o) const { return match == o.match && result == o.result; }
};

inline RulePtr shareRule(Rule r) { return std::make_shared<const Rule>(std::move(r)); }

}  // namespace vx
