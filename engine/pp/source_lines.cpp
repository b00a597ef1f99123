#include "pp/source_lines.hpp"

#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include "pp/chars.hpp"
#include "pp/messages.hpp"
#include "xrt/format.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

constexpr size_t kBlockSize = 8192;
constexpr int kNone = -1;  // no previous character
constexpr int kEof = SourceReader::kEof;
// The number the unclosed-comment message has always carried (users' logs
// and scripts match it); it once was a line number of this reader.
constexpr int64_t kUnclosedCommentMark = 240;

bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

// The characters the scanner looks at one by one; the others are copied to
// the line as they come.
constexpr CharSet kScannedChars("/&*\"'[\t\r\n\x1a");

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

void dropTrailingBlanks(std::string& s) {
  size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
}

bool startsWithHashTrimmed(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  return i != std::string::npos && s[i] == '#';
}

bool isIndexPrefix(int c) {
  return c != kNone && (std::isalnum(c) || c == ']' || c == ')' || c == '}' || c == '.' || c == '_');
}

void trace(const char* what, std::string_view marker) {
  xrt::call("TRACELOG", {xrt::Value::string(what), xrt::Value::string(marker)});
}

// Reading stops early: the unfinished logical line is dropped.
struct StopReading {};

// A string literal holding text exactly.
std::string literal(std::string_view s) {
  if (s.find('"') == std::string_view::npos) return "\"" + std::string(s) + "\"";
  if (s.find('\'') == std::string_view::npos) return "'" + std::string(s) + "'";
  if (s.find(']') == std::string_view::npos) return "[" + std::string(s) + "]";
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\" + '\"' + \"") : std::string(1, c);
  return out + "\"";
}

// The statement "text <line function>, <end function>" that a TEXT command
// leaves in a preprocessed line: the functions, or nothing.
std::optional<std::pair<std::string, std::string>> textStatement(std::string_view pp) {
  size_t at = 0;
  while ((at = pp.find("text ", at)) != std::string_view::npos) {
    size_t before = at;
    while (before > 0 && pp[before - 1] == ' ') --before;
    if (before == 0 || pp[before - 1] == ';') {
      std::string_view rest = pp.substr(at + 5);
      size_t end = rest.find(';');
      rest = rest.substr(0, end);
      size_t comma = rest.find(',');
      if (comma != std::string_view::npos) {
        auto word = [](std::string_view w) {
          while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
          while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
          return std::string(w);
        };
        std::string lineFn = word(rest.substr(0, comma)), endFn = word(rest.substr(comma + 1));
        auto name = [](const std::string& w) {
          if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
          for (char c : w)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
          return true;
        };
        if (name(lineFn) && name(endFn)) return std::make_pair(lineFn, endFn);
      }
    }
    at += 5;
  }
  return std::nullopt;
}

// One reading of a source.
class LineScanner {
 public:
  LineScanner(SourceReader& r, SourceLineSink& sink) : r_(r), sink_(sink) {}

  void scan() {
    for (;;) {
      int c = r_.peek();
      if (c == kEof) return;
      if (textBlock_) {
        if (!textLine()) return;
        continue;
      }
      if (!isLineEnd(c)) sawChars_ = true;
      if (c == '/' && r_.peek(1) == '*') {
        blockComment();
      } else if ((c == '/' && r_.peek(1) == '/') || (c == '&' && r_.peek(1) == '&')) {
        // The line ends here; a ";" before the comment still continues it.
        if (!skipToLineEnd(c == '/' ? "//" : "&&") || finalLineEnd()) return;
        lineEnd();
      } else if ((c == '*' || noteWord()) && isBlank(line_)) {
        const bool more = skipToLineEnd(c == '*' ? "*" : "NOTE") && !finalLineEnd();
        if (more) consumeLineEnd();
        count();
        sink_.emptyLine(counter_, true);
        line_.clear();
        prev_ = kNone;
        if (!more) {
          done_ = true;
          return;
        }
      } else if (c == '"' || c == '\'') {
        quoted(c);
      } else if (c == '[') {
        bracket();
      } else if (c == '\t') {
        line_ += "    ";
        prev_ = kNone;
        r_.advance();
      } else if (isLineEnd(c)) {
        if (finalLineEnd()) return;
        lineEnd();
      } else if (c == 26) {
        r_.advance();
        count();
        processLine(false);
        prev_ = kNone;
      } else {
        plainRun(c);
      }
    }
  }

  // The line after the last line end, or the last line when the source
  // ends with its line end; nothing when the source ends right after one.
  void lastLine() {
    if (done_ || (!endedWithLineEnd_ && !sawChars_)) return;
    count();
    if (textBlock_) {
      textStatementLine(line_, true);
      return;
    }
    dropTrailingBlanks(line_);
    processLine(true);
  }

  void dropLine() { line_.clear(); }

 private:
  void count() {
    ++counter_;
    sink_.lineCounted(counter_);
  }

  // A character with nothing to tell, and those after it on the line that
  // the scanner would copy one by one too: once the line holds more than
  // blanks, only kScannedChars need a look (a NOTE word starts no comment).
  void plainRun(int c) {
    line_ += static_cast<char>(c);
    prev_ = c;
    r_.advance();
    if (c == ' ') return;
    const std::string_view more = r_.buffered();
    size_t n = 0;
    while (n < more.size() && !kScannedChars.has(more[n])) ++n;
    if (n == 0) return;
    line_.append(more.data(), n);
    prev_ = static_cast<unsigned char>(more[n - 1]);
    r_.advance(n);
  }

  // NOTE as the first word of a line: a comment line (not a variable of
  // that name: note := 1, note[1] = 2).
  bool noteWord() {
    static const char kWord[] = "NOTE";
    for (size_t k = 0; k < 4; ++k)
      if (std::toupper(r_.peek(k)) != kWord[k]) return false;
    size_t k = 4;
    int after = r_.peek(k);
    if (!(after == kEof || after == ' ' || after == '\t' || isLineEnd(after))) return false;
    while (r_.peek(k) == ' ' || r_.peek(k) == '\t') ++k;
    int next = r_.peek(k);
    if (next == kEof || !std::strchr(":=[(+-*/^%", next)) return true;
    // An operator that assigns, or an index or call: code.
    return !(next == ':' || next == '=' || next == '[' || next == '(' || r_.peek(k + 1) == '=');
  }

  // Consumes one line end: LF, CR LF or CR.
  void consumeLineEnd() {
    if (r_.peek() == '\r' && r_.peek(1) == '\n') r_.advance(2);
    else if (isLineEnd(r_.peek())) r_.advance();
    sawChars_ = false;
  }

  // At a line end: true when it is the source's last one (only end marks
  // follow).
  bool finalLineEnd() {
    size_t len = (r_.peek() == '\r' && r_.peek(1) == '\n') ? 2 : 1;
    if (!r_.onlyEndMarksFrom(len)) return false;
    endedWithLineEnd_ = true;
    return true;
  }

  // At a line end: the line may continue on the next one (a trailing ";").
  void lineEnd() {
    consumeLineEnd();
    dropTrailingBlanks(line_);
    count();
    if (!line_.empty() && line_.back() == ';') {
      line_.pop_back();
      dropTrailingBlanks(line_);
      sink_.emptyLine(counter_, false);
      while (r_.peek() == ' ' || r_.peek() == '\t') r_.advance();
      line_ += ' ';
      prev_ = ' ';
      return;
    }
    processLine(false);
    prev_ = kNone;
  }

  void processLine(bool last) {
    std::string text = std::move(line_);
    line_.clear();
    if (isBlank(text)) text.clear();
    std::string result = sink_.logicalLine(text, counter_, last);
    if (auto fns = textStatement(result)) {
      textBlock_ = true;
      lineFn_ = fns->first;
      endFn_ = fns->second;
    }
  }

  // Drops the rest of a comment; the line end stays unread. False when the
  // source ends first (the comment's marker is traced).
  bool skipToLineEnd(const char* marker) {
    long end = r_.findLineEnd(0);
    r_.advance(static_cast<size_t>(end));
    if (r_.peek() != kEof) return true;
    trace("No EOL after: ", marker);
    return false;
  }

  void blockComment() {
    r_.advance(2);
    for (;;) {
      int c = r_.peek();
      if (c == kEof) {
        showMessage("ERROR! Unterminated '/**/' [" + xrt::fmt::str(xrt::Value::integer(kUnclosedCommentMark)) + "]");
        throw StopReading{};
      }
      if (c == '*' && r_.peek(1) == '/') {
        r_.advance(2);
        break;
      }
      if (isLineEnd(c)) {
        consumeLineEnd();
        count();
        sink_.emptyLine(counter_, false);
        continue;
      }
      r_.advance();
    }
    sawChars_ = true;
    prev_ = kNone;
  }

  void quoted(int delim) {
    long end = r_.findOnLine(static_cast<char>(delim), 1);
    if (end >= 0 && r_.peek(static_cast<size_t>(end)) == delim) {
      line_.append(r_.at(0), static_cast<size_t>(end) + 1);
      r_.advance(static_cast<size_t>(end) + 1);
    } else {
      // Not closed on its line: the delimiter stands alone.
      if (end < 0) trace("No EOL after: ", delim == '"' ? "ERROR! Unterminated [\"]" : "ERROR! Unterminated '''");
      line_ += static_cast<char>(delim);
      r_.advance();
    }
    prev_ = delim;
  }

  void bracket() {
    if (!startsWithHashTrimmed(line_) && !isIndexPrefix(prev_)) {
      long end = r_.findOnLine(']', 1);
      if (end >= 0 && r_.peek(static_cast<size_t>(end)) == ']') {
        line_.append(r_.at(0), static_cast<size_t>(end) + 1);
        r_.advance(static_cast<size_t>(end) + 1);
        prev_ = ']';
        return;
      }
    }
    line_ += '[';
    prev_ = '[';
    r_.advance();
  }

  // A line inside TEXT ... ENDTEXT, read as it stands. False when it is
  // the last line (lastLine() takes it).
  bool textLine() {
    long end = r_.findLineEnd(0);
    line_.assign(r_.at(0), static_cast<size_t>(end));
    r_.advance(static_cast<size_t>(end));
    sawChars_ = !line_.empty();
    if (r_.peek() == kEof || finalLineEnd()) return false;
    consumeLineEnd();
    count();
    textStatementLine(line_, false);
    return true;
  }

  // A TEXT line as the call of the line function with the line's text;
  // ENDTEXT as the call of the end function.
  void textStatementLine(const std::string& raw, bool last) {
    std::string word = raw;
    dropTrailingBlanks(word);
    size_t first = word.find_first_not_of(" \t");
    word = first == std::string::npos ? std::string() : word.substr(first);
    for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string call;
    if (word == "ENDTEXT") {
      textBlock_ = false;
      call = endFn_ + "()";
    } else {
      call = lineFn_ + "( " + literal(raw) + " )";
    }
    line_.clear();
    sink_.logicalLine(call, counter_, last);
  }

  SourceReader& r_;
  SourceLineSink& sink_;
  std::string line_;  // the logical line being collected
  int counter_ = 0;
  int prev_ = kNone;
  bool sawChars_ = false;          // characters since the last line end
  bool endedWithLineEnd_ = false;  // the source's last line end was met
  bool done_ = false;              // the last line was taken
  bool textBlock_ = false;         // inside TEXT ... ENDTEXT
  std::string lineFn_, endFn_;
};

}  // namespace

SourceReader::SourceReader(std::FILE* f) : f_(f) { buf_.reserve(2 * kBlockSize); }

SourceReader::SourceReader(std::string_view text) : buf_(text), eof_(true) {}

bool SourceReader::fill() {
  if (eof_ || !f_) return false;
  if (pos_ > 4 * kBlockSize) {
    buf_.erase(0, pos_);
    pos_ = 0;
  }
  size_t old = buf_.size();
  buf_.resize(old + kBlockSize);
  size_t got = std::fread(buf_.data() + old, 1, kBlockSize, f_);
  buf_.resize(old + got);
  if (got < kBlockSize) eof_ = true;
  return got > 0;
}

long SourceReader::findOnLine(char delim, size_t from) {
  for (size_t k = from;; ++k) {
    int c = peek(k);
    if (c == kEof) return -1;
    if (c == delim || isLineEnd(c)) return static_cast<long>(k);
  }
}

long SourceReader::findLineEnd(size_t from) {
  for (size_t k = from;; ++k) {
    int c = peek(k);
    if (c == kEof || isLineEnd(c)) return static_cast<long>(k);
  }
}

bool SourceReader::onlyEndMarksFrom(size_t k) {
  for (;; ++k) {
    int c = peek(k);
    if (c == kEof) return true;
    if (c != '\r' && c != 26) return false;
  }
}

bool readSourceLines(SourceReader& reader, SourceLineSink& sink) {
  LineScanner scan(reader, sink);
  try {
    scan.scan();
    scan.lastLine();
    return true;
  } catch (StopReading&) {
    scan.dropLine();
    return false;
  }
}

}  // namespace vx
