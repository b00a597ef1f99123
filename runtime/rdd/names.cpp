/*
 * Resolves table and index names to paths: withExtension settles the extension, then findData
 * looks for an existing file and newDataPath places a new one, while baseName cuts a path down to
 * an upper-case name.
 */
#include "names.hpp"

#include "../rtl/file_support.hpp"
#include "xrt/symbol.hpp"

namespace xrt::rdd {

std::string withExtension(const std::string& name, const char* ext) {
  size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < name.size()) return name;
  return name + ext;
}

std::optional<std::string> findData(const std::string& name, const char* ext) {
  std::string n = withExtension(name, ext);
  if (auto f = files::findFile(n)) return f;
  // A longer n means ext was appended; an extension the caller gave is not retried in upper case.
  if (n.size() > name.size()) {
    std::string up = name + upper(ext);
    if (auto f = files::findFile(up)) return f;
  }
  return std::nullopt;
}

std::string newDataPath(const std::string& name, const char* ext) {
  return files::withDefault(withExtension(name, ext));
}

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string b = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = b.rfind('.');
  // Only the last dot cuts, and a leading one stays: "a.b.dbf" gives "A.B", ".dbf" gives ".DBF".
  if (dot != std::string::npos && dot > 0) b.resize(dot);
  return upper(b);
}

}  // namespace xrt::rdd
