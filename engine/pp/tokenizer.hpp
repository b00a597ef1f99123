// The tokenizer and text helpers every part of the preprocessor reads
// source text through. The C++ functions work on views in place; the script
// functions of the same names (tokenizer_fn.cpp) wrap them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pp/ppstate.hpp"

namespace vx {

// NEXTTOKEN: reads the next token of line into token (its characters and
// the blanks after it; the buffer is reused, so steady use allocates
// nothing). Returns the number of characters consumed, or npos when line is
// empty (NIL). Unless keepFlag, updates the array-prefix flag.
size_t nextToken(std::string_view line, std::string& token, bool keepFlag = false);
// The same without a copy: text receives the token and its blanks as a view
// of line, or of buffer when the tokenizer writes the token anew (quotes,
// brackets, .NOT. and the like).
size_t nextTokenView(std::string_view line, std::string& buffer, std::string_view& text, bool keepFlag = false);

// NEXTIDENTIFIER: finds the next identifier. Returns false when there is
// none; else [start, stop) is the identifier, line.substr(0, start) the
// prefix and line.substr(stop) the rest.
bool nextIdentifier(std::string_view line, size_t& start, size_t& stop);

// NATSKIPSTR: 1-based position of find in text at or after start, skipping
// string literals; 0 when absent.
size_t natSkipStr(std::string_view find, std::string_view text, size_t start = 1);

// NATSKIPSTR along one text: successive searches for find, each from a place
// at or after the one before. The bytes that stop the scan (find's first,
// the quotes, "[") are found with memchr, each again only once passed, so a
// text read piece by piece is read a few times at memchr's pace.
class NatSkipScan {
 public:
  NatSkipScan(std::string_view find, std::string_view text, size_t from = 0);
  // natSkipStr(find, text.substr(from)) as a position in text (1-based),
  // 0 when absent.
  size_t next(size_t from);

 private:
  static constexpr size_t kStops = 4;
  size_t locate(char c, size_t from) const;
  size_t stop(size_t from);
  std::string_view find_, text_;
  char bytes_[kStops];
  size_t at_[kStops];
};

// EXTRACTLEADINGWS: removes and returns the leading blanks of line.
std::string_view extractLeadingWs(std::string_view& line);
// DROPTRAILINGWS: cuts the trailing blanks of line in place; returns their number.
size_t dropTrailingWs(std::string& line);
// DROPEXTRATRAILINGWS: cuts a run of two or more trailing blanks to one.
void dropExtraTrailingWs(std::string& line);

// The array-prefix flag that reading token leaves.
bool flagAfterToken(std::string_view token);

// The array-prefix flag: whether a "[" next would follow an operand (an
// index) rather than begin a string. Read and set on every token.
inline void setArrayPrefix(bool on) {
  auto& st = ppState();
  st.bArrayPrefix = on;
  ++st.nArrayPrefixWrites;
}
inline bool arrayPrefix() { return ppState().bArrayPrefix; }

// The documented names.
inline size_t NEXTTOKEN(std::string_view line, std::string& token, bool keepFlag = false) {
  return nextToken(line, token, keepFlag);
}
inline bool NEXTIDENTIFIER(std::string_view line, size_t& start, size_t& stop) { return nextIdentifier(line, start, stop); }
inline size_t NATSKIPSTR(std::string_view find, std::string_view text, size_t start = 1) {
  return natSkipStr(find, text, start);
}
inline std::string_view EXTRACTLEADINGWS(std::string_view& line) { return extractLeadingWs(line); }
inline size_t DROPTRAILINGWS(std::string& line) { return dropTrailingWs(line); }
inline void DROPEXTRATRAILINGWS(std::string& line) { dropExtraTrailingWs(line); }
inline void SETARRAYPREFIX(bool on) { setArrayPrefix(on); }

}  // namespace vx
