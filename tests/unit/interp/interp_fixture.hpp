// Shared set-up of the interpreter tests: messages are recorded instead of
// shown, and texts written in the interpreter's marker statements run
// without the preprocessor.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/compiler.hpp"
#include "interp/driver.hpp"
#include "interp/state.hpp"
#include "pp/messages.hpp"
#include "xrt/xrt.hpp"

class InterpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = vx::setMessageHandler([this](int, const std::string& text, const std::string& title, int) {
      messages.push_back(text);
      titles.push_back(title);
      return 1;
    });
  }
  void TearDown() override {
    vx::setMessageHandler(previous_);
    vx::closeOpenStructures();
  }

  // Runs a text of marker statements (one statement line per text line).
  xrt::Value run(const std::string& text, xrt::Value args = xrt::Value()) {
    return vx::runText(xrt::Value::string(text), false, args);
  }

  // Compiles a text into a table; returns the table.
  xrt::Value compile(const std::string& text, int* count = nullptr) {
    xrt::Value table = xrt::Value::newArray();
    xrt::Value initExit = vx::newInitExit();
    int counter = 0;
    vx::compileLines(vx::splitLines(text), table, initExit, counter);
    if (count) *count = counter;
    lastInitExit = initExit;
    return table;
  }

  // The jumps of procedure p (1-based) of a table, and "B" or "-" per line
  // for a block or none.
  static std::vector<int> jumps(const xrt::Value& table, size_t p = 1) {
    std::vector<int> out;
    for (const auto& line : table.items()[p - 1].items()[1].items())
      out.push_back(static_cast<int>(line.items()[0].toInt()));
    return out;
  }
  static std::string codes(const xrt::Value& table, size_t p = 1) {
    std::string out;
    for (const auto& line : table.items()[p - 1].items()[1].items()) out += line.items()[1].isBlock() ? 'B' : '-';
    return out;
  }

  static xrt::Value var(const char* name) {
    xrt::Symbol* s = xrt::findSymbol(name);
    return s && s->memvar ? s->memvar->v : xrt::Value();
  }
  static double num(const xrt::Value& v) { return v.isNumber() ? v.asDouble() : -99999; }

  std::vector<std::string> messages;
  std::vector<std::string> titles;
  xrt::Value lastInitExit;

 private:
  vx::MessageHandler previous_;
};
