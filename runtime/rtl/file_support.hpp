// Shared pieces of the file functions: the FERROR() state, the open-handle
// table, operating-system error codes in the language's numbering, file-name
// wildcards, SET DEFAULT / SET PATH and directory listing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xrt/value.hpp"

namespace xrt::files {

// Error codes FERROR() reports (the language's DOS numbering).
enum FError : int {
  kOk = 0, kInvalidFunction = 1, kFileNotFound = 2, kPathNotFound = 3, kTooManyOpen = 4,
  kAccessDenied = 5, kInvalidHandle = 6, kNoMemory = 8, kInvalidAccess = 12, kInvalidData = 13,
  kNotSameDevice = 17, kWriteProtect = 19, kSeekError = 25, kWriteFault = 29,
  kReadFault = 30, kSharingViolation = 32, kLockViolation = 33, kFileExists = 80,
  kInvalidParameter = 87, kDiskFull = 112,
};

struct FileState {
  int nFError = 0;                 // FERROR()
  std::unordered_set<int> handles;  // handles the script opened
};
FileState& fileState();

// errno in the language's numbering.
int dosErrorFromErrno(int err);
inline void setFError(int code) { fileState().nFError = code; }
// Sets FERROR() from the current errno.
void setFErrorFromErrno();
// The same for a failure on path: a missing directory in it is "path not
// found" (3) rather than "file not found" (2).
void setFErrorForPath(const std::string& path);

// True for a handle the script may read, write or seek: one it opened, or
// the standard streams 0, 1 and 2.
bool usableHandle(const Value& h, int& fd);
// True for a handle the script opened (and may close).
bool ownedHandle(const Value& h, int& fd);

// DOS-style wildcard match: * any run, ? one byte; "name.*" also matches a
// name without an extension.
bool wildMatch(std::string_view pattern, std::string_view name, bool caseless = false);
bool hasWildcards(std::string_view s);

// A name with a Chr(0) in it cannot be handed to the system as it stands (it
// would name a shorter path): sets FERROR() to "path not found" and says so.
bool rejectedName(std::string_view name);

// Splits "dir/name" at the last '/': dir keeps its trailing separator.
void splitDir(std::string_view path, std::string& dir, std::string& name);
bool hasDir(std::string_view path);

// SET DEFAULT as a directory prefix ("" or ending in '/').
std::string defaultDir();
// The directories of SET PATH, each ending in '/'.
std::vector<std::string> pathDirs();
// The name with SET DEFAULT in front when it names no directory.
std::string withDefault(const std::string& name);
// The first existing file among: the name itself when it has a directory,
// else SET DEFAULT + name, the current directory, and the SET PATH entries.
std::optional<std::string> findFile(const std::string& name);

struct DirEntry {
  std::string name;
  int64_t size = 0;
  int32_t day = 0;       // Julian day of the modification time
  std::string time;      // "hh:mm:ss"
  std::string attr;      // "A", "D", "RA", "HD", ...
  bool isDir = false;
  bool hidden = false;
  bool system = false;
};
// Entry for one path (stat), or nullopt.
std::optional<DirEntry> statEntry(const std::string& path, std::string_view shownName);
// Entries matching a mask ("dir/pat*"), sorted by name. withDirs/withHidden/
// withSystem select the extra kinds the attribute string of DIRECTORY() asks
// for; "." and ".." are listed only with withDots.
std::vector<DirEntry> listDirectory(const std::string& mask, bool withDirs, bool withHidden,
                                    bool withSystem, bool withDots);

// open(2) that does not wait for the other end of a FIFO or device; the
// descriptor is blocking again afterwards and is not inherited by RUN.
int openNoWait(const std::string& path, int flags, unsigned perm = 0);

// Reads a whole file (as many bytes as its size says: devices and FIFOs
// give nothing); nullopt (FERROR set) when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace xrt::files
