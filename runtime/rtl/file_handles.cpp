// Low-level file functions: FOPEN, FCREATE, FREAD, FREADSTR, FWRITE, FSEEK,
// FCLOSE, FERROR, FERASE, FRENAME. Handles are operating-system descriptors;
// file names are paths used as given.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "file_support.hpp"
#include "xrt/error.hpp"
#include "xrt/symbol.hpp"

namespace xrt {
namespace {

using namespace files;

// FOPEN() mode bits.
constexpr int kAccessMask = 0x03;   // FO_READ 0, FO_WRITE 1, FO_READWRITE 2
constexpr int kShareMask = 0x70;
constexpr int kShareExclusive = 0x10;
constexpr int kShareDenyWrite = 0x20;
constexpr int kShareDenyRead = 0x30;

// Sharing modes are kept with advisory whole-file locks among the programs
// that ask for them.
bool applySharing(int fd, int mode) {
  int share = mode & kShareMask;
  // An op of 0 means no lock, so a mode without sharing bits is accepted as it is. Deny-write with
  // read access (0x20) takes a shared lock, which several readers can hold together, while 0x21 or
  // 0x22 needs an exclusive one.
  int op = 0;
  if (share == kShareExclusive || share == kShareDenyRead) op = LOCK_EX;
  else if (share == kShareDenyWrite) op = (mode & kAccessMask) == 0 ? LOCK_SH : LOCK_EX;
  if (op == 0) return true;
  // LOCK_NB makes a conflicting lock fail at once instead of waiting for its holder.
  return ::flock(fd, op | LOCK_NB) == 0;
}

// Opens for both FOPEN and FCREATE. The handle enters the set only after the checks have passed,
// and a failure after the open closes the descriptor first, so a result of -1 leaves nothing open;
// the cause is kept for FERROR.
int openFile(const std::string& path, int flags, mode_t perm, int mode) {
  if (rejectedName(path)) return -1;
  int fd = openNoWait(path, flags, perm);
  if (fd < 0) {
    setFErrorForPath(path);
    return -1;
  }
  struct stat st;
  // open() accepts a directory for reading, so the type has to be checked on the descriptor
  // itself.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    setFError(kAccessDenied);
    return -1;
  }
  if (!applySharing(fd, mode)) {
    ::close(fd);
    setFError(kSharingViolation);
    return -1;
  }
  fileState().handles.insert(fd);
  setFError(kOk);
  return fd;
}

// Reads up to n bytes, retrying short reads until end of file.
ssize_t readFully(int fd, char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, buf + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      // An error after some bytes have arrived returns those bytes; -1 means that nothing was
      // read.
      return got ? static_cast<ssize_t>(got) : -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

// A count that is not a number gives the default and a negative one gives 0. The writing and
// buffer-reading callers then cap it: FWRITE of "abc" with 10 writes 3 bytes, with -1 none.
int64_t countArg(const Value& v, int64_t dflt) {
  if (!v.isNumber()) return dflt;
  int64_t n = v.toInt();
  return n < 0 ? 0 : n;
}

}  // namespace

XRT_FUNC(FERROR) { return Value::integer(fileState().nFError); }

XRT_FUNC(FOPEN) {
  const Value& name = args[0];
  if (!name.isString()) return argError(2021, "FOPEN", args.toArray());
  int mode = args[1].isNumber() ? static_cast<int>(args[1].toInt()) : 0;
  int flags;
  switch (mode & kAccessMask) {
    case 0: flags = O_RDONLY; break;
    case 1: flags = O_WRONLY; break;
    case 2: flags = O_RDWR; break;
    default:
      setFError(kInvalidAccess);
      return Value::integer(-1);
  }
  return Value::integer(openFile(name.str(), flags, 0, mode));
}

XRT_FUNC(FCREATE) {
  const Value& name = args[0];
  if (!name.isString()) return argError(2022, "FCREATE", args.toArray());
  int attr = args[1].isNumber() ? static_cast<int>(args[1].toInt()) : 0;
  // The permissions matter only when the file is new, and the umask reduces them. Even with 0444
  // this descriptor can write, because they are checked on later opens.
  mode_t perm = (attr & 1) ? 0444 : 0666;  // FC_READONLY
  return Value::integer(openFile(name.str(), O_RDWR | O_CREAT | O_TRUNC, perm, 0));
}

XRT_FUNC(FCLOSE) {
  int fd;
  // ownedHandle() refuses 0 to 2 unless an open registered them, so a script cannot close the
  // inherited standard streams by number.
  if (!ownedHandle(args[0], fd)) {
    setFError(kInvalidHandle);
    return Value::logical(false);
  }
  fileState().handles.erase(fd);
  if (::close(fd) != 0) {
    setFErrorFromErrno();
    return Value::logical(false);
  }
  setFError(kOk);
  return Value::logical(true);
}

// FREAD(handle, @buffer, count): reads into the buffer passed by reference,
// never more than it holds; returns the bytes read.
XRT_FUNC(FREAD) {
  int fd;
  if (!usableHandle(args[0], fd)) {
    setFError(kInvalidHandle);
    return Value::integer(0);
  }
  if (!args.isRef(1) || !args[1].isString()) return Value::integer(0);
  const std::string& cur = args[1].str();
  size_t n = static_cast<size_t>(countArg(args[2], static_cast<int64_t>(cur.size())));
  if (n > cur.size()) n = cur.size();
  // Reading into a copy of the whole buffer keeps its length: with 10 bytes held and 4 read, the
  // last 6 stay as they were.
  std::string buf = cur;
  ssize_t got = readFully(fd, buf.data(), n);
  if (got < 0) {
    setFErrorFromErrno();
    return Value::integer(0);
  }
  setFError(kOk);
  if (got > 0) args.assignRef(1, Value::string(std::move(buf)));
  return Value::integer(got);
}

// FREADSTR(handle, count): reads count bytes and returns them up to the
// first Chr(0).
XRT_FUNC(FREADSTR) {
  int fd;
  if (!usableHandle(args[0], fd)) {
    setFError(kInvalidHandle);
    return Value::string("");
  }
  int64_t want = countArg(args[1], 0);
  std::string out;
  bool cut = false;
  char chunk[65536];
  while (want > 0) {
    size_t n = want > static_cast<int64_t>(sizeof chunk) ? sizeof chunk : static_cast<size_t>(want);
    ssize_t got = readFully(fd, chunk, n);
    if (got < 0) {
      setFErrorFromErrno();
      return Value::string(std::move(out));
    }
    if (got == 0) break;
    want -= got;
    // Reading goes on after a zero byte so that the file position still moves by the full count:
    // "AB", Chr(0), "CD" read with count 5 returns "AB" and advances 5 bytes.
    if (!cut) {
      std::string_view part(chunk, static_cast<size_t>(got));
      size_t nul = part.find('\0');
      out.append(part.substr(0, nul));
      cut = nul != std::string_view::npos;
    }
    if (static_cast<size_t>(got) < n) break;
  }
  setFError(kOk);
  return Value::string(std::move(out));
}

XRT_FUNC(FWRITE) {
  int fd;
  if (!usableHandle(args[0], fd)) {
    setFError(kInvalidHandle);
    return Value::integer(0);
  }
  if (!args[1].isString()) return Value::integer(0);
  const std::string& data = args[1].str();
  size_t n = static_cast<size_t>(countArg(args[2], static_cast<int64_t>(data.size())));
  if (n > data.size()) n = data.size();
  size_t done = 0;
  // write() may take fewer bytes than asked, so the rest is sent from where it stopped. On failure
  // the result is the count already written, with the cause in FERROR.
  while (done < n) {
    ssize_t w = ::write(fd, data.data() + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      setFErrorFromErrno();
      return Value::integer(static_cast<int64_t>(done));
    }
    done += static_cast<size_t>(w);
  }
  setFError(kOk);
  return Value::integer(static_cast<int64_t>(done));
}

// FSEEK(handle, offset, origin): origin 0 start, 1 current, 2 end. A target
// before the start leaves the position where it was.
XRT_FUNC(FSEEK) {
  int fd;
  if (!usableHandle(args[0], fd)) {
    setFError(kInvalidHandle);
    return Value::integer(0);
  }
  int64_t offset = args[1].isNumber() ? args[1].toInt() : 0;
  int origin = args[2].isNumber() ? static_cast<int>(args[2].toInt()) : 0;
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  off_t pos = ::lseek(fd, static_cast<off_t>(offset), whence);
  if (pos < 0) {
    // EINVAL here means an impossible target, which the general table would turn into
    // kInvalidData. errno has to be read before the next lseek() can change it.
    setFError(errno == EINVAL ? kSeekError : dosErrorFromErrno(errno));
    // From position 5, an offset of -10 with origin 1 aims at -5 and fails, so 5 is returned. On a
    // pipe this call fails as well and the result is 0.
    pos = ::lseek(fd, 0, SEEK_CUR);
    return Value::integer(pos < 0 ? 0 : static_cast<int64_t>(pos));
  }
  setFError(kOk);
  return Value::integer(static_cast<int64_t>(pos));
}

XRT_FUNC(FERASE) {
  if (!args[0].isString()) {
    setFError(kFileNotFound);
    return Value::integer(-1);
  }
  if (rejectedName(args[0].str())) return Value::integer(-1);
  if (::unlink(args[0].str().c_str()) != 0) {
    setFErrorForPath(args[0].str());
    return Value::integer(-1);
  }
  setFError(kOk);
  return Value::integer(0);
}

// FRENAME(old, new): fails, as in the language, when new already exists.
XRT_FUNC(FRENAME) {
  if (!args[0].isString() || !args[1].isString()) {
    setFError(kFileNotFound);
    return Value::integer(-1);
  }
  const std::string& from = args[0].str();
  const std::string& to = args[1].str();
  if (rejectedName(from) || rejectedName(to)) return Value::integer(-1);
  // RENAME_NOREPLACE makes the existence test and the rename one step, so another program cannot
  // create the target in between.
  int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && errno == EINVAL) {
    // File systems without the no-replace flag: check, then rename.
    struct stat st;
    // lstat() also finds a symbolic link whose target is missing. rc is still -1 here, so setting
    // errno is enough to reach the error branch below.
    if (::lstat(to.c_str(), &st) == 0) errno = EEXIST;
    else rc = ::rename(from.c_str(), to.c_str());
  }
  if (rc != 0) {
    if (errno == EEXIST) setFError(kAccessDenied);
    else setFErrorForPath(::access(from.c_str(), F_OK) == 0 ? to : from);
    return Value::integer(-1);
  }
  setFError(kOk);
  return Value::integer(0);
}

}  // namespace xrt
