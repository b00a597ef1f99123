/*
 * Maps key paths to directories and keeps each default value in a file there. Every operation
 * first turns its path into a directory through keyDirectory, which rejects bad names before the
 * file system is touched. Results come back as a Status, with errno left to explain a refusal by
 * the system.
 */
#include "com/registry.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace tarrow::registry {
namespace {

// Longest key name the system registry allows.
constexpr size_t kMaxKeyName = 255;

// A name must stand for exactly one directory level. "." and ".." would lead elsewhere, "@" would
// collide with the value file, '/' would add a level, and a zero byte would cut the path short at
// c_str().
bool validName(std::string_view name) {
  if (name.empty() || name.size() > kMaxKeyName || name == "." || name == ".." || name == kDefaultValueFile)
    return false;
  for (char c : name)
    if (c == '/' || c == '\0') return false;
  return true;
}

// The key's names, hive first; false when one of them is not a valid name.
bool splitKey(std::string_view keyPath, std::vector<std::string_view>& names) {
  size_t start = 0;
  while (true) {
    size_t sep = keyPath.find('\\', start);
    // "A\B" yields "A", then "B" with sep at npos. A leading, trailing or doubled backslash yields
    // an empty name, which fails the check.
    std::string_view name = keyPath.substr(start, sep == std::string_view::npos ? sep : sep - start);
    if (!validName(name)) return false;
    names.push_back(name);
    if (sep == std::string_view::npos) return true;
    start = sep + 1;
  }
}

bool keyDirectory(std::string_view keyPath, std::string& dir) {
  std::vector<std::string_view> names;
  if (!splitKey(keyPath, names)) return false;
  dir = rootDirectory();
  for (auto name : names) (dir += '/') += name;
  return true;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; an existing directory is fine.
bool makeDirectories(const std::string& path) {
  if (isDirectory(path)) return true;
  size_t slash = path.rfind('/');
  // Parents are made first by recursion, which ends at the first directory that exists or when no
  // slash is left beyond position 0.
  if (slash != std::string::npos && slash > 0 && !makeDirectories(path.substr(0, slash))) return false;
  // EEXIST is accepted when a directory is there after all, as when another process made it since
  // the check above.
  return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && isDirectory(path));
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the data, so the loop continues with the rest.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string rootDirectory() {
  // An empty variable counts as unset, here and for HOME below.
  if (const char* dir = std::getenv("TARROW_REGISTRY"); dir && *dir) return dir;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : "";
  }
  return std::string(home) + "/.local/share/tarrow/registry";
}

Status createKey(std::string_view keyPath) {
  std::string dir;
  if (!keyDirectory(keyPath, dir)) return Status::BadName;
  return makeDirectories(dir) ? Status::Ok : Status::Failed;
}

Status setDefaultValue(std::string_view keyPath, std::string_view value) {
  std::string dir;
  if (!keyDirectory(keyPath, dir)) return Status::BadName;
  if (!isDirectory(dir)) return Status::NotFound;
  // Written beside the value and renamed over it: a reader sees the old
  // value or the new one, never a part.
  std::string temp = dir + "/.@XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Status::Failed;
  // mkstemp creates the file for its owner alone, so the mode is widened for other readers. fsync
  // precedes the rename so that the new name does not come to stand for data not yet written out.
  bool ok = writeAll(fd, value) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is closed even after an earlier step
  // failed.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), (dir + '/' + kDefaultValueFile).c_str()) == 0) return Status::Ok;
  // unlink may overwrite errno, which the caller needs to learn why the write failed.
  int saved = errno;
  ::unlink(temp.c_str());
  errno = saved;
  return Status::Failed;
}

Status readDefaultValue(std::string_view keyPath, std::string& value) {
  std::string dir;
  if (!keyDirectory(keyPath, dir)) return Status::BadName;
  int fd = ::open((dir + '/' + kDefaultValueFile).c_str(), O_RDONLY | O_CLOEXEC);
  // ENOTDIR means a parent in the path is a plain file, so the key cannot exist either.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Status::NotFound : Status::Failed;
  std::string data;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return Status::Failed;
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // Assigned only after a complete read, so on any failure the caller's string keeps its old
  // content.
  value = std::move(data);
  return Status::Ok;
}

Status deleteKey(std::string_view keyPath) {
  std::string dir;
  if (!keyDirectory(keyPath, dir)) return Status::BadName;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? Status::NotFound : Status::Failed;
  std::vector<std::string> files;
  bool subkeys = false;
  while (const dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (isDirectory(dir + '/' + name)) subkeys = true;
    else files.push_back(std::move(name));
  }
  ::closedir(d);
  // The whole directory is listed before anything is removed, so a key refused for its subkeys
  // keeps its value.
  if (subkeys) return Status::HasSubkeys;
  for (auto& f : files)
    if (::unlink((dir + '/' + f).c_str()) != 0 && errno != ENOENT) return Status::Failed;
  // rmdir takes only an empty directory, so it fails if an entry was added after the listing.
  return ::rmdir(dir.c_str()) == 0 ? Status::Ok : Status::Failed;
}

}  // namespace tarrow::registry
