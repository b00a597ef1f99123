// The text preprocessor: a whole script text into one preprocessed line per
// source line, read as the file preprocessor reads a file.
#include <string>
#include <utility>
#include <vector>

#include "pp/lineproc.hpp"
#include "pp/ppstate.hpp"
#include "pp/source_lines.hpp"
#include "xrt/error.hpp"

namespace vx {
namespace {

// Each source line's result at its index; the output text joins them with
// ";", comment lines adding nothing, not even a separator.
struct TextLines final : SourceLineSink {
  std::vector<std::string> results;
  std::vector<bool> comments;

  void put(int lineNo, std::string text, bool comment) {
    size_t i = static_cast<size_t>(lineNo > 0 ? lineNo - 1 : 0);
    if (results.size() <= i) {
      results.resize(i + 1);
      comments.resize(i + 1, false);
    }
    results[i] = std::move(text);
    comments[i] = comment;
  }

  std::string logicalLine(const std::string& text, int lineNo, bool) override {
    // An abandoned line (its message already shown) yields nothing; the
    // text goes on with the next line.
    std::string r;
    // The line preprocessor is not told the line; its explaining observer is.
    const long savedLine = std::exchange(ppState().textLine, lineNo);
    if (!text.empty()) xrt::protect([&] { r = VX_PREPROLINE(text); });
    ppState().textLine = savedLine;
    put(lineNo, r, false);
    return r;
  }

  void emptyLine(int lineNo, bool comment) override { put(lineNo, std::string(), comment); }
};

}  // namespace

std::string VX_PREPROTEXT(std::string_view input, std::vector<std::string>* linesOut) {
  TextLines lines;
  SourceReader reader(input);
  readSourceLines(reader, lines);
  std::string out;
  for (size_t i = 0; i < lines.results.size(); ++i) {
    if (lines.comments[i]) continue;
    out += lines.results[i];
    if (i + 1 < lines.results.size()) out += ';';
  }
  if (linesOut) *linesOut = std::move(lines.results);
  return out;
}

}  // namespace vx
