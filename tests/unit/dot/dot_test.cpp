// The dot prompt's line executor and flow control: which statements of
// typed lines run, the messages of a stray END, the declared targets and a
// failing statement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/dot_prompt.hpp"
#include "pp/messages.hpp"
#include "xrt/error.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/xrt.hpp"

namespace {

class Dot : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::dotState() = vx::DotState{};
    messages_.clear();
    previous_ = vx::setMessageHandler([this](int, const std::string& text, const std::string&, int) {
      messages_.push_back(text);
      return 1;
    });
    xrt::macro::evaluate("__MvPublic('cRan')");
    xrt::macro::evaluate("cRan := ''");
  }
  void TearDown() override { vx::setMessageHandler(previous_); }
  // Runs the lines one after the other, as typed; returns what ran.
  static std::string run(const std::vector<std::string>& lines) {
    xrt::macro::evaluate("cRan := ''");
    for (const std::string& l : lines) vx::executeLine(l);
    return xrt::macro::evaluate("cRan").str();
  }
  std::vector<std::string> messages_;
  vx::MessageHandler previous_;
};

struct FlowCase {
  std::vector<std::string> lines;
  const char* ran;
};

TEST_F(Dot, OnlyTheBranchThatHoldsRuns) {
  const std::vector<FlowCase> cases = {
      {{"__SetIf(.T.)", "cRan += 'a'", "__SetElse()", "cRan += 'b'", "__SetEnd()"}, "a"},
      {{"__SetIf(.F.)", "cRan += 'a'", "__SetElse()", "cRan += 'b'", "__SetEnd()"}, "b"},
      {{"__SetIf(.F.)", "cRan += 'a'", "__SetElseIf(.T.)", "cRan += 'b'", "__SetElse()", "cRan += 'c'", "__SetEnd()"}, "b"},
      // Once a branch has run, no later ELSEIF or ELSE does, however many follow.
      {{"__SetIf(.T.)", "cRan += 'a'", "__SetElseIf(.T.)", "cRan += 'b'", "__SetElseIf(.T.)", "cRan += 'c'",
        "__SetElse()", "cRan += 'd'", "__SetEnd()"},
       "a"},
      {{"__SetDoCase()", "cRan += 'x'", "__SetCase(.F.)", "cRan += 'a'", "__SetCase(.T.)", "cRan += 'b'",
        "__SetCase(.T.)", "cRan += 'c'", "__SetCase(.F.)", "cRan += 'd'", "__SetOtherwise()", "cRan += 'e'",
        "__SetEndCase()"},
       "b"},
      {{"__SetDoCase()", "__SetCase(.F.)", "cRan += 'a'", "__SetOtherwise()", "cRan += 'e'", "__SetEndCase()"}, "e"},
      // A level inside a skipped branch stays skipped, all its branches.
      {{"__SetIf(.F.)", "__SetIf(.T.)", "cRan += 'a'", "__SetElse()", "cRan += 'b'", "__SetEnd()", "__SetDoCase()",
        "__SetCase(.T.)", "cRan += 'c'", "__SetOtherwise()", "cRan += 'd'", "__SetEndCase()", "__SetEnd()", "cRan += 'z'"},
       "z"},
      // IF, a statement and ENDIF on one line.
      {{"__SetIf(.T.); cRan += 'a'; __SetEnd()", "__SetIf(.F.); cRan += 'b'; __SetEnd(); cRan += 'c'"}, "ac"},
  };
  for (const FlowCase& c : cases) {
    EXPECT_EQ(run(c.lines), c.ran) << c.lines.front() << " ... (" << c.lines.size() << " lines)";
    EXPECT_EQ(vx::dotState().nDotDepth, 0);
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Dot, StrayEndsAndFailingLines) {
  run({"__SetEnd()", "__SetEndCase()", "__SetElse()", "cRan += 'a'"});
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], "END with no IF in sight!");
  EXPECT_EQ(messages_[1], "ENDCASE with no DO CASE in sight!");
  EXPECT_EQ(vx::dotState().nDotDepth, 0);
  // A new name assigned becomes a public variable.
  run({"nFresh := 42"});
  EXPECT_EQ(xrt::macro::evaluate("nFresh").toInt(), 42);
  // A failing statement is reported and the rest of its line abandoned;
  // the next line runs.
  xrt::setErrorBlock(xrt::macro::evaluate("{|e| ZT_Dot_Err(e)}"));
  EXPECT_EQ(run({"cRan += 'a'; NoSuchFunction(1); cRan += 'b'", "cRan += 'c'"}), "ac");
  ASSERT_EQ(messages_.size(), 3u);
  EXPECT_EQ(messages_[2].rfind("Sorry, could not execute: Undefined function - Arguments: ", 0), 0u) << messages_[2];
  xrt::setErrorBlock(xrt::Value());
}

}  // namespace
