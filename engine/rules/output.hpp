// The result generator (VXOUT) and the value vector it reads.
#pragma once

#include <string>
#include <vector>

#include "rules/rule.hpp"

namespace vx {

// One slot of a value vector: NIL, a string, a list of strings (list
// marker), or for a repeatable marker one value per occurrence.
struct MatchValue {
  enum Kind : uint8_t { Nil, Str, List, Rep };
  Kind kind = Nil;
  std::string str;
  std::vector<std::string> list;
  std::vector<MatchValue> reps;
  bool operator==(const MatchValue&) const = default;
};

// A value as the debug traces show it.
std::string matchValueText(const MatchValue& v);
// Its type letter: "U" NIL, "C" a string, "A" a list or repeated values.
char matchValueType(const MatchValue& v);

// VXOUT(aResult, aValues): the rule's output text. Consumes the lists of
// repeatable markers as the result clauses are written.
std::string vxOut(const ResultEntry& result, std::vector<MatchValue>& values);
// The same, appended to out (whose room is reused).
void vxOutTo(const ResultEntry& result, std::vector<MatchValue>& values, std::string& out);

inline std::string VXOUT(const ResultEntry& result, std::vector<MatchValue>& values) { return vxOut(result, values); }

// Quote(s) of the result generator.
std::string quoteText(std::string_view s);

}  // namespace vx
