// Shared helpers of the rule-set tests: recorded messages and the compiled
// forms in array-literal notation.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry_arrays.hpp"
#include "pp/messages.hpp"
#include "rules/rule.hpp"
#include "rulesets/array_literal.hpp"

namespace vx::testing {

// Installs a message handler that records "title: text" for its lifetime.
class RecordedMessages {
 public:
  RecordedMessages() {
    previous_ = setMessageHandler([this](int, const std::string& text, const std::string& title, int) {
      messages.push_back(title + ": " + text);
      return 1;
    });
  }
  ~RecordedMessages() { setMessageHandler(previous_); }
  RecordedMessages(const RecordedMessages&) = delete;
  RecordedMessages& operator=(const RecordedMessages&) = delete;

  std::vector<std::string> messages;

 private:
  MessageHandler previous_;
};

// The literal as the formatter writes it, so that differences in spacing or
// quoting of the expectation do not matter.
inline std::string normalLiteral(const std::string& literal) {
  return rulesets::formatArrayLiteral(rulesets::parseArrayLiteral(literal));
}

inline void expectForm(const Rule& rule, const std::string& ruleLiteral, const std::string& resultLiteral) {
  EXPECT_EQ(ruleEntryText(rule.match), normalLiteral(ruleLiteral));
  EXPECT_EQ(resultEntryText(rule.result), normalLiteral(resultLiteral));
}

}  // namespace vx::testing
