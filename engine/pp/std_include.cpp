/*
 * Finds the standard header folders and keeps them in stdIncludeState(). The first
 * standardIncludeDirs() call anchors the list to the engine's own binary, unless
 * setStandardIncludeAnchor() ran before; a later anchor replaces the list.
 */
#include "pp/std_include.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#ifndef VX_INSTALL_DATADIR
#define VX_INSTALL_DATADIR "/usr/local/share/vx"
#endif

namespace vx {

StdIncludeState& stdIncludeState() {
  static StdIncludeState state;
  return state;
}

std::vector<std::string> standardIncludeDirsFor(const std::string& binaryPath) {
  namespace fs = std::filesystem;
  std::vector<std::string> dirs;
  auto add = [&dirs](const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    // For /usr/local/bin/vx, "bin/../share" collapses to /usr/local/share/vx/include/, which
    // equals the default installed folder and is listed once.
    fs::path canonical = fs::weakly_canonical(dir, ec);
    std::string text = (ec ? dir : canonical).string();
    if (text.empty() || text.back() != '/') text += '/';
    for (const std::string& d : dirs)
      if (d == text) return;
    dirs.push_back(std::move(text));
  };
  if (!binaryPath.empty()) add(fs::path(binaryPath).parent_path() / ".." / "share" / "vx" / "include");
  add(fs::path(VX_INSTALL_DATADIR) / "include");
  return dirs;
}

void setStandardIncludeAnchor(const std::string& binaryPath) {
  StdIncludeState& st = stdIncludeState();
  st.dirs = standardIncludeDirsFor(binaryPath);
  // Set even when no folder was found, so an empty list is not rebuilt on each call.
  st.resolved = true;
}

namespace {
// The file this code was loaded from: the component's library when a host
// loaded it, else the running program.
std::string engineBinary() {
  Dl_info info{};
  // A relative name would depend on the working directory, so only an absolute one is taken.
  if (::dladdr(reinterpret_cast<void*>(&engineBinary), &info) != 0 && info.dli_fname &&
      info.dli_fname[0] == '/')
    return info.dli_fname;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty path leaves just the installed folder to try.
  return ec ? std::string() : self.string();
}
}  // namespace

const std::vector<std::string>& standardIncludeDirs() {
  StdIncludeState& st = stdIncludeState();
  if (!st.resolved) setStandardIncludeAnchor(engineBinary());
  return st.dirs;
}

}  // namespace vx
