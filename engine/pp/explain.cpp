/*
 * Records what the preprocessor does to the requested lines by standing in as its observer.
 * lineBegin opens a record, the step callbacks append to it, and lineEnd closes it and adds the
 * why-not answer. Matcher callbacks arrive between these and leave their findings in members: the
 * candidate being tried, the values of the last match and the attempts for the asked word. Frames
 * follow nested lines, so each lineBegin needs its lineEnd, and matched must precede the rewrite
 * that takes its values.
 */
#include "pp/explain.hpp"

#include <utility>

#include "pp/chars.hpp"
#include "pp/ppstate.hpp"
#include "rules/rule_describe.hpp"
#include "rules/tables.hpp"

namespace vx {
namespace {

// Any code other than 'D' or 'T' selects the commands, 0 included.
const RuleTable& tableFor(char code) {
  auto& t = ruleTables();
  return code == 'D' ? t.defines : code == 'T' ? t.translates : t.commands;
}

}  // namespace

// The index is 1-based; 0 or one past the table's size gives an empty string.
std::string describeRule(char table, size_t index) {
  const RuleTable& t = tableFor(table);
  if (index < 1 || index > t.size()) return {};
  return patternText(t.at(index - 1));
}

// The initializers save both observers before the body replaces them. The match observer stays
// null until a requested line begins. Nested explainers must end in reverse order, since each
// destructor puts back what its constructor found.
Explainer::Explainer(ExplainRequest request)
    : request_(std::move(request)), savedExplain_(ppState().explain), savedMatchObserver_(ppState().matchObserver) {
  ppState().explain = this;
  ppState().matchObserver = nullptr;
}

Explainer::~Explainer() {
  ppState().explain = savedExplain_;
  ppState().matchObserver = savedMatchObserver_;
}

// Null inside an unexplained line, which is how the step callbacks ignore included files. The
// pointer lasts only until lineBegin adds another record.
ExplainLine* Explainer::current() {
  return !frames_.empty() && frames_.back().explained ? &lines_.back() : nullptr;
}

// Tables are recognised by address; one that is none of the three gives 0, which wordFits rejects.
char Explainer::tableCode(const RuleTable& table) const {
  auto& t = ruleTables();
  return &table == &t.defines ? 'D' : &table == &t.translates ? 'T' : &table == &t.commands ? 'C' : 0;
}

// For defines the asked word is compared as typed, for the other tables in capitals.
bool Explainer::wordFits(char table, const RuleEntry& rule) const {
  if (!request_.whyNot || table == 0) return false;
  if (table == 'D') return ruleKeyMatches(rule, *request_.whyNot);
  std::string key = *request_.whyNot;
  for (char& c : key) c = toUpperAscii(c);
  return ruleKeyMatches(rule, key);
}

bool Explainer::lineBegin(std::string_view line, long number, std::string_view source) {
  // Only lines of the outermost text or file: an included file's lines are
  // preprocessed inside the #include directive's line.
  const bool explained =
      frames_.empty() && number >= request_.from && (request_.to == 0 || number <= request_.to);
  // Must follow the test above, which needs the frame stack as it was before this line. A nested
  // line sets the match observer to null, and the saved one comes back in lineEnd.
  frames_.push_back({explained, ppState().matchObserver});
  ppState().matchObserver = explained ? this : nullptr;
  if (explained) {
    ExplainLine l;
    l.file = std::string(source);
    l.line = number;
    l.text = std::string(line);
    l.whyNotAsked = request_.whyNot.has_value();
    if (request_.whyNot) l.whyNotWord = *request_.whyNot;
    lines_.push_back(std::move(l));
    whyNotTried_.clear();
    applied_.clear();
    triedTable_ = nullptr;
  }
  return explained;
}

// The frame is popped and the observer restored even for unexplained lines; only then may the
// function return early. A null result marks the line as abandoned.
void Explainer::lineEnd(bool explained, const std::string* result) {
  if (frames_.empty()) return;
  const Frame frame = frames_.back();
  frames_.pop_back();
  ppState().matchObserver = frame.savedMatchObserver;
  if (!explained || !frame.explained) return;
  ExplainLine& line = lines_.back();
  if (result)
    line.output = *result;
  else
    line.abandoned = true;
  finishWhyNot(line);
}

void Explainer::rewrite(char table, size_t index, const RulePtr& rule, std::string_view after) {
  ExplainLine* line = current();
  if (!line) return;
  ExplainStep step;
  step.kind = ExplainStep::Kind::Rewrite;
  step.table = table;
  step.index = index;
  step.origin = ruleOrigin(rule);
  step.pattern = rule ? patternText(*rule) : std::string();
  // Takes the values matched() left behind; the clear gives the moved-from vector a known empty
  // state for the next rule.
  step.values = std::move(lastValues_);
  lastValues_.clear();
  step.text = std::string(after);
  line->steps.push_back(std::move(step));
  applied_.emplace_back(table, index);
}

void Explainer::directive(std::string_view text) {
  ExplainLine* line = current();
  if (!line) return;
  ExplainStep step;
  step.kind = ExplainStep::Kind::Directive;
  step.text = std::string(text);
  line->steps.push_back(std::move(step));
}

void Explainer::ruleAdded(char table, size_t index) {
  ExplainLine* line = current();
  // The added rule is attached to the directive step just before it, so any step recorded in
  // between makes this call do nothing.
  if (!line || line->steps.empty() || line->steps.back().kind != ExplainStep::Kind::Directive) return;
  ExplainStep& step = line->steps.back();
  const RuleTable& t = tableFor(table);
  if (index < 1 || index > t.size()) return;
  step.table = table;
  step.index = index;
  step.origin = ruleOrigin(t.ptr(index - 1));
  step.pattern = patternText(t.at(index - 1));
}

void Explainer::nextStatement(std::string_view text) {
  // The positional initializers here and in the next two methods depend on the field order of
  // ExplainStep.
  if (ExplainLine* line = current()) line->steps.push_back({ExplainStep::Kind::Next, 0, 0, {}, {}, {}, std::string(text)});
}

void Explainer::statementDone(std::string_view text) {
  if (ExplainLine* line = current()) line->steps.push_back({ExplainStep::Kind::Done, 0, 0, {}, {}, {}, std::string(text)});
}

void Explainer::skipped(std::string_view text) {
  if (ExplainLine* line = current())
    line->steps.push_back({ExplainStep::Kind::Skipped, 0, 0, {}, {}, {}, std::string(text)});
}

// The index is 0-based here, while recorded indexes are 1-based, hence the + 1. Clearing the
// values keeps those of an earlier candidate out of this one's rewrite.
void Explainer::tried(const RuleTable& table, size_t index, std::string_view, std::string_view text) {
  triedTable_ = &table;
  triedIndex_ = index;
  lastValues_.clear();
  const char code = tableCode(table);
  if (request_.whyNot && index < table.size() && wordFits(code, table.at(index).match)) {
    WhyNotAttempt a;
    a.text = std::string(text);
    whyNotTried_.push_back({code, index + 1, std::move(a)});
  }
}

// Counts only for the latest attempt, and only if it belongs to the candidate being tried. A later
// failure replaces an earlier one, but none is stored once the attempt has matched.
void Explainer::failed(const MatchFailure& failure) {
  if (!whyNotTried_.empty() && triedTable_ && whyNotTried_.back().table == tableCode(*triedTable_) &&
      whyNotTried_.back().index == triedIndex_ + 1 && !whyNotTried_.back().attempt.matched)
    whyNotTried_.back().attempt.failure = failure;
}

void Explainer::matched(const std::vector<MatchValue>& values) {
  lastValues_.clear();
  if (!triedTable_ || triedIndex_ >= triedTable_->size()) return;
  const Rule& rule = triedTable_->at(triedIndex_);
  // Marker numbers start at 1, so values[0] belongs to marker 1; markers without a value are left
  // out.
  for (size_t k = 0; k < values.size(); ++k)
    if (values[k].kind != MatchValue::Nil) lastValues_.push_back({markerName(rule, static_cast<int>(k) + 1), values[k]});
  if (!whyNotTried_.empty() && whyNotTried_.back().table == tableCode(*triedTable_) &&
      whyNotTried_.back().index == triedIndex_ + 1)
    whyNotTried_.back().attempt.matched = true;
}

void Explainer::finishWhyNot(ExplainLine& line) {
  if (!request_.whyNot) return;
  for (char code : {'D', 'T', 'C'}) {
    const RuleTable& t = tableFor(code);
    // Counts down from the highest index, so newer rules are listed first; i-- > 0 ends the
    // unsigned loop without wrapping.
    for (size_t i = t.size(); i-- > 0;) {
      if (!wordFits(code, t.at(i).match)) continue;
      WhyNotRule r;
      r.table = code;
      r.index = i + 1;
      r.rule = t.ptr(i);
      r.origin = ruleOrigin(r.rule);
      r.pattern = patternText(*r.rule);
      for (const Tried& tr : whyNotTried_)
        if (tr.table == code && tr.index == i + 1) r.attempts.push_back(tr.attempt);
      // With rules 3 and 7 both fitting the word, if 7 was applied and 3 never tried, rule 3 gets
      // takenBy 7. It stays 0 when no newer fitting rule was applied.
      if (r.attempts.empty())
        for (const auto& [table, index] : applied_)
          if (table == code && index > i + 1 && wordFits(code, t.at(index - 1).match)) {
            r.takenBy = index;
            break;
          }
      line.whyNot.push_back(std::move(r));
    }
  }
  whyNotTried_.clear();
}

}  // namespace vx
