#include "pp/file_preprocessor.hpp"
#include "pp/std_include.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "pp/lineproc.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

constexpr size_t kBlockSize = 8192;
constexpr int kNone = -1;  // no previous character
constexpr int kEof = -1;

// The source file as one stream, read in blocks into a reused buffer, with
// lookahead across block boundaries.
class BlockReader {
 public:
  explicit BlockReader(std::FILE* f) : f_(f) { buf_.reserve(2 * kBlockSize); }

  int peek(size_t k = 0) {
    while (buf_.size() - pos_ <= k)
      if (!fill()) return kEof;
    return static_cast<unsigned char>(buf_[pos_ + k]);
  }
  void advance(size_t n = 1) { pos_ += n; }
  const char* at(size_t k) const { return buf_.data() + pos_ + k; }

  // Offset (from the current position) of the first `delim` or line feed at
  // or after `from`; -1 at the end of the file.
  long findOnLine(char delim, size_t from) {
    for (size_t k = from;; ++k) {
      int c = peek(k);
      if (c == kEof) return -1;
      if (c == delim || c == '\n') return static_cast<long>(k);
    }
  }
  // Offset of the next line feed at or after `from`; -1 at the end of the file.
  long findLineEnd(size_t from) {
    for (size_t k = from;; ++k) {
      if (pos_ + k >= buf_.size() && !fill()) return -1;
      const char* p = static_cast<const char*>(
          std::memchr(buf_.data() + pos_ + k, '\n', buf_.size() - pos_ - k));
      if (p) return static_cast<long>(p - (buf_.data() + pos_));
      k = buf_.size() - pos_ - 1;
    }
  }
  // True when nothing but carriage returns and characters 26 follow offset k.
  bool onlyEndMarksFrom(size_t k) {
    for (;; ++k) {
      int c = peek(k);
      if (c == kEof) return true;
      if (c != '\r' && c != 26) return false;
    }
  }

 private:
  bool fill() {
    if (eof_) return false;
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

  std::FILE* f_;
  std::string buf_;
  size_t pos_ = 0;
  bool eof_ = false;
};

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

std::string twoDigits(int code) { return xrt::fmt::str(xrt::Value::integer(code), 2); }

void writeOut(const std::string& text) {
  auto& st = filePpState();
  if (st.hOutFile == FilePreprocessorState::Output::Open && st.outFile)
    std::fwrite(text.data(), 1, text.size(), st.outFile);
}

void trace(const xrt::Value& a, const xrt::Value& b) {
  xrt::call("TRACELOG", {a, b});
}

// Reading stops early: the unfinished logical line is dropped.
struct StopReading {};

// One call of VX_PREPROFILE.
struct FileScan {
  std::string name;    // as opened (extension added)
  std::string source;  // directory prefix + name, given to the line preprocessor
  bool writing = true;
  std::string line;    // current logical line
  int counter = 0;
  int prev = kNone;

  void progress() const {
    auto& st = filePpState();
    static const bool terminal = isatty(STDOUT_FILENO);
    if (!st.bShowProgress || !st.progressToTerminal || !terminal) return;
    std::string text = "\r" + xrt::fmt::str(xrt::Value::integer(counter));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

  void emptyOutputLine() const {
    if (writing) writeOut("\n");
  }

  std::string preproLine(const std::string& text) { return VX_PREPROLINE(text, counter, source); }

  void processLine(bool lastLine = false) {
    if (isBlank(line)) {
      if (!lastLine) emptyOutputLine();
    } else {
      std::string result = preproLine(line);
      if (writing || !result.empty()) writeOut(lastLine ? result : result + "\n");
    }
    line.clear();
  }

  // Line feed or "//": the line may continue on the next physical line.
  void lineEndWithContinuation(BlockReader& r) {
    dropTrailingBlanks(line);
    ++counter;
    progress();
    if (!line.empty() && line.back() == ';') {
      line.pop_back();
      dropTrailingBlanks(line);
      emptyOutputLine();
      while (r.peek() == ' ' || r.peek() == '\t') r.advance();
      line += ' ';
      prev = ' ';
      return;
    }
    processLine();
    prev = kNone;
  }

  [[noreturn]] void endInside(const char* marker) {
    trace(xrt::Value::string("No EOL after: "), xrt::Value::string(marker));
    throw StopReading{};
  }

  // Drops the rest of the physical line; the line feed stays unread.
  void skipToLineEnd(BlockReader& r, const char* marker) {
    long end = r.findLineEnd(0);
    if (end < 0) endInside(marker);
    r.advance(static_cast<size_t>(end));
  }

  void blockComment(BlockReader& r) {
    r.advance(2);
    for (;;) {
      int c = r.peek();
      if (c == kEof) {
        showMessage("ERROR! Unterminated '/**/' [" + xrt::fmt::str(xrt::Value::integer(__LINE__)) + "]");
        throw StopReading{};
      }
      if (c == '*' && r.peek(1) == '/') {
        r.advance(2);
        break;
      }
      if (c == '\n') {
        ++counter;
        progress();
        emptyOutputLine();
      }
      r.advance();
    }
    prev = kNone;
  }

  void quoted(BlockReader& r, int delim) {
    long end = r.findOnLine(static_cast<char>(delim), 1);
    if (end < 0) endInside(delim == '"' ? "ERROR! Unterminated [\"]" : "ERROR! Unterminated '''");
    if (r.peek(static_cast<size_t>(end)) == delim) {
      line.append(r.at(0), static_cast<size_t>(end) + 1);
      r.advance(static_cast<size_t>(end) + 1);
    } else {
      line += static_cast<char>(delim);
      r.advance();
    }
    prev = delim;
  }

  void bracket(BlockReader& r) {
    if (!startsWithHashTrimmed(line) && !isIndexPrefix(prev)) {
      long end = r.findOnLine(']', 1);
      if (end >= 0 && r.peek(static_cast<size_t>(end)) == ']') {
        line.append(r.at(0), static_cast<size_t>(end) + 1);
        r.advance(static_cast<size_t>(end) + 1);
        prev = ']';
        return;
      }
    }
    line += '[';
    prev = '[';
    r.advance();
  }

  // Reads the whole stream. Returns when the file ends normally.
  void scan(BlockReader& r) {
    for (;;) {
      int c = r.peek();
      if (c == kEof) return;
      if (c == '/' && r.peek(1) == '*') {
        blockComment(r);
      } else if (c == '/' && r.peek(1) == '/') {
        skipToLineEnd(r, "//");
        r.advance();
        lineEndWithContinuation(r);
      } else if (c == '&' && r.peek(1) == '&') {
        skipToLineEnd(r, "&&");
        r.advance();
        ++counter;
        progress();
        processLine();
        prev = kNone;
      } else if (c == '*' && isBlank(line)) {
        skipToLineEnd(r, "*");
        r.advance();
        ++counter;
        progress();
        emptyOutputLine();
        line.clear();
        prev = kNone;
      } else if (c == '"' || c == '\'') {
        quoted(r, c);
      } else if (c == '[') {
        bracket(r);
      } else if (c == '\t') {
        line += "    ";
        prev = kNone;
        r.advance();
      } else if (c == '\n') {
        if (r.onlyEndMarksFrom(1)) return;  // the final line end
        r.advance();
        lineEndWithContinuation(r);
      } else if (c == '\r') {
        r.advance();
      } else if (c == 26) {
        r.advance();
        ++counter;
        progress();
        processLine();
        prev = kNone;
      } else {
        line += static_cast<char>(c);
        prev = c;
        r.advance();
      }
    }
  }

  void lastLine() {
    std::string text;
    text.reserve(line.size());
    for (char ch : line) {
      if (ch == '\r' || ch == '\n' || ch == 26) continue;
      if (ch == '\t') text += "   ";
      else text += ch;
    }
    line = std::move(text);
    dropTrailingBlanks(line);
    ++counter;
    progress();
    processLine(true);
  }
};

std::string replaceExtension(const std::string& name, const std::string& ext) {
  size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

// Opens a source file as named, then with "\" read as "/".
std::FILE* openSource(const std::string& path, int& err) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string p = path;
    if (attempt == 1) {
      if (p.find('\\') == std::string::npos) break;
      for (char& ch : p)
        if (ch == '\\') ch = '/';
    }
    struct stat sb;
    if (::stat(p.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) {
      err = EISDIR;
      continue;
    }
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) return f;
    err = errno;
  }
  return nullptr;
}

}  // namespace

bool preproFileInFrame(std::string name, const std::optional<std::string>& outExt, std::optional<bool> write,
                       bool closeAtEnd);

FilePreprocessorState& filePpState() {
  static FilePreprocessorState s;
  return s;
}

int fileErrorCode(int err) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case ENOSPC: return 29;
    case EEXIST: return 80;
    default: return err;
  }
}

bool preproFileInFrame(std::string name, const std::optional<std::string>& outExt, std::optional<bool> write,
                       bool closeAtEnd) {
  auto& st = filePpState();
  auto& pp = ppState();
  if (name.find('.') == std::string::npos) name += ".prg";
  std::string savedCurrent = pp.cCurrentFile;
  pp.cCurrentFile = name;
  struct Restore {
    std::string& target;
    std::string value;
    ~Restore() { target = value; }
  } restore{pp.cCurrentFile, savedCurrent};

  if (st.includeDepth >= kMaxIncludeDepth) {
    showMessage("ERROR! opening: [" + name + "] #include nested more than " + std::to_string(kMaxIncludeDepth) +
                " levels deep (does the file include itself?)");
    return false;
  }

  int err = 0;
  std::string prefix;
  std::FILE* in = openSource(name, err);
  for (size_t i = 0; !in && i < st.aIncludePaths.size(); ++i) {
    in = openSource(st.aIncludePaths[i] + name, err);
    if (in) prefix = st.aIncludePaths[i];
  }
  if (!in) {  // the standard headers come last
    for (const std::string& dir : standardIncludeDirs()) {
      int stdErr = 0;
      in = openSource(dir + name, stdErr);
      if (in) {
        prefix = dir;
        break;
      }
    }
  }
  if (!in) {
    showMessage("ERROR! opening: [" + name + "] O/S Error: " + twoDigits(fileErrorCode(err)));
    st.failedOpens.push_back(name);
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> input(in, &std::fclose);

  auto scan = std::make_shared<FileScan>();
  scan->name = name;
  scan->source = prefix + name;
  if (st.hOutFile == FilePreprocessorState::Output::Unset) {
    scan->writing = write.value_or(true);
    if (!outExt) {
      st.hOutFile = FilePreprocessorState::Output::None;
    } else {
      std::string outName = replaceExtension(name, *outExt);
      st.outFile = std::fopen(outName.c_str(), "wb");
      if (!st.outFile) {
        showMessage("ERROR! creating '.vx$' file, O/S Error: " + twoDigits(fileErrorCode(errno)));
        return false;
      }
      st.hOutFile = FilePreprocessorState::Output::Open;
    }
  } else {
    writeOut("#line 1 \"" + prefix + xrt::upper(name) + "\"\n");
    scan->writing = false;
  }

  if (pp.bCompileMode) {
    std::weak_ptr<FileScan> weak = scan;
    xrt::setErrorBlock(xrt::nativeBlock([weak](xrt::Args& a) {
      auto s = weak.lock();
      return xrt::call("ZT_COMP_ERR", {a[0], xrt::Value::string(s ? s->line : std::string()),
                                       xrt::Value::integer(s ? s->counter : 0)});
    }));
  }

  ++st.includeDepth;
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{st.includeDepth};

  BlockReader reader(input.get());
  xrt::Value breakValue;
  bool completed = xrt::protect(
      [&] {
        try {
          scan->scan(reader);
          scan->lastLine();
        } catch (StopReading&) {
          scan->line.clear();
        }
      },
      &breakValue);
  if (!completed) {
    if (breakValue.isString()) trace(xrt::Value::string("No EOL after: "), breakValue);
    scan->line.clear();
  }
  input.reset();

  if (closeAtEnd) {
    if (st.outFile) {
      std::fclose(st.outFile);
      st.outFile = nullptr;
    }
    if (st.bWriteCCH) compileToCch(name);
  }
  return true;
}

bool preproFile(std::string name, const std::optional<std::string>& outExt, std::optional<bool> write,
                bool closeAtEnd) {
  // Traces and messages name the file preprocessor as the caller.
  xrt::FrameGuard frame(xrt::intern("VX_PREPROFILE"), xrt::Args());
  return preproFileInFrame(std::move(name), outExt, write, closeAtEnd);
}

namespace {
// #include reaches the file preprocessor through this hook.
const bool kIncludeHook = [] {
  ppState().preprocessFile = [](const std::string& name) { preproFile(name); };
  return true;
}();
}  // namespace

}  // namespace vx

XRT_FUNC(VX_PREPROFILE) {
  if (!args[0].isString()) return xrt::Value::logical(false);
  std::optional<std::string> ext;
  if (args[1].isString()) ext = args[1].str();
  std::optional<bool> write;
  if (args[2].isLogical()) write = args[2].asLogical();
  // The output closes when the caller is the outermost procedure.
  bool outermost = xrt::CallStack::instance().depth() <= 2;
  return xrt::Value::logical(vx::preproFileInFrame(args[0].str(), ext, write, outermost));
}
