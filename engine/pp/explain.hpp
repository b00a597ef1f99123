// Explaining the preprocessor: for the lines asked for, the text as read,
// every rewrite (table, rule, provenance, marker values, text after), the
// directives and the final output; and, for one word, why each rule with
// that key did not match ("why not"). Built from the line preprocessor's
// and the matcher's own steps, observed while they work.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pp/prepro_observer.hpp"
#include "rules/match_observer.hpp"

namespace vx {

struct ExplainValue {
  std::string name;
  MatchValue value;
};

struct ExplainStep {
  enum class Kind { Rewrite, Directive, Next, Done, Skipped };
  Kind kind = Kind::Rewrite;
  // Rewrite: the rule applied; Directive: the entry it added, if any.
  char table = 0;
  size_t index = 0;
  std::string origin;
  std::string pattern;
  std::vector<ExplainValue> values;  // Rewrite: the markers that matched
  // Rewrite: the text after it; Directive: the directive; otherwise the statement.
  std::string text;
};

// One rule's attempt on the line, for the why-not answer.
struct WhyNotAttempt {
  std::string text;  // the text after the key
  bool matched = false;
  MatchFailure failure;
};

struct WhyNotRule {
  char table = 0;
  size_t index = 0;  // 1-based
  std::string origin;
  std::string pattern;
  RulePtr rule;
  std::vector<WhyNotAttempt> attempts;
  // Not tried: the newer rule of the same table that took the text first
  // (index), 0 when the line never offered the word to the table.
  size_t takenBy = 0;
};

struct ExplainLine {
  std::string file;  // empty for a script text
  long line = 0;
  std::string text;  // as read: after continuation and comments
  std::vector<ExplainStep> steps;
  std::string output;
  bool abandoned = false;  // a circularity or a message ended the line
  bool whyNotAsked = false;
  std::string whyNotWord;
  std::vector<WhyNotRule> whyNot;  // newest first, define, translate, command
};

struct ExplainRequest {
  long from = 1;
  long to = 0;  // 0: to the end
  std::optional<std::string> whyNot;
  bool json = false;
};

// Installs itself as the observer for its lifetime. Lines of the outermost
// text or file (not of included files) within the request's range are
// recorded.
class Explainer : public PreproObserver, public MatchObserver {
 public:
  explicit Explainer(ExplainRequest request);
  ~Explainer() override;
  Explainer(const Explainer&) = delete;
  Explainer& operator=(const Explainer&) = delete;

  const ExplainRequest& request() const { return request_; }
  const std::vector<ExplainLine>& lines() const { return lines_; }

  bool lineBegin(std::string_view line, long number, std::string_view source) override;
  void lineEnd(bool explained, const std::string* result) override;
  void rewrite(char table, size_t index, const RulePtr& rule, std::string_view after) override;
  void directive(std::string_view text) override;
  void ruleAdded(char table, size_t index) override;
  void nextStatement(std::string_view text) override;
  void statementDone(std::string_view text) override;
  void skipped(std::string_view text) override;

  void tried(const RuleTable& table, size_t index, std::string_view key, std::string_view text) override;
  void failed(const MatchFailure& failure) override;
  void matched(const std::vector<MatchValue>& values) override;

 private:
  struct Frame {
    bool explained;
    MatchObserver* savedMatchObserver;
  };
  ExplainRequest request_;
  std::vector<ExplainLine> lines_;
  std::vector<Frame> frames_;
  PreproObserver* savedExplain_;
  MatchObserver* savedMatchObserver_;
  // The candidate being tried and the values of the last match.
  const RuleTable* triedTable_ = nullptr;
  size_t triedIndex_ = 0;
  std::vector<ExplainValue> lastValues_;
  // Why-not: per rule with the word as key, its attempts (by table, index).
  struct Tried {
    char table;
    size_t index;
    WhyNotAttempt attempt;
  };
  std::vector<Tried> whyNotTried_;
  std::vector<std::pair<char, size_t>> applied_;  // rules applied on the line

  ExplainLine* current();
  char tableCode(const RuleTable& table) const;
  bool wordFits(char table, const RuleEntry& rule) const;
  void finishWhyNot(ExplainLine& line);
};

// The description of a rule's entry for the reports: origin and pattern.
std::string describeRule(char table, size_t index);

}  // namespace vx
