// Source text into logical lines: the one reader of script text, for files
// and for texts a host hands over alike. It drops comments (/* */, //, &&,
// lines starting with * or NOTE), keeps string literals whole, joins lines
// continued with ";", ends lines at LF, CR LF or CR, and reads the lines of a
// TEXT ... ENDTEXT block as they stand.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vx {

// The characters of a source, read with lookahead: a file in blocks, or a
// text in memory.
class SourceReader {
 public:
  explicit SourceReader(std::FILE* f);
  explicit SourceReader(std::string_view text);

  static constexpr int kEof = -1;
  int peek(size_t k = 0) {
    while (buf_.size() - pos_ <= k)
      if (!fill()) return kEof;
    return static_cast<unsigned char>(buf_[pos_ + k]);
  }
  void advance(size_t n = 1) { pos_ += n; }
  const char* at(size_t k) const { return buf_.data() + pos_ + k; }
  // The characters read in and not yet consumed (possibly none).
  std::string_view buffered() const { return std::string_view(buf_).substr(pos_); }
  // Offset (from the current position) of the first `delim` or line end at
  // or after `from`; -1 at the end of the source.
  long findOnLine(char delim, size_t from);
  // Offset of the next line end (LF or CR) at or after `from`; the length
  // left at the end of the source.
  long findLineEnd(size_t from);
  // True when nothing but carriage returns and characters 26 follow offset k.
  bool onlyEndMarksFrom(size_t k);

 private:
  bool fill();

  std::FILE* f_ = nullptr;
  std::string buf_;
  size_t pos_ = 0;
  bool eof_ = false;
};

// What the reader hands on.
class SourceLineSink {
 public:
  virtual ~SourceLineSink() = default;
  // A finished logical line (blank for an empty one) whose last physical
  // line is number lineNo; returns its preprocessed text. `last` marks the
  // text after the last line end.
  virtual std::string logicalLine(const std::string& text, int lineNo, bool last) = 0;
  // Physical line lineNo ends without a logical line of its own: it is
  // continued, inside a block comment, or (comment) a comment line.
  virtual void emptyLine(int lineNo, bool comment) = 0;
  // A physical line ended (progress display).
  virtual void lineCounted(int) {}
};

// Reads the whole source into the sink. Returns false when reading stopped
// early (a block comment or string left open at the end: reported).
bool readSourceLines(SourceReader& reader, SourceLineSink& sink);

}  // namespace vx
