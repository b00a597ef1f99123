// Files of the extension library: HB_MEMOREAD, HB_MEMOWRIT, HB_FILEEXISTS,
// HB_DIREXISTS, HB_PS, and HB_DBEXISTS / HB_DBDROP, which act on a table's
// files by name.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "file_support.hpp"
#include "str_util.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace files;

bool isKind(const std::string& path, mode_t kind) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// name with ext added when its last part has no extension.
std::string withExtension(const std::string& name, const char* ext) {
  size_t slash = name.find_last_of('/');
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name;
  return name + ext;
}

// name with its extension replaced.
std::string replaceExtension(const std::string& name, const char* ext) {
  size_t slash = name.find_last_of('/');
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  return name.substr(0, dot) + ext;
}

// The file a table or index name stands for: found as FILE() finds it (SET
// DEFAULT, the current directory, SET PATH).
std::optional<std::string> tableFile(const Value& name, const char* ext) {
  if (!name.isString() || name.str().empty() || rejectedName(name.str())) return std::nullopt;
  std::string wanted = withExtension(name.str(), ext);
  auto found = findFile(wanted);
  if (found && isKind(*found, S_IFREG)) return found;
  return std::nullopt;
}

bool removeFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  setFErrorForPath(path);
  return false;
}

}  // namespace

// HB_MEMOREAD(file): the whole file, an end-of-file byte included.
XRT_FUNC(HB_MEMOREAD) {
  if (!args[0].isString() || rejectedName(args[0].str())) return Value::string("");
  auto data = readWholeFile(args[0].str());
  return Value::string(data ? std::move(*data) : std::string());
}

// HB_MEMOWRIT(file, text): MEMOWRIT() without the end-of-file byte.
XRT_FUNC(HB_MEMOWRIT) { return call("MEMOWRIT", {args[0], args[1], Value::logical(false)}); }

// HB_FILEEXISTS(name [, @found]): a file (not a directory) of that name.
XRT_FUNC(HB_FILEEXISTS) {
  if (!args[0].isString() || args[0].str().empty() || rejectedName(args[0].str())) return Value::logical(false);
  const bool ok = isKind(args[0].str(), S_IFREG);
  args.assignRef(1, Value::string(ok ? args[0].str() : std::string()));
  return Value::logical(ok);
}

XRT_FUNC(HB_DIREXISTS) {
  if (!args[0].isString() || args[0].str().empty() || rejectedName(args[0].str())) return Value::logical(false);
  return Value::logical(isKind(args[0].str(), S_IFDIR));
}

XRT_FUNC(HB_PS) { return Value::string("/"); }

// HB_DBEXISTS(table [, index]): the table's file (".dbf" when the name has
// no extension) exists, or with an index name that index file (".ntx").
XRT_FUNC(HB_DBEXISTS) {
  if (args[1].isString() && !args[1].str().empty()) return Value::logical(tableFile(args[1], ".ntx").has_value());
  return Value::logical(tableFile(args[0], ".dbf").has_value());
}

// HB_DBDROP(table [, index]): deletes the table's file with its memo file
// (".dbt", ".fpt") and production index (".cdx") beside it; with an index
// name only that index file. True when the table (or index) file went.
XRT_FUNC(HB_DBDROP) {
  if (args[1].isString() && !args[1].str().empty()) {
    auto index = tableFile(args[1], ".ntx");
    return Value::logical(index && removeFile(*index));
  }
  auto table = tableFile(args[0], ".dbf");
  if (!table) {
    setFError(kFileNotFound);
    return Value::logical(false);
  }
  if (!removeFile(*table)) return Value::logical(false);
  for (const char* ext : {".dbt", ".fpt", ".cdx"}) {
    std::string companion = replaceExtension(*table, ext);
    if (isKind(companion, S_IFREG)) removeFile(companion);
  }
  setFError(kOk);
  return Value::logical(true);
}

}  // namespace xrt
