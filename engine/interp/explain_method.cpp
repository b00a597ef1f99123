#include "interp/explain_method.hpp"

#include <string>
#include <vector>

#include "pp/explain.hpp"
#include "pp/explain_report.hpp"
#include "pp/lineproc.hpp"
#include "pp/ppstate.hpp"
#include "rules/tables.hpp"
#include "xrt/object.hpp"

namespace vx {
namespace {

// The module state a preprocessing run changes, put back afterwards: Explain
// is a question, not a compile.
class PreprocessingStateGuard {
 public:
  PreprocessingStateGuard() : tables_(ruleTables()), depth_(ppState().nIfDefDepth), states_(ppState().aIfDefStates) {}
  ~PreprocessingStateGuard() {
    ruleTables() = std::move(tables_);
    ppState().nIfDefDepth = depth_;
    ppState().aIfDefStates = std::move(states_);
  }
  PreprocessingStateGuard(const PreprocessingStateGuard&) = delete;
  PreprocessingStateGuard& operator=(const PreprocessingStateGuard&) = delete;

 private:
  RuleTables tables_;
  int depth_;
  std::vector<bool> states_;
};

}  // namespace

xrt::Value TINTERPRETER_EXPLAIN(const xrt::Value& self, xrt::Args& args) {
  const xrt::Value& text = self.obj().slots[0];  // cText
  const bool one = args[0].isNumber();
  const long wanted = one ? static_cast<long>(args[0].toInt()) : 0;
  if (one && wanted < 1) return xrt::Value();
  ExplainRequest request;
  request.from = one ? wanted : 1;
  request.to = one ? wanted : 0;
  if (args[1].isString() && !args[1].str().empty()) request.whyNot = args[1].str();

  std::vector<std::string> results;
  std::vector<ExplainLine> lines;
  {
    PreprocessingStateGuard guard;
    // As Compile preprocesses: the standard and run-time rules, then the text.
    VX_INITSTD();
    VX_LOADRUN();
    Explainer explainer(request);
    VX_PREPROTEXT(text.isString() ? text.view() : std::string_view(), &results);
    lines = explainer.lines();
  }
  // A comment line reaches no line preprocessor: it explains as empty.
  auto record = [&](long n) {
    for (const ExplainLine& l : lines)
      if (l.line == n) return explainArray(l);
    ExplainLine empty;
    empty.line = n;
    empty.whyNotAsked = request.whyNot.has_value();
    return explainArray(empty);
  };
  const long count = static_cast<long>(results.size());
  if (one) return wanted <= count ? record(wanted) : xrt::Value();
  std::vector<xrt::Value> all;
  for (long n = 1; n <= count; ++n) all.push_back(record(n));
  return xrt::Value::array(std::move(all));
}

}  // namespace vx
