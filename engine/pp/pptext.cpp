// The text preprocessor: a whole script text into one preprocessed line per
// source line.
#include <string>
#include <utility>
#include <vector>

#include "pp/lineproc.hpp"
#include "pp/ppstate.hpp"
#include "pp/tokenizer.hpp"
#include "xrt/error.hpp"

namespace vx {

std::string VX_PREPROTEXT(std::string_view input, std::vector<std::string>* linesOut) {
  std::string text;
  text.reserve(input.size());
  for (char c : input) {
    if (c == '\r') continue;
    if (c == '\t')
      text += "   ";
    else
      text += c;
  }
  // Block comments: keep one line feed for each inside the comment.
  {
    std::string kept;
    std::string_view rest = text;
    size_t open;
    while ((open = natSkipStr("/*", rest)) > 0) {
      kept.append(rest.substr(0, open - 1));
      size_t close = natSkipStr("*/", rest, open + 2);
      std::string_view inside = close > 0 ? rest.substr(open + 1, close - open - 2) : rest.substr(open + 1);
      size_t lf = 1;
      while ((lf = natSkipStr("\n", inside, lf)) > 0) {
        kept += '\n';
        ++lf;
      }
      if (close == 0) {
        // An unclosed comment hides the rest of the text.
        rest = {};
        break;
      }
      rest = rest.substr(close + 1);
    }
    kept.append(rest);
    text = std::move(kept);
  }
  std::vector<std::string> lines;
  {
    std::string_view rest = text;
    size_t lf;
    while ((lf = natSkipStr("\n", rest)) > 0) {
      lines.emplace_back(rest.substr(0, lf - 1));
      rest = rest.substr(lf);
    }
    if (!rest.empty()) lines.emplace_back(rest);
  }
  std::string out;
  std::vector<std::string> results(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view ln = lines[i];
    if (!ln.empty() && ln[0] == '*') continue;
    if (size_t p = natSkipStr("&&", ln); p > 0) ln = ln.substr(0, p - 1);
    if (size_t p = natSkipStr("//", ln); p > 0) ln = ln.substr(0, p - 1);
    // An abandoned line (its message already shown) yields nothing; the
    // text goes on with the next line.
    std::string r;
    const long savedLine = std::exchange(ppState().textLine, static_cast<long>(i) + 1);
    xrt::protect([&] { r = VX_PREPROLINE(ln); });
    ppState().textLine = savedLine;
    out += r;
    if (i + 1 < lines.size()) out += ';';
    results[i] = std::move(r);
  }
  if (linesOut) *linesOut = std::move(results);
  return out;
}

}  // namespace vx
