// MemoText: the paragraphs, their rows and the editing operations of
// MEMOEDIT().
#include "memo_text.hpp"

namespace xrt::rtl {

// Splits the text at LF into paragraphs without line ends. The push after the loop is
// unconditional, so there is at least one paragraph: an empty text gives one empty paragraph, and
// "a" CR LF gives "a" and an empty one. Width and tab size are raised to 1 because layout() must
// advance and the tab sum divides by the size.
MemoText::MemoText(std::string_view text, size_t width, size_t tabSize, bool wrap)
    : width_(width < 1 ? 1 : width), tab_(tabSize < 1 ? 1 : tabSize), wrap_(wrap) {
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 141 && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    // The CR is skipped only before an LF, which then ends the paragraph in the next round; a lone
    // CR stays as a character.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n') {
      paras_.push_back(std::move(cur));
      cur.clear();
    } else if (c == '\t') {
      cur.append(tab_ - cur.size() % tab_, ' ');
    } else {
      cur += static_cast<char>(c);
    }
  }
  paras_.push_back(std::move(cur));
}

// Works from the rows, so soft returns follow the current layout. The blank at a break stays in
// its row, and no line end follows the last row.
std::string MemoText::text() const {
  std::string out;
  const auto& r = rows();
  for (size_t i = 0; i < r.size(); ++i) {
    out.append(paras_[r[i].para], r[i].start, r[i].len);
    if (i + 1 < r.size()) out += r[i + 1].para == r[i].para ? "\x8D\n" : "\r\n";
  }
  return out;
}

// Rebuilds the row cache. The rows of a paragraph join without gaps, and an empty paragraph still
// gets one row.
void MemoText::layout() const {
  rows_.clear();
  for (size_t p = 0; p < paras_.size(); ++p) {
    const std::string& s = paras_[p];
    size_t start = 0;
    if (!wrap_ || s.size() <= width_) {
      rows_.push_back({p, 0, s.size()});
      continue;
    }
    while (s.size() - start > width_) {
      size_t cut = start + width_;
      // With width 5, "abc defgh" has its last blank at 3, so the first row is "abc " with length
      // 4 and "defgh" follows.
      size_t blank = s.rfind(' ', cut);
      // Break after the last blank that fits, or in the word when none does.
      size_t len = blank != std::string::npos && blank >= start && blank < cut ? blank + 1 - start : width_;
      // Such a row is one longer than the width. "hello " at width 5 gives a row of 6 and then an
      // empty row at offset 6.
      if (s[cut] == ' ') len = width_ + 1;  // the blank after a full row ends it
      rows_.push_back({p, start, len});
      start += len;
    }
    rows_.push_back({p, start, s.size() - start});
  }
  dirty_ = false;
}

// Edits only set dirty_; the layout is redone here on the next use, so row indexes taken before an
// edit may no longer fit.
const std::vector<MemoText::Row>& MemoText::rows() const {
  if (dirty_) layout();
  return rows_;
}

void MemoText::setWrap(bool on) {
  wrap_ = on;
  dirty_ = true;
}

// An offset on a row boundary belongs to the later row. An offset at or past the end of the
// paragraph falls to its last row.
size_t MemoText::rowOf(Cursor c) const {
  const auto& r = rows();
  size_t found = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i].para != c.para) continue;
    found = i;
    if (c.off < r[i].start + r[i].len) return i;
  }
  return found;
}

MemoText::Cursor MemoText::at(size_t row, size_t col) const {
  const auto& r = rows();
  if (row >= r.size()) row = r.size() - 1;
  const Row& x = r[row];
  // Only the last row of a paragraph lets the cursor stand behind its last character. On other
  // rows that offset is already column 0 of the next row, so the column stops at len - 1.
  bool lastOfPara = row + 1 >= r.size() || r[row + 1].para != x.para;
  size_t maxCol = lastOfPara ? x.len : (x.len > 0 ? x.len - 1 : 0);
  return {x.para, x.start + (col < maxCol ? col : maxCol)};
}

MemoText::Cursor MemoText::put(Cursor c, char ch, bool insert) {
  std::string& s = paras_[c.para];
  // A cursor past the end is reached by filling with blanks. At the end, overwriting appends too,
  // so it never runs into the next paragraph.
  if (c.off > s.size()) s.resize(c.off, ' ');
  if (insert || c.off == s.size()) s.insert(c.off, 1, ch);
  else s[c.off] = ch;
  dirty_ = true;
  return {c.para, c.off + 1};
}

MemoText::Cursor MemoText::split(Cursor c) {
  std::string& s = paras_[c.para];
  // The tail is copied first, since inserting into paras_ may move the strings and leave s
  // dangling.
  std::string rest = c.off < s.size() ? s.substr(c.off) : std::string();
  if (c.off < s.size()) s.erase(c.off);
  paras_.insert(paras_.begin() + static_cast<long>(c.para) + 1, std::move(rest));
  dirty_ = true;
  return {c.para + 1, 0};
}

// At offset 0 the paragraph is joined to the one before, and the cursor lands on the seam. At the
// very start of the text nothing happens.
MemoText::Cursor MemoText::backSpace(Cursor c) {
  if (c.off > 0) {
    std::string& s = paras_[c.para];
    if (c.off <= s.size()) s.erase(c.off - 1, 1);
    dirty_ = true;
    return {c.para, c.off - 1};
  }
  if (c.para == 0) return c;
  size_t joinAt = paras_[c.para - 1].size();
  paras_[c.para - 1] += paras_[c.para];
  paras_.erase(paras_.begin() + static_cast<long>(c.para));
  dirty_ = true;
  return {c.para - 1, joinAt};
}

MemoText::Cursor MemoText::del(Cursor c) {
  std::string& s = paras_[c.para];
  if (c.off < s.size()) {
    s.erase(c.off, 1);
  } else if (c.para + 1 < paras_.size()) {
    s.resize(c.off, ' ');
    s += paras_[c.para + 1];
    paras_.erase(paras_.begin() + static_cast<long>(c.para) + 1);
  }
  dirty_ = true;
  return c;
}

MemoText::Cursor MemoText::delWordRight(Cursor c) {
  std::string& s = paras_[c.para];
  size_t e = c.off;
  while (e < s.size() && s[e] != ' ') ++e;
  while (e < s.size() && s[e] == ' ') ++e;
  // Nothing to skip means the cursor is at the end of the paragraph, where del() joins the next
  // one.
  if (e == c.off) return del(c);
  s.erase(c.off, e - c.off);
  dirty_ = true;
  return c;
}

MemoText::Cursor MemoText::delRow(Cursor c) {
  const Row r = rows()[rowOf(c)];
  std::string& s = paras_[r.para];
  // A paragraph goes as a whole only when others remain, which keeps paras_ from becoming empty.
  // Otherwise just the characters of the row are cut and the rest is wrapped anew.
  bool whole = r.start == 0 && r.len == s.size();
  if (whole && paras_.size() > 1) {
    paras_.erase(paras_.begin() + static_cast<long>(r.para));
    dirty_ = true;
    size_t p = r.para < paras_.size() ? r.para : paras_.size() - 1;
    return {p, 0};
  }
  s.erase(r.start, r.len);
  dirty_ = true;
  return {r.para, r.start};
}

MemoText::Cursor MemoText::wordLeft(Cursor c) const {
  const std::string& s = paras_[c.para];
  // Skips blanks to the left, then the word before them; from offset 0 it goes to the end of the
  // previous paragraph.
  size_t i = c.off > s.size() ? s.size() : c.off;
  if (i == 0) return c.para > 0 ? Cursor{c.para - 1, paras_[c.para - 1].size()} : c;
  while (i > 0 && s[i - 1] == ' ') --i;
  while (i > 0 && s[i - 1] != ' ') --i;
  return {c.para, i};
}

MemoText::Cursor MemoText::wordRight(Cursor c) const {
  const std::string& s = paras_[c.para];
  size_t i = c.off;
  if (i >= s.size()) return c.para + 1 < paras_.size() ? Cursor{c.para + 1, 0} : c;
  while (i < s.size() && s[i] != ' ') ++i;
  while (i < s.size() && s[i] == ' ') ++i;
  return {c.para, i};
}

}  // namespace xrt::rtl
