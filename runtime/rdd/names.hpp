// File names of tables and indexes: the default extensions, SET DEFAULT and
// SET PATH, and the base name an alias or a bag name is made from.
#pragma once

#include <optional>
#include <string>

namespace xrt::rdd {

// name with ext appended when it has no extension of its own.
std::string withExtension(const std::string& name, const char* ext);
// An existing file for name (ext added when missing; the extension also
// tried in upper case); nullopt when there is none.
std::optional<std::string> findData(const std::string& name, const char* ext);
// Where a new file of that name goes (SET DEFAULT honoured).
std::string newDataPath(const std::string& name, const char* ext);
// "dir/Cust.dbf" -> "CUST".
std::string baseName(const std::string& path);

}  // namespace xrt::rdd
