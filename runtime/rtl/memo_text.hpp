// The text MEMOEDIT() edits: hard lines (paragraphs) laid out in rows of at
// most `width` characters, broken after a blank when word wrap is on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xrt::rtl {

class MemoText {
 public:
  struct Row {
    size_t para = 0;
    size_t start = 0;
    size_t len = 0;
  };
  struct Cursor {
    size_t para = 0;
    size_t off = 0;
  };

  // Hard returns (CR LF, or LF) end paragraphs; soft returns (141 LF) are
  // the old layout and go; tabs become blanks up to the next tab stop.
  MemoText(std::string_view text, size_t width, size_t tabSize, bool wrap);

  // The text with CR LF between paragraphs and a soft return (141 LF) where
  // a paragraph is wrapped.
  std::string text() const;

  const std::vector<Row>& rows() const;
  size_t rowOf(Cursor c) const;
  Cursor at(size_t row, size_t col) const;  // the column clipped to the row
  const std::string& para(size_t i) const { return paras_[i]; }
  size_t paraCount() const { return paras_.size(); }
  bool wrap() const { return wrap_; }
  void setWrap(bool on);
  size_t tabSize() const { return tab_; }

  // Editing at a cursor; each returns the cursor after it.
  Cursor put(Cursor c, char ch, bool insert);
  Cursor split(Cursor c);
  Cursor backSpace(Cursor c);
  Cursor del(Cursor c);
  Cursor delWordRight(Cursor c);
  Cursor delRow(Cursor c);
  Cursor wordLeft(Cursor c) const;
  Cursor wordRight(Cursor c) const;

 private:
  void layout() const;
  std::vector<std::string> paras_;
  size_t width_;
  size_t tab_;
  bool wrap_;
  mutable std::vector<Row> rows_;
  mutable bool dirty_ = true;
};

}  // namespace xrt::rtl
