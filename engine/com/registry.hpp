// The registry: a directory tree standing in for the system registry.
//
// One directory per key, rooted at $TARROW_REGISTRY (else
// ~/.local/share/tarrow/registry); a key path is written with backslashes,
// its first level the hive ("HKEY_CLASSES_ROOT\CLSID\{...}"). A key's default
// value is the file "@" of its directory, replaced atomically. A key that has
// subkeys cannot be deleted.
#pragma once

#include <string>
#include <string_view>

namespace tarrow::registry {

inline constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT";
// The file that holds a key's default value.
inline constexpr const char* kDefaultValueFile = "@";

enum class Status {
  Ok,
  NotFound,    // the key or its value does not exist
  HasSubkeys,  // deleteKey: the key has subkeys
  BadName,     // a key name that is empty, ".", "..", "@", too long or holds '/'
  Failed,      // the file system refused (errno tells why)
};

// The directory the tree is rooted at.
std::string rootDirectory();

// Creates the key and every missing parent.
Status createKey(std::string_view keyPath);
// Sets the key's default value; the key must exist.
Status setDefaultValue(std::string_view keyPath, std::string_view value);
Status readDefaultValue(std::string_view keyPath, std::string& value);
// Deletes the key and its values; fails while it has subkeys.
Status deleteKey(std::string_view keyPath);

}  // namespace tarrow::registry
