// The directory-tree registry.
#include "com/registry.hpp"

#include <fstream>
#include <vector>

#include "component.hpp"

namespace comtest {
namespace {

namespace registry = tarrow::registry;
using registry::Status;

TEST(Registry, KeysValuesAndDeletion) {
  TempRegistry reg;
  const std::string key = "HKEY_CLASSES_ROOT\\A\\B";
  std::string value;
  EXPECT_EQ(registry::readDefaultValue(key, value), Status::NotFound);
  EXPECT_EQ(registry::setDefaultValue(key, "v"), Status::NotFound);
  ASSERT_EQ(registry::createKey(key), Status::Ok);
  // Creating an existing key is no error. The first call also made the missing parent A on its way
  // to B.
  EXPECT_EQ(registry::createKey(key), Status::Ok);
  EXPECT_TRUE(fs::is_directory(reg.classesRoot() / "A" / "B"));
  EXPECT_EQ(registry::readDefaultValue(key, value), Status::NotFound);
  ASSERT_EQ(registry::setDefaultValue(key, "first"), Status::Ok);
  // The explicit length of 7 keeps the NUL byte; built from the bare literal, the string would end
  // at "sec".
  ASSERT_EQ(registry::setDefaultValue(key, std::string("sec\0ond", 7)), Status::Ok);
  ASSERT_EQ(registry::readDefaultValue(key, value), Status::Ok);
  EXPECT_EQ(value, std::string("sec\0ond", 7));
  // The replaced value left no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(reg.classesRoot() / "A" / "B"), {}), 1);

  // Deletion is not recursive: A is refused while it holds B, so keys go from the leaf up. B's own
  // stored value does not block its deletion.
  EXPECT_EQ(registry::deleteKey("HKEY_CLASSES_ROOT\\A"), Status::HasSubkeys);
  EXPECT_EQ(registry::deleteKey(key), Status::Ok);
  EXPECT_EQ(registry::deleteKey(key), Status::NotFound);
  EXPECT_EQ(registry::deleteKey("HKEY_CLASSES_ROOT\\A"), Status::Ok);
  EXPECT_FALSE(fs::exists(reg.classesRoot() / "A"));
}

TEST(Registry, NamesThatAreNotKeysAreRefused) {
  TempRegistry reg;
  std::string value;
  // The last name needs its length spelled out to carry the NUL: 17 for the root name, 1 for the
  // backslash, 3 for a, NUL and b make 21.
  for (const std::string& bad : std::vector<std::string>{"", "HKEY_CLASSES_ROOT\\", "HKEY_CLASSES_ROOT\\\\x", "HKEY_CLASSES_ROOT\\..",
                          "HKEY_CLASSES_ROOT\\..\\..\\etc", "HKEY_CLASSES_ROOT\\.", "HKEY_CLASSES_ROOT\\a/b",
                          "HKEY_CLASSES_ROOT\\@", "/etc", "HKEY_CLASSES_ROOT\\" + std::string(256, 'k'),
                          std::string("HKEY_CLASSES_ROOT\\a\0b", 21)}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(registry::createKey(bad), Status::BadName);
    EXPECT_EQ(registry::setDefaultValue(bad, "x"), Status::BadName);
    EXPECT_EQ(registry::readDefaultValue(bad, value), Status::BadName);
    EXPECT_EQ(registry::deleteKey(bad), Status::BadName);
  }
  // Has to come before the createKey below, which succeeds with 255 characters where 256 were
  // refused, and so makes this directory.
  EXPECT_FALSE(fs::exists(reg.dir() / "HKEY_CLASSES_ROOT"));
  EXPECT_EQ(registry::createKey("HKEY_CLASSES_ROOT\\" + std::string(255, 'k')), Status::Ok);
}

TEST(Registry, RootFromTheEnvironmentElseHome) {
  TempRegistry reg;
  EXPECT_EQ(registry::rootDirectory(), reg.dir().string());
  ::unsetenv("TARROW_REGISTRY");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  std::string home = ::getenv("HOME") ? ::getenv("HOME") : "";
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(registry::rootDirectory(), "/home/someone/.local/share/tarrow/registry");
  if (home.empty()) ::unsetenv("HOME");
  else ::setenv("HOME", home.c_str(), 1);
}

TEST(Registry, AFileWhereAKeyShouldBeFails) {
  TempRegistry reg;
  fs::create_directories(reg.classesRoot());
  std::ofstream(reg.classesRoot() / "F") << "x";
  // The name is well formed, so the answer is Failed and not BadName: F is a plain file and cannot
  // hold G.
  EXPECT_EQ(registry::createKey("HKEY_CLASSES_ROOT\\F\\G"), Status::Failed);
  EXPECT_EQ(registry::deleteKey("HKEY_CLASSES_ROOT\\F"), Status::NotFound);
}

}  // namespace
}  // namespace comtest
