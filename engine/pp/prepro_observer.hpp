// An observer of the line preprocessor's steps (vx --explain and
// TInterpreter's Explain), installed in ppState().explain. The line
// preprocessor reports to it only while one is installed.
#pragma once

#include <string>
#include <string_view>

#include "rules/rule.hpp"

namespace vx {

class PreproObserver {
 public:
  virtual ~PreproObserver() = default;
  // A logical line begins (number: its line, 0 when unknown; source: its
  // file, empty for a script text). True when its steps are wanted: they
  // are then reported until the matching lineEnd.
  virtual bool lineBegin(std::string_view line, long number, std::string_view source) = 0;
  // The line ends with result, or was abandoned (result null).
  virtual void lineEnd(bool explained, const std::string* result) = 0;
  // A rule of table 'D', 'T' or 'C' (1-based index) rewrote the statement
  // into after (its output not yet split at semicolons).
  virtual void rewrite(char table, size_t index, const RulePtr& rule, std::string_view after) = 0;
  virtual void directive(std::string_view text) = 0;
  // A directive added (or replaced) the entry at index of table.
  virtual void ruleAdded(char table, size_t index) = 0;
  // The next statement of the line is taken up.
  virtual void nextStatement(std::string_view text) = 0;
  // No rule applies to the statement: it is final.
  virtual void statementDone(std::string_view text) = 0;
  // The statement lies in a region an #ifdef skips.
  virtual void skipped(std::string_view text) = 0;
};

}  // namespace vx
