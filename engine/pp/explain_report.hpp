// The explain records as a user reads them (text), as tools read them (one
// JSON object per line) and as a host reads them (runtime arrays).
#pragma once

#include <string>

#include "pp/explain.hpp"
#include "xrt/value.hpp"

namespace vx {

std::string explainText(const ExplainLine& line);
std::string explainJson(const ExplainLine& line);  // one line, no line end

// { nLine, cText, aSteps, cOutput, aWhyNot }: each step
// { cKind, cTable, nRule, cOrigin, cRule, aValues, cText } with aValues
// { {cName, xValue}, ... }; each why-not entry { cTable, nRule, cOrigin,
// cRule, aAttempts } with attempts { cText, lMatched, cReason }.
xrt::Value explainArray(const ExplainLine& line);

// The reason of a why-not attempt in words.
std::string whyNotReason(const WhyNotRule& rule, const WhyNotAttempt& attempt);

// A JSON string literal: every control byte escaped; bytes that are not
// valid UTF-8 are taken as Latin-1 code points.
std::string jsonString(std::string_view s);

}  // namespace vx
