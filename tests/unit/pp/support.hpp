// Shared fixtures of the preprocessor and rule-engine tests: a recorder for
// engine messages, a captured console, and rule tables built from directive
// text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pp/lineproc.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "rules/tables.hpp"

namespace vxtest {

// Gives each test a known preprocessor state and records engine messages and console output in its
// members. The callbacks capture this, so TearDown has to detach them before the fixture goes
// away.
class PpFixture : public ::testing::Test {
 protected:
  std::vector<std::string> messages;
  std::string console;

  void SetUp() override {
    // The handler that was in place is kept for TearDown. Each message is answered with 1 and must
    // carry the same title.
    previous_ = vx::setMessageHandler([this](int, const std::string& text, const std::string& title, int) {
      EXPECT_EQ(title, "VX for Windows");
      messages.push_back(text);
      return 1;
    });
    auto& s = vx::ppState();
    s.consoleWrite = [this](std::string_view t) { console.append(t); };
    // Does nothing, so a test that reaches a wait for a key goes on at once.
    s.waitKey = [] {};
    s.bArrayPrefix = false;
    s.nIfDefDepth = 0;
    s.aIfDefStates.clear();
    s.cLastInclude.reset();
    s.cCurrentFile.clear();
    s.bCompileMode = false;
    s.bDebugMatch = s.bDebugExp = s.bDebugOut = false;
    s.preprocessFile = nullptr;
    s.compileLine = nullptr;
    vx::VX_RESETRULES();
  }
  void TearDown() override {
    vx::setMessageHandler(previous_);
    auto& s = vx::ppState();
    s.consoleWrite = nullptr;
    s.waitKey = nullptr;
    s.preprocessFile = nullptr;
    vx::VX_RESETRULES();
  }

  // Adds #command / #translate / #define directives to the tables.
  void commands(std::initializer_list<const char*> texts) {
    // The second argument tells a command (true) from a translate (false). A failed ASSERT leaves
    // only this helper; the calling test runs on.
    for (const char* t : texts) ASSERT_TRUE(vx::COMPILERULE(t, true, false)) << t;
  }
  void translates(std::initializer_list<const char*> texts) {
    for (const char* t : texts) ASSERT_TRUE(vx::COMPILERULE(t, false, false)) << t;
  }
  void defines(std::initializer_list<const char*> texts) {
    for (const char* t : texts) vx::COMPILEDEFINE(t);
  }

 private:
  vx::MessageHandler previous_;
};

}  // namespace vxtest
