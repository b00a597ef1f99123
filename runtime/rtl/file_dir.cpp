// File names and directories: FILE, DIRECTORY, ADIR, CURDIR, CURDRIVE,
// DISKSPACE, HB_DISKSPACE, HB_FSIZE, HB_FNAMESPLIT, HB_FNAMEMERGE,
// HB_FTEMPNAME, HB_FTEMPCREATE.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "file_support.hpp"
#include "xrt/error.hpp"
#include "xrt/symbol.hpp"

namespace xrt {
namespace {

using namespace files;

bool hasLetter(const Value& attr, char letter) {
  if (!attr.isString()) return false;
  for (char c : attr.str())
    if (c == letter || c == letter + ('a' - 'A')) return true;
  return false;
}

std::string maskOf(const Value& v) {
  std::string mask = v.isString() ? v.str() : std::string();
  while (!mask.empty() && mask.back() == ' ') mask.pop_back();
  if (mask.empty() || mask.back() == '/') mask += '*';
  return mask;
}

Value entryArray(const DirEntry& e) {
  std::vector<Value> row;
  row.reserve(5);
  row.push_back(Value::string(e.name));
  row.push_back(Value::integer(e.size));
  row.push_back(Value::date(e.day));
  row.push_back(Value::string(e.time));
  row.push_back(Value::string(e.attr));
  return Value::array(std::move(row));
}

// The parts of a file name: directory (with its separator), base name,
// extension (with its dot). A leading dot belongs to the name.
struct NameParts {
  std::string path, name, ext;
};

NameParts splitName(std::string_view full) {
  NameParts p;
  std::string rest;
  splitDir(full, p.path, rest);
  size_t dot = rest.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    p.name = rest;
  } else {
    p.name = rest.substr(0, dot);
    p.ext = rest.substr(dot);
  }
  return p;
}

std::string tempDir(const Value& v) {
  if (v.isString() && !v.str().empty()) {
    std::string d = v.str();
    if (d.back() != '/') d += '/';
    return d;
  }
  const char* env = std::getenv("TMPDIR");
  std::string d = (env && *env) ? env : "/tmp";
  if (d.back() != '/') d += '/';
  return d;
}

// A new, unique file made from dir + prefix + six random characters + ".tmp".
int makeTemp(const Value& dirArg, const Value& prefixArg, std::string& name) {
  std::string prefix = prefixArg.isString() ? prefixArg.str() : std::string("hb");
  if (prefix.find('/') != std::string::npos) {
    errno = EINVAL;
    return -1;
  }
  std::string tmpl = tempDir(dirArg) + prefix + "XXXXXX.tmp";
  if (tmpl.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = ::mkostemps(buf.data(), 4, O_CLOEXEC);
  if (fd >= 0) name.assign(buf.data());
  return fd;
}

}  // namespace

XRT_FUNC(FILE) {
  if (!args[0].isString() || args[0].str().empty()) return Value::logical(false);
  const std::string& spec = args[0].str();
  if (!hasWildcards(spec)) return Value::logical(findFile(spec).has_value());
  std::vector<std::string> places{withDefault(spec)};
  if (!hasDir(spec)) {
    if (places[0] != spec) places.push_back(spec);
    for (const std::string& d : pathDirs()) places.push_back(d + spec);
  }
  for (const std::string& mask : places)
    if (!listDirectory(mask, true, true, true, false).empty()) return Value::logical(true);
  return Value::logical(false);
}

// DIRECTORY(mask, attributes): {name, size, date, time, attributes} rows.
// "D" adds directories, "H" hidden files, "S" system files.
XRT_FUNC(DIRECTORY) {
  const Value& attr = args[1];
  bool dirs = hasLetter(attr, 'D');
  auto found = listDirectory(maskOf(args[0]), dirs, hasLetter(attr, 'H'), hasLetter(attr, 'S'), dirs);
  std::vector<Value> rows;
  rows.reserve(found.size());
  for (const DirEntry& e : found) rows.push_back(entryArray(e));
  return Value::array(std::move(rows));
}

// ADIR(mask, aNames, aSizes, aDates, aTimes, aAttrs): fills the given arrays
// as far as they reach and returns the number of matching files. Passing
// aAttrs lists what DIRECTORY(mask, "DHS") lists.
XRT_FUNC(ADIR) {
  bool withAttrs = args[5].isArray();
  std::string mask = args[0].isString() ? maskOf(args[0]) : std::string("*.*");
  auto found = listDirectory(mask, withAttrs, withAttrs, withAttrs, withAttrs);
  for (int col = 0; col < 5; ++col) {
    const Value& target = args[col + 1];
    if (!target.isArray()) continue;
    auto& items = target.mutableItems();
    for (size_t i = 0; i < found.size() && i < items.size(); ++i) {
      const DirEntry& e = found[i];
      switch (col) {
        case 0: items[i] = Value::string(e.name); break;
        case 1: items[i] = Value::integer(e.size); break;
        case 2: items[i] = Value::date(e.day); break;
        case 3: items[i] = Value::string(e.time); break;
        default: items[i] = Value::string(e.attr); break;
      }
    }
  }
  return Value::integer(static_cast<int64_t>(found.size()));
}

// CURDIR(): the current directory without its leading separator.
XRT_FUNC(CURDIR) {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE || buf.size() > (1u << 20)) {
      setFErrorFromErrno();
      return Value::string("");
    }
    buf.resize(buf.size() * 2);
  }
  std::string dir = buf.data();
  size_t start = dir.find_first_not_of('/');
  return Value::string(start == std::string::npos ? std::string() : dir.substr(start));
}

// CURDRIVE(): file systems here have no drive letters.
XRT_FUNC(CURDRIVE) { return Value::string(""); }

namespace {

// HB_DISKSPACE() kinds.
enum DiskKind { kAvail = 0, kFree = 1, kUsed = 2, kTotal = 3 };

Value diskSpace(const std::string& path, int kind) {
  if (rejectedName(path)) return Value::integer(0);
  struct statvfs sv;
  if (::statvfs(path.c_str(), &sv) != 0) {
    setFErrorFromErrno();
    return Value::integer(0);
  }
  setFError(kOk);
  double unit = static_cast<double>(sv.f_frsize ? sv.f_frsize : sv.f_bsize);
  double blocks;
  switch (kind) {
    case kFree: blocks = static_cast<double>(sv.f_bfree); break;
    case kUsed: blocks = static_cast<double>(sv.f_blocks - sv.f_bfree); break;
    case kTotal: blocks = static_cast<double>(sv.f_blocks); break;
    default: blocks = static_cast<double>(sv.f_bavail); break;
  }
  return Value::integer(static_cast<int64_t>(blocks * unit));
}

}  // namespace

// DISKSPACE(drive): bytes free for the program in the current directory's
// file system (there are no drive numbers to choose from).
XRT_FUNC(DISKSPACE) { return diskSpace(".", kAvail); }

// HB_DISKSPACE(path, kind): kind 0 available, 1 free, 2 used, 3 total.
XRT_FUNC(HB_DISKSPACE) {
  std::string path = args[0].isString() && !args[0].str().empty() ? args[0].str() : std::string(".");
  int kind = args[1].isNumber() ? static_cast<int>(args[1].toInt()) : kAvail;
  return diskSpace(path, kind);
}

XRT_FUNC(HB_FSIZE) {
  if (!args[0].isString()) {
    setFError(kFileNotFound);
    return Value::integer(0);
  }
  if (rejectedName(args[0].str())) return Value::integer(0);
  bool useDirEntry = !args[1].isLogical() || args[1].asLogical();
  struct stat st;
  int rc = useDirEntry ? ::stat(args[0].str().c_str(), &st) : ::lstat(args[0].str().c_str(), &st);
  if (rc != 0) {
    setFErrorFromErrno();
    return Value::integer(0);
  }
  setFError(kOk);
  return Value::integer(S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size));
}

// HB_FNAMESPLIT(name, @path, @base, @ext, @drive).
XRT_FUNC(HB_FNAMESPLIT) {
  NameParts p = splitName(args[0].isString() ? args[0].view() : std::string_view());
  args.assignRef(1, Value::string(p.path));
  args.assignRef(2, Value::string(p.name));
  args.assignRef(3, Value::string(p.ext));
  args.assignRef(4, Value::string(""));
  return Value();
}

// HB_FNAMEMERGE(path, base, ext, drive).
XRT_FUNC(HB_FNAMEMERGE) {
  std::string path = args[0].isString() ? args[0].str() : std::string();
  std::string name = args[1].isString() ? args[1].str() : std::string();
  std::string ext = args[2].isString() ? args[2].str() : std::string();
  std::string out = path;
  if (!out.empty() && out.back() != '/' && !name.empty()) out += '/';
  out += name;
  if (!ext.empty()) {
    if (ext[0] != '.') out += '.';
    out += ext;
  }
  return Value::string(std::move(out));
}

// HB_FTEMPCREATE(dir, prefix, attr, @name): creates a new temporary file and
// returns its handle (-1 on failure).
XRT_FUNC(HB_FTEMPCREATE) {
  std::string name;
  int fd = makeTemp(args[0], args[1], name);
  if (fd < 0) {
    setFErrorFromErrno();
    args.assignRef(3, Value::string(""));
    return Value::integer(-1);
  }
  if (args[2].isNumber() && (args[2].toInt() & 1)) ::fchmod(fd, 0444);
  fileState().handles.insert(fd);
  setFError(kOk);
  args.assignRef(3, Value::string(name));
  return Value::integer(fd);
}

// HB_FTEMPNAME(dir, prefix): the name of a temporary file that did not
// exist when it was chosen.
XRT_FUNC(HB_FTEMPNAME) {
  std::string name;
  int fd = makeTemp(args[0], args[1], name);
  if (fd < 0) {
    setFErrorFromErrno();
    return Value::string("");
  }
  ::close(fd);
  ::unlink(name.c_str());
  setFError(kOk);
  return Value::string(name);
}

}  // namespace xrt
