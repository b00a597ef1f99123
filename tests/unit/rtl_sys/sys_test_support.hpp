// Helpers for the file, system and memory-file tests: a scratch directory
// that each test runs in, calls by name, and `?`-style output lines.
#pragma once

#include "test_files.hpp"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xrt/format.hpp"
#include "xrt/xrt.hpp"

namespace systest {

using xrt::Value;

inline Value fn(std::string_view name, std::initializer_list<Value> args = {}) { return xrt::call(name, args); }
inline Value S(std::string_view s) { return Value::string(s); }
inline Value N(int64_t n) { return Value::integer(n); }
inline Value L(bool b) { return Value::logical(b); }
inline Value byRef(Value v) { return Value::ref(xrt::makeCell(std::move(v))); }

// The text `?` prints for a list of values (without its leading line end).
inline std::string line(std::initializer_list<Value> values) {
  std::string out;
  bool first = true;
  for (const Value& v : values) {
    if (!first) out += ' ';
    first = false;
    out += xrt::fmt::display(v);
  }
  return out;
}

using vxtest::readFile;

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs each test in a fresh directory under the system's temporary
// directory and removes it afterwards.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "vx_rtl_sys_XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    ASSERT_NE(::mkdtemp(buf.data()), nullptr);
    dir_ = buf.data();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_, old_;
};

}  // namespace systest
