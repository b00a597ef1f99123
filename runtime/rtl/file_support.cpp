/*
 * Supplies the shared ground of the file functions: the error code and set of open handles, the
 * translation of errno into DOS-style codes, wildcard matching, the search for a file, directory
 * listings and whole-file reads. A bare name is looked up through the default directory and search
 * path, which are fetched from the SET function at each search. Listings split a mask into
 * directory and pattern, match the names, and build each entry from stat(). Many failures are
 * recorded in the shared error code, so errno must be translated before another system call can
 * overwrite it.
 */
#include "file_support.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "xrt/format.hpp"
#include "xrt/vm.hpp"

namespace xrt::files {

FileState& fileState() {
  static FileState s;
  return s;
}

int dosErrorFromErrno(int err) {
  switch (err) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kPathNotFound;
    case EMFILE: case ENFILE: return kTooManyOpen;
    case EACCES: case EPERM: case EISDIR: case ENOTEMPTY: case ENXIO: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kNoMemory;
    case EXDEV: return kNotSameDevice;
    case EROFS: return kWriteProtect;
    case ESPIPE: return kSeekError;
    case EIO: return kReadFault;
    case EBUSY: case ETXTBSY: return kSharingViolation;
    case EAGAIN: return kLockViolation;
    case EEXIST: return kFileExists;
    case EINVAL: return kInvalidData;
    case ENOSPC: case EFBIG: return kDiskFull;
    default: return kInvalidFunction;
  }
}

void setFErrorFromErrno() { setFError(dosErrorFromErrno(errno)); }

void setFErrorForPath(const std::string& path) {
  // errno is saved first because the stat() below can change it. For "/tmp/none/x" with no
  // directory "/tmp/none" the result is kPathNotFound; "x" and "/x" have no parent worth testing
  // and give kFileNotFound.
  int err = errno;
  if (err == ENOENT) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat st;
      std::string dir = path.substr(0, slash);
      if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        setFError(kPathNotFound);
        return;
      }
    }
  }
  setFError(dosErrorFromErrno(err));
}

static bool handleNumber(const Value& h, int& fd) {
  if (!h.isNumber()) return false;
  int64_t n = h.toInt();
  if (n < 0 || n > 0x7fffffff) return false;
  fd = static_cast<int>(n);
  return true;
}

// Handles 0 to 2 are accepted without being registered, so scripts can read and write the standard
// streams; a higher number must come from an open that is still in the set.
bool usableHandle(const Value& h, int& fd) {
  if (!handleNumber(h, fd)) return false;
  return fd <= 2 || fileState().handles.count(fd) != 0;
}

bool ownedHandle(const Value& h, int& fd) {
  return handleNumber(h, fd) && fileState().handles.count(fd) != 0;
}

static unsigned char fold(unsigned char c, bool caseless) {
  return (caseless && c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

static bool matchFrom(std::string_view p, std::string_view s, bool caseless) {
  // Iterative matcher with one backtrack point for the last '*'.
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  // On a mismatch the last '*' takes one more character and matching resumes after it. With "*ab"
  // and "aab", the 'b' fails against the second 'a', mark moves from 0 to 1, and "ab" then matches
  // the rest. Earlier stars need no retry, since the last one can absorb the same text.
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (pi < p.size() && (p[pi] == '?' ||
               fold(static_cast<unsigned char>(p[pi]), caseless) ==
                   fold(static_cast<unsigned char>(s[si]), caseless))) {
      ++pi;
      ++si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool wildMatch(std::string_view pattern, std::string_view name, bool caseless) {
  if (matchFrom(pattern, name, caseless)) return true;
  // DOS: "x.*" matches "x" as well.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return matchFrom(pattern.substr(0, pattern.size() - 2), name, caseless);
  return false;
}

bool hasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool rejectedName(std::string_view name) {
  // System calls stop at the first zero byte, so a name such as "a", Chr(0), "b" would reach the
  // file "a" instead. Callers can return at once, as the error code is already set.
  if (name.find('\0') == std::string_view::npos) return false;
  setFError(kPathNotFound);
  return true;
}

void splitDir(std::string_view path, std::string& dir, std::string& name) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    dir.clear();
    name = std::string(path);
  } else {
    dir = std::string(path.substr(0, slash + 1));
    name = std::string(path.substr(slash + 1));
  }
}

bool hasDir(std::string_view path) { return path.find('/') != std::string_view::npos; }

// SET(n) through the settings function when it is linked in.
static std::string setText(int which) {
  Symbol* set = findSymbol("SET");
  if (!set || !set->fn) return {};
  Value v = call(set, {Value::integer(which)});
  return v.isString() ? v.str() : std::string();
}

// Trims blanks and adds the separator, so the result can be put straight before a name: " data "
// becomes "data/". A blank text stays empty and leaves the name unchanged.
static std::string asDirPrefix(std::string d) {
  while (!d.empty() && d.back() == ' ') d.pop_back();
  while (!d.empty() && d.front() == ' ') d.erase(d.begin());
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

std::string defaultDir() { return asDirPrefix(setText(7)); }  // _SET_DEFAULT

std::vector<std::string> pathDirs() {
  std::string all = setText(6);  // _SET_PATH
  std::vector<std::string> out;
  size_t start = 0;
  // The bound includes all.size() so that the piece after the last separator is handled too. "/a;
  // b/," gives "/a/" and "b/", and the empty last piece is dropped.
  while (start <= all.size()) {
    size_t end = all.find_first_of(";,", start);
    if (end == std::string::npos) end = all.size();
    std::string d = asDirPrefix(all.substr(start, end - start));
    if (!d.empty()) out.push_back(std::move(d));
    start = end + 1;
  }
  return out;
}

std::string withDefault(const std::string& name) {
  if (hasDir(name)) return name;
  return defaultDir() + name;
}

static bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

std::optional<std::string> findFile(const std::string& name) {
  if (rejectedName(name)) return std::nullopt;
  if (hasDir(name)) {
    if (exists(name)) return name;
    return std::nullopt;
  }
  // The order decides which of several files with the same name wins: default directory, then the
  // name as given, then the search path from left to right.
  std::string first = withDefault(name);
  if (exists(first)) return first;
  if (first != name && exists(name)) return name;
  for (const std::string& d : pathDirs())
    if (exists(d + name)) return d + name;
  return std::nullopt;
}

static DirEntry entryFromStat(const struct stat& st, std::string_view shownName) {
  DirEntry e;
  e.name = std::string(shownName);
  e.isDir = S_ISDIR(st.st_mode);
  // Whatever is neither a directory nor a regular file, such as a device or a pipe, counts as a
  // system file and is listed only on request.
  e.system = !e.isDir && !S_ISREG(st.st_mode);
  e.hidden = !shownName.empty() && shownName[0] == '.' && shownName != "." && shownName != "..";
  e.size = e.isDir ? 0 : static_cast<int64_t>(st.st_size);
  struct tm tmv;
  time_t mt = st.st_mtime;
  localtime_r(&mt, &tmv);
  e.day = fmt::dayFromYmd(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
  e.time = buf;
  // Attribute letters in the language's order: R H S V D A.
  if (!(st.st_mode & S_IWUSR)) e.attr += 'R';
  if (e.hidden) e.attr += 'H';
  if (e.system) e.attr += 'S';
  if (e.isDir) e.attr += 'D';
  else e.attr += 'A';
  return e;
}

std::optional<DirEntry> statEntry(const std::string& path, std::string_view shownName) {
  if (rejectedName(path)) return std::nullopt;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return entryFromStat(st, shownName);
}

std::vector<DirEntry> listDirectory(const std::string& mask, bool withDirs, bool withHidden,
                                    bool withSystem, bool withDots) {
  std::vector<DirEntry> out;
  if (rejectedName(mask)) return out;
  std::string dir, pattern;
  splitDir(mask, dir, pattern);
  if (pattern.empty()) pattern = "*";
  auto wanted = [&](const DirEntry& e) {
    if (e.isDir && !withDirs) return false;
    if (e.hidden && !withHidden) return false;
    if (e.system && !withSystem) return false;
    return true;
  };
  // A plain name needs no directory scan, but the same filter applies, so a hidden file is still
  // left out unless asked for.
  if (!hasWildcards(pattern)) {
    if (auto e = statEntry(dir + pattern, pattern); e && wanted(*e)) out.push_back(std::move(*e));
    return out;
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return out;
  while (struct dirent* de = ::readdir(d)) {
    std::string_view name = de->d_name;
    bool dots = name == "." || name == "..";
    if (dots && !withDots) continue;
    if (!wildMatch(pattern, name)) continue;
    // statEntry() follows symbolic links, so a link shows its target's size and date, and one with
    // a missing target is skipped.
    if (auto e = statEntry(dir + std::string(name), name); e && wanted(*e)) out.push_back(std::move(*e));
  }
  ::closedir(d);
  // readdir() promises no order. Names are compared by byte value, which puts "B" before "a".
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

int openNoWait(const std::string& path, int flags, unsigned perm) {
  // O_NONBLOCK keeps the open of a named pipe from waiting for its other end. It is cleared
  // afterwards so that later reads and writes wait for data as usual.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(perm));
  if (fd >= 0) {
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  return fd;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  if (rejectedName(path)) return std::nullopt;
  int fd = openNoWait(path, O_RDONLY);
  if (fd < 0) {
    setFErrorForPath(path);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    setFErrorFromErrno();
    ::close(fd);
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    setFError(kAccessDenied);
    return std::nullopt;
  }
  std::string data;
  char buf[65536];
  // The size at this moment limits the read, so a file that keeps growing cannot prolong the loop,
  // and one that shrinks ends it through a zero read. Anything but a regular file yields an empty
  // string.
  off_t left = S_ISREG(st.st_mode) ? st.st_size : 0;
  while (left > 0) {
    ssize_t n = ::read(fd, buf, left < static_cast<off_t>(sizeof buf) ? static_cast<size_t>(left) : sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      setFErrorFromErrno();
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
    left -= n;
  }
  ::close(fd);
  setFError(kOk);
  return data;
}

}  // namespace xrt::files
