// LABEL FORM: the records of the scope printed as labels laid out by a
// .lbl file, `across` labels side by side. Each line of a label is an
// expression list whose values, trimmed, are joined by one blank; lines that
// come out empty are dropped and the label's lines move up.
#include "db_support.hpp"
#include "form_support.hpp"
#include "xrt/console.hpp"
#include "xrt/macro.hpp"

namespace xrt::rdd {
namespace {

std::string allTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

class Labels {
 public:
  explicit Labels(LblLayout layout) : l_(std::move(layout)) {}

  bool compile() {
    for (const std::string& text : l_.contents) {
      std::vector<Value> parts;
      if (!allTrim(text).empty())
        for (const std::string& part : splitList(text)) {
          Value block = macro::compile(part);
          if (!block.isBlock()) return false;
          parts.push_back(block);
        }
      lines_.push_back(std::move(parts));
    }
    return true;
  }

  void record(FormOutput& out) {
    std::vector<std::string> label;
    for (const std::vector<Value>& parts : lines_) {
      std::string line;
      for (const Value& b : parts) {
        std::string v = allTrim(formText(evalBlock(b)));
        if (v.empty()) continue;
        if (!line.empty()) line += ' ';
        line += v;
      }
      if (!line.empty() || parts.empty()) label.push_back(line);
    }
    // Lines that came out empty go to the bottom.
    label.resize(static_cast<size_t>(l_.height));
    row_.push_back(std::move(label));
    if (row_.size() == static_cast<size_t>(l_.across)) flush(out);
  }

  void sample(FormOutput& out) {
    for (int i = 0; i < l_.across; ++i)
      row_.emplace_back(static_cast<size_t>(l_.height), std::string(static_cast<size_t>(l_.width), '*'));
    flush(out);
  }

  void flush(FormOutput& out) {
    if (row_.empty()) return;
    size_t width = static_cast<size_t>(l_.width);
    for (int i = 0; i < l_.height; ++i) {
      std::string line(static_cast<size_t>(l_.leftMargin), ' ');
      for (size_t k = 0; k < row_.size(); ++k) {
        if (k) line += std::string(static_cast<size_t>(l_.spaces), ' ');
        std::string cell = row_[k][static_cast<size_t>(i)];
        cell.resize(width, ' ');
        line += cell;
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out.line(line);
    }
    for (int i = 0; i < l_.lines; ++i) out.line("");
    row_.clear();
  }

 private:
  LblLayout l_;
  std::vector<std::vector<Value>> lines_;
  std::vector<std::vector<std::string>> row_;
};

// SAMPLE: rows of asterisks until the answer to the question is not Y.
void samples(Labels& labels, FormOutput& out) {
  for (;;) {
    labels.sample(out);
    console::outAlt("Do you want more samples? (Y/N)");
    Value key = call("INKEY", {Value::integer(0)});
    console::newLine();
    int k = static_cast<int>(key.toInt());
    if (k != 'Y' && k != 'y') return;
  }
}

}  // namespace

// __LABELFORM(cForm, lToPrinter, cToFile, lNoConsole, bFor, bWhile, nNext,
//             nRecord, lRest, lSample)
XRT_FUNC(__LABELFORM) {
  WorkArea* a = needArea("__LABELFORM");
  if (!a) return Value();
  std::optional<LblLayout> layout = loadLbl(textArg(args[0]));
  if (!layout) return Value();
  Labels labels(std::move(*layout));
  if (!labels.compile()) return Value();
  FormOutput out(isTrue(args[1]), textArg(args[2]), isTrue(args[3]));
  if (!out.ready()) return Value();
  if (isTrue(args[9])) samples(labels, out);
  Value forBlock = args[4];
  eachInScope(a, args[5], args[6], args[7], isTrue(args[8]), [&] {
    if (passes(forBlock)) labels.record(out);
    return true;
  });
  labels.flush(out);
  return Value();
}

}  // namespace xrt::rdd
