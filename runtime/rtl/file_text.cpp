// Whole-file functions: MEMOREAD, MEMOWRIT, __COPYFILE (COPY FILE),
// __TYPEFILE (TYPE) and __DIR (DIR).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_support.hpp"
#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace files;

// MEMOWRIT adds this byte by default and MEMOREAD drops one from the end, so text written by the
// one comes back unchanged from the other.
constexpr char kEofByte = '\x1A';

// Loops because write() may take only part of the bytes. On false, errno still holds the cause, so
// callers must read it before making another system call.
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      // A signal arrived before any byte was taken, so the same bytes are offered again.
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Raises a file error that the error block may retry or pass over; true
// when it asked to try again.
bool fileErrorRetry(int genCode, int subCode, const char* operation, const std::string& file, int osCode) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.operation = operation;
  e.filename = file;
  e.osCode = osCode;
  e.canDefault = true;
  e.canRetry = true;
  // Any answer other than Retry, the default included, comes back as false, and the caller gives
  // up.
  return raise(e).how == Recovery::Retry;
}

void qout(std::initializer_list<Value> values) { console::qout(std::span<const Value>(values.begin(), values.size())); }
void qqout(std::initializer_list<Value> values) { console::qqout(std::span<const Value>(values.begin(), values.size())); }

// Cuts as well as pads, so listing columns stay aligned: "customer_list" at width 8 becomes
// "customer".
std::string padRight(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  else s.resize(width);
  return s;
}

}  // namespace

// A missing file and an empty one both give "", so only FERROR() can tell them apart. A name that
// is no string leaves FERROR() as it was.
XRT_FUNC(MEMOREAD) {
  if (!args[0].isString()) return Value::string("");
  auto data = readWholeFile(args[0].str());
  if (!data) return Value::string("");
  // Only one byte goes: a file that ends in two of them keeps the first.
  if (!data->empty() && data->back() == kEofByte) data->pop_back();
  return Value::string(std::move(*data));
}

// MEMOWRIT(file, text [, lEof]): writes text and, unless lEof is .F., an
// end-of-file byte.
XRT_FUNC(MEMOWRIT) {
  if (!args[0].isString() || !args[1].isString()) return Value::logical(false);
  if (rejectedName(args[0].str())) return Value::logical(false);
  // A missing or non-logical third argument counts as .T.
  bool eof = !args[2].isLogical() || args[2].asLogical();
  // O_TRUNC empties an existing file here, so its old contents are gone even if the write below
  // fails.
  int fd = openNoWait(args[0].str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    setFErrorForPath(args[0].str());
    return Value::logical(false);
  }
  const std::string& text = args[1].str();
  bool ok = writeAll(fd, text.data(), text.size()) && (!eof || writeAll(fd, &kEofByte, 1));
  if (!ok) setFErrorFromErrno();
  // close() can report a write that failed late. An earlier write error keeps its place in
  // FERROR().
  if (::close(fd) != 0 && ok) {
    setFErrorFromErrno();
    ok = false;
  }
  if (ok) setFError(kOk);
  return Value::logical(ok);
}

// __COPYFILE(source, target): COPY FILE. Failures raise errors the error
// block may retry or pass over; the result says whether the copy was made.
XRT_FUNC(__COPYFILE) {
  if (!args[0].isString() || !args[1].isString()) return argError(2010, "__COPYFILE", args.toArray());
  const std::string& from = args[0].str();
  const std::string& to = args[1].str();
  if (rejectedName(from) || rejectedName(to)) {
    // The answer is ignored, since a retry would meet the same unusable name.
    fileErrorRetry(EG_OPEN, 2012, "__COPYFILE", from, kPathNotFound);
    return Value::logical(false);
  }
  int in;
  for (;;) {
    in = openNoWait(from, O_RDONLY);
    struct stat st;
    // Opening a directory read-only succeeds, so the type has to be checked on the open
    // descriptor.
    if (in >= 0 && ::fstat(in, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(in);
      in = -1;
      // Set after close(), which may itself change errno, so that the code below reports the
      // directory.
      errno = EISDIR;
    }
    if (in >= 0) break;
    setFErrorForPath(from);
    if (!fileErrorRetry(EG_OPEN, 2012, "__COPYFILE", from, fileState().nFError)) return Value::logical(false);
  }
  struct stat src, dst;
  // Device and inode numbers match even when the two names differ, as with links. If the target
  // does not exist, stat() fails and the copy goes on.
  if (::fstat(in, &src) == 0 && ::stat(to.c_str(), &dst) == 0 && src.st_dev == dst.st_dev &&
      src.st_ino == dst.st_ino) {
    // Copying a file onto itself would truncate it first.
    ::close(in);
    setFError(kAccessDenied);
    fileErrorRetry(EG_CREATE, 2012, "__COPYFILE", to, kAccessDenied);
    return Value::logical(false);
  }
  int out;
  for (;;) {
    // The target is truncated only now, once the source is open and known to be another file.
    out = openNoWait(to, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out >= 0) break;
    setFErrorForPath(to);
    if (!fileErrorRetry(EG_CREATE, 2012, "__COPYFILE", to, fileState().nFError)) {
      ::close(in);
      return Value::logical(false);
    }
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      setFErrorFromErrno();
      // Once copying has begun the error block is told but its answer is not used: the loop ends,
      // and what was already written stays in the target.
      fileErrorRetry(EG_READ, 2016, "__COPYFILE", from, fileState().nFError);
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!writeAll(out, buf, static_cast<size_t>(n))) {
      setFErrorFromErrno();
      fileErrorRetry(EG_WRITE, 2016, "__COPYFILE", to, fileState().nFError);
      ok = false;
      break;
    }
  }
  ::close(in);
  // A failure here sets FERROR() and the result, but raises no error.
  if (::close(out) != 0 && ok) {
    setFErrorFromErrno();
    ok = false;
  }
  if (ok) setFError(kOk);
  return Value::logical(ok);
}

// __TYPEFILE(file, lPrinter): TYPE. Writes a line end and then the file's
// bytes to the console (and the printer when asked).
XRT_FUNC(__TYPEFILE) {
  if (!args[0].isString()) return argError(2009, "__TYPEFILE", args.toArray());
  const std::string& name = args[0].str();
  bool toPrinter = args[1].isLogical() && args[1].asLogical();
  std::optional<std::string> data;
  for (;;) {
    // The search runs again on each retry, so a file that has turned up meanwhile is found.
    auto path = findFile(name);
    data = path ? readWholeFile(*path) : std::nullopt;
    if (data) break;
    // When a path was found but could not be read, the code readWholeFile() set is kept.
    if (!path) setFError(kFileNotFound);
    if (!fileErrorRetry(EG_OPEN, 2011, "__TYPEFILE", name, fileState().nFError)) return Value();
  }
  Symbol* set = intern("SET");
  Value oldDevice, oldPrinter;
  if (toPrinter) {
    // SET returns the previous setting, which restore() puts back.
    oldDevice = call(set, {Value::integer(20), Value::string("PRINTER")});  // _SET_DEVICE
    oldPrinter = call(set, {Value::integer(23), Value::logical(true)});     // _SET_PRINTER
  }
  auto restore = [&] {
    if (!toPrinter) return;
    call(set, {Value::integer(20), oldDevice});
    call(set, {Value::integer(23), oldPrinter});
  };
  // Output may throw, and the device and printer settings must be put back before the error
  // travels on.
  try {
    qout({});
    qqout({Value::string(std::move(*data))});
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return Value();
}

namespace {

bool isDbfSignature(unsigned char b) {
  static const unsigned char known[] = {0x03, 0x06, 0x30, 0x31, 0x83, 0x86, 0xE5, 0xE6, 0xF5, 0xF6};
  return std::memchr(known, b, sizeof known) != nullptr;
}

// One line of the table listing: name, records, last update, size.
void listTable(const std::string& dir, const DirEntry& e) {
  // A file that cannot be opened, is shorter than 8 bytes or has an unknown first byte is still
  // listed, with these zeros.
  int64_t records = 0;
  int32_t updated = 0;
  int fd = openNoWait(dir + e.name, O_RDONLY);
  if (fd >= 0) {
    unsigned char head[8];
    if (::read(fd, head, sizeof head) == 8 && isDbfSignature(head[0])) {
      // The count is stored low byte first: 0x10 0x27 0x00 0x00 gives 10000. Widening before the
      // shift keeps a high top byte from turning the result negative.
      records = static_cast<int64_t>(head[4]) | (static_cast<int64_t>(head[5]) << 8) |
                (static_cast<int64_t>(head[6]) << 16) | (static_cast<int64_t>(head[7]) << 24);
      // The year byte counts from 1900: 124, 3, 15 is 15 March 2024.
      updated = fmt::dayFromYmd(head[1] + 1900, head[2], head[3]);
    }
    ::close(fd);
  }
  qout({Value::string(padRight(e.name, 15) + fmt::str(Value::integer(records), 12) + "    " +
                      fmt::dateToText(updated) + fmt::str(Value::integer(e.size), 12))});
}

// One line of a file listing in the old eight-plus-three layout.
void listFile(const DirEntry& e) {
  std::string base = e.name, ext;
  size_t dot = base.rfind('.');
  // Only the last dot splits, and a leading one does not: "a.tar.gz" gives "a.tar" and "gz", while
  // ".profile" stays whole.
  if (dot != std::string::npos && dot != 0) {
    ext = base.substr(dot + 1);
    base.resize(dot);
  }
  qout({Value::string(padRight(base, 8) + " " + padRight(ext, 3) + " " + fmt::str(Value::integer(e.size), 8) +
                      "  " + fmt::dateToText(e.day))});
}

}  // namespace

// __DIR(mask): DIR. Without a mask it lists the tables in SET DEFAULT.
XRT_FUNC(__DIR) {
  std::string mask = args[0].isString() ? args[0].str() : std::string();
  while (!mask.empty() && mask.front() == ' ') mask.erase(mask.begin());
  while (!mask.empty() && mask.back() == ' ') mask.pop_back();
  if (mask.empty()) {
    qout({Value::string("Database Files    # Records    Last Update     Size")});
    std::string dir = defaultDir();
    // The entries carry bare names, so listTable() needs dir to open them.
    for (const DirEntry& e : listDirectory(dir + "*.dbf", false, false, false, false)) listTable(dir, e);
  } else {
    if (mask.back() == '/') mask += '*';
    for (const DirEntry& e : listDirectory(withDefault(mask), false, false, false, false)) listFile(e);
  }
  qout({});
  return Value();
}

}  // namespace xrt
