/*
 * Formats numbers for messages, passes texts to the trace log and throws the break that abandons a
 * line.
 */
#include "rules/diag.hpp"

#include <vector>

#include "pp/messages.hpp"
#include "xrt/error.hpp"

namespace vx {

std::string padNum(long n, int width) {
  std::string s = std::to_string(n);
  // A number too wide becomes stars, so columns stay aligned: 1234 in width 3 gives "***".
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

void traceTexts(std::initializer_list<std::string_view> texts) {
  std::vector<xrt::Value> args;
  args.reserve(texts.size());
  for (auto t : texts) args.push_back(xrt::Value::string(t));
  traceLog(args.data(), static_cast<int>(args.size()));
}

void breakLine() { throw xrt::Break{xrt::Value()}; }

}  // namespace vx
