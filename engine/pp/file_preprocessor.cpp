/*
 * Finds and opens a source file, sends its logical lines through VX_PREPROLINE and writes the
 * results to one shared output file. The shared state decides the role of a call: while the output
 * is Unset the call sets it up, and later calls, such as those for an #include, write into it
 * after a #line marker. An #include comes back here through the hook set at the end, so calls
 * nest; guards restore the current file name, the nesting depth and the includer's error block on
 * the way out.
 */
#include "pp/file_preprocessor.hpp"
#include "pp/std_include.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "pp/lineproc.hpp"
#include "pp/source_lines.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

// An empty string is blank too, but a tab is not, so a line of tabs still goes to the line
// preprocessor.
bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string twoDigits(int code) { return xrt::fmt::str(xrt::Value::integer(code), 2); }

// Text is dropped silently when no output was asked for or the output file is already closed.
void writeOut(const std::string& text) {
  auto& st = filePpState();
  if (st.hOutFile == FilePreprocessorState::Output::Open && st.outFile)
    std::fwrite(text.data(), 1, text.size(), st.outFile);
}

// One call of VX_PREPROFILE: each logical line of the file goes through the
// line preprocessor, its result to the output file, one output line per
// source line.
struct FileScan final : SourceLineSink {
  std::string name;    // as opened (extension added)
  std::string source;  // directory prefix + name, given to the line preprocessor
  // Off in files that join an existing output: blank lines and empty results are then left out,
  // while other results are still written.
  bool writing = true;
  std::string line;    // the logical line being preprocessed (compile errors)
  int counter = 0;

  void lineCounted(int n) override {
    counter = n;
    auto& st = filePpState();
    static const bool terminal = isatty(STDOUT_FILENO);
    if (!st.bShowProgress || !st.progressToTerminal || !terminal) return;
    std::string text = "\r" + xrt::fmt::str(xrt::Value::integer(counter));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

  void emptyLine(int, bool) override {
    if (writing) writeOut("\n");
  }

  std::string logicalLine(const std::string& text, int n, bool last) override {
    counter = n;
    if (isBlank(text)) {
      if (!last) emptyLine(n, false);
      return {};
    }
    // Held here during preprocessing because the error block of compile mode quotes it, and
    // cleared afterwards so that a later error does not quote a finished statement.
    line = text;
    std::string result = preproLine(text);
    line.clear();
    if (writing || !result.empty()) writeOut(last ? result : result + "\n");
    return result;
  }

  // A line the line preprocessor abandons (its message already shown)
  // yields an empty result; reading goes on with the next line.
  std::string preproLine(const std::string& text) {
    std::string result;
    xrt::Value breakValue;
    // protect returns false when a break ended the line. A string carried by the break goes to the
    // trace log; other values are dropped.
    if (!xrt::protect([&] { result = VX_PREPROLINE(text, counter, source); }, &breakValue)) {
      if (breakValue.isString()) xrt::call("TRACELOG", {xrt::Value::string("No EOL after: "), breakValue});
      result.clear();
    }
    return result;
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
      // Without a backslash the second attempt would repeat the first, so the loop ends with err
      // as the first attempt left it.
      if (p.find('\\') == std::string::npos) break;
      for (char& ch : p)
        if (ch == '\\') ch = '/';
    }
    struct stat sb;
    // On Linux fopen can open a directory for reading and the failure comes at the first read, so
    // directories are refused beforehand.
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
  // Several errno values share one code: a directory, a read-only file system and a denied
  // permission all give 5. Values not listed pass through unchanged.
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

  // includeDepth is 0 for the outermost file and rises after a successful open, so 32 nested files
  // are accepted and the next one is refused before it is opened.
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
      // A separate variable keeps the error of the earlier places for the message below; a miss in
      // the standard directories does not replace it.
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
  // The first file to get this far settles the output for those that follow. If creating the
  // output fails, the state stays Unset and a later call may try again.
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

  // In compile mode a statement that does not compile is reported with
  // this file's line; an included file's handler gives way to the
  // includer's again when it ends.
  std::optional<xrt::Value> includerBlock;
  if (pp.bCompileMode) {
    // The includer's block is saved only for nested files; an outermost file leaves its own block
    // installed when it ends.
    if (st.includeDepth > 0) includerBlock = xrt::errorBlock();
    std::weak_ptr<FileScan> weak = scan;
    xrt::setErrorBlock(xrt::nativeBlock([weak](xrt::Args& a) {
      auto s = weak.lock();
      return xrt::call("ZT_COMP_ERR", {a[0], xrt::Value::string(s ? s->line : std::string()),
                                       xrt::Value::integer(s ? s->counter : 0)});
    }));
  }
  struct RestoreBlock {
    std::optional<xrt::Value>& block;
    ~RestoreBlock() {
      if (block) xrt::setErrorBlock(std::move(*block));
    }
  } restoreBlock{includerBlock};

  // Raised after the last early return, and lowered by the guard below.
  ++st.includeDepth;
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{st.includeDepth};

  SourceReader reader(input.get());
  xrt::Value breakValue;
  bool completed = xrt::protect([&] { readSourceLines(reader, *scan); }, &breakValue);
  if (!completed && breakValue.isString())
    xrt::call("TRACELOG", {xrt::Value::string("No EOL after: "), breakValue});
  input.reset();

  if (closeAtEnd) {
    if (st.outFile) {
      // hOutFile stays Open after this, so the null pointer is what makes writeOut drop later
      // text.
      std::fclose(st.outFile);
      st.outFile = nullptr;
    }
    if (st.bWriteCCH) compileToCch(name);
  }
  // True means that the files could be opened, also when a break cut the reading short.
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
  // The defaults matter: an included file names no output of its own and does not close the one in
  // use.
  ppState().preprocessFile = [](const std::string& name) { preproFile(name); };
  return true;
}();
}  // namespace

}  // namespace vx

XRT_FUNC(VX_PREPROFILE) {
  // Arguments of the wrong type are not errors: a name that is no string returns false, and the
  // other two count as not given.
  if (!args[0].isString()) return xrt::Value::logical(false);
  std::optional<std::string> ext;
  if (args[1].isString()) ext = args[1].str();
  std::optional<bool> write;
  if (args[2].isLogical()) write = args[2].asLogical();
  // The output closes when the caller is the outermost procedure.
  bool outermost = xrt::CallStack::instance().depth() <= 2;
  return xrt::Value::logical(vx::preproFileInFrame(args[0].str(), ext, write, outermost));
}
