// REPORT FORM: the records of the scope laid out by a .frm file, in
// columns under a page header, with group and subgroup headers, their
// subtotals and the report's totals.
#include <algorithm>
#include <optional>

#include "db_support.hpp"
#include "form_support.hpp"
#include "xrt/format.hpp"
#include "xrt/macro.hpp"

namespace xrt::rdd {
namespace {

// Empty text gives no lines at all, but an empty piece between semicolons is kept: "A;;B" gives
// three lines.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t at = 0;
  for (;;) {
    size_t semi = text.find(';', at);
    out.push_back(text.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
    if (semi == std::string::npos) break;
    at = semi + 1;
  }
  return out;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Text that is too long loses its right end, even when it is to be aligned right.
std::string fit(std::string s, size_t width, bool right) {
  if (s.size() > width) s.resize(width);
  return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

std::string centred(const std::string& s, size_t width) {
  std::string t = s.size() > width ? s.substr(0, width) : s;
  // An odd spare blank goes to the right: "abc" in width 8 gets 2 blanks before and 3 after.
  size_t left = (width - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(width - t.size() - left, ' ');
}

// A column of the form with its compiled expression and running sums. The index into total is the
// level that subtotal and totalLine take.
struct Column {
  FrmColumn form;
  Value block;
  std::vector<std::string> header;
  std::string picture;  // for numbers
  double total[3] = {0, 0, 0};  // report, group, subgroup
  bool numeric = false;
};

// Lays out the report as records arrive. The calls must run compile, start, record for each
// record, then finish; start supplies the output the later ones write to. Body text goes through
// print, which makes page headers when they are due, and header lines go directly to emit.
class Report {
 public:
  Report(FrmLayout layout, std::string heading, bool summary) : f_(std::move(layout)), heading_(std::move(heading)) {
    // The argument can only switch summary on; a form that asks for it keeps it.
    if (summary) f_.summary = true;
  }

  // Returns false at the first expression that does not give a block. An empty group expression is
  // no failure: its block stays unset, which turns that level off.
  bool compile() {
    for (const FrmColumn& c : f_.columns) {
      Column col;
      col.form = c;
      col.block = macro::compile(c.contents);
      if (!col.block.isBlock()) return false;
      col.header = splitLines(c.header);
      // Width 8 with 2 decimals gives "99999.99". Decimals that leave no room for the point fall
      // back to nines across the whole width.
      col.picture = c.decimals > 0 && c.decimals < c.width
                        ? std::string(static_cast<size_t>(c.width - c.decimals - 1), '9') + "." +
                              std::string(static_cast<size_t>(c.decimals), '9')
                        : std::string(static_cast<size_t>(c.width), '9');
      cols_.push_back(std::move(col));
    }
    if (!f_.groupExpr.empty() && !(group_[0] = macro::compile(f_.groupExpr)).isBlock()) return false;
    if (!f_.subgroupExpr.empty() && !(group_[1] = macro::compile(f_.subgroupExpr)).isBlock()) return false;
    anyTotal_ = std::any_of(cols_.begin(), cols_.end(), [](const Column& c) { return c.form.total; });
    return true;
  }

  void start(FormOutput& out, bool noEject) {
    out_ = &out;
    if (f_.ejectBefore && !noEject) out_->eject();
  }

  void record() {
    std::string key[2];
    for (int g = 0; g < 2; ++g)
      if (group_[g].isBlock()) key[g] = formText(evalBlock(group_[g]));
    // Group changes: the subtotals of what ends, then the new headers.
    bool groupChange = group_[0].isBlock() && (first_ || key[0] != lastKey_[0]);
    // A new group also starts a new subgroup, even when the subgroup's key is the same as before.
    bool subChange = group_[1].isBlock() && (first_ || groupChange || key[1] != lastKey_[1]);
    if (!first_) {
      // The inner level is closed first, while its sums still belong to the group that is ending.
      if (subChange) subtotal(2, "* Subsubtotal *");
      if (groupChange) {
        subtotal(1, "** Subtotal **");
        if (f_.ejectAfterGroup) newPage();
      }
    }
    if (groupChange) headerLine("** " + f_.groupHeader + " " + key[0]);
    if (subChange) headerLine("* " + f_.subgroupHeader + " " + key[1]);
    first_ = false;
    lastKey_[0] = key[0];
    lastKey_[1] = key[1];
    std::vector<std::vector<std::string>> cells;
    size_t height = 1;
    // The cells are worked out before anything of the record is printed, because the tallest one
    // sets how many lines it needs. A summary report needs this loop too, for the totals.
    for (Column& c : cols_) {
      Value v = evalBlock(c.block);
      if (v.isNumber()) {
        c.numeric = true;
        // Each value is added to all three levels at once, so a subtotal can be cleared without
        // touching the levels above it.
        for (double& t : c.total) t += v.asDouble();
      }
      cells.push_back(cellLines(c, v));
      height = std::max(height, cells.back().size());
    }
    if (f_.summary) return;
    keepTogether(static_cast<int>(height));
    for (size_t l = 0; l < height; ++l) {
      std::string line;
      for (size_t i = 0; i < cols_.size(); ++i) {
        if (i) line += ' ';
        const std::vector<std::string>& cell = cells[i];
        // Shorter cells are filled with blanks to hold the columns in place. Numbers already have
        // the full width, so aligning left does not move them.
        line += fit(l < cell.size() ? cell[l] : std::string(), static_cast<size_t>(cols_[i].form.width), false);
      }
      print(line);
    }
    if (f_.doubleSpace) print("");
  }

  void finish() {
    // No page has been started when no record was printed, and the report still gets its header.
    if (page_ == 0) pageHeader();
    if (!first_) {
      // The last groups have no following record to close them, so their subtotals are printed
      // here, inner level first.
      if (group_[1].isBlock()) subtotal(2, "* Subsubtotal *");
      if (group_[0].isBlock()) subtotal(1, "** Subtotal **");
    }
    if (anyTotal_) {
      keepTogether(3);
      print("");
      print("*** Total ***");
      totalLine(0);
    }
    if (f_.ejectAfter) out_->eject();
  }

 private:
  std::vector<std::string> cellLines(const Column& c, const Value& v) {
    size_t width = static_cast<size_t>(c.form.width);
    if (v.isNumber()) {
      std::string s;
      // A value the picture cannot show falls back to its plain text, cut or padded to the column.
      if (!fmt::transform(v, c.picture, s)) s = fmt::str(v);
      return {fit(s, width, true)};
    }
    if (v.isString()) return wrapText(trimmed(v.str()) == "" ? std::string() : v.str(), width);
    return {formText(v)};
  }

  std::string totalText(const Column& c, int level) {
    // Blanks keep the totals to the right of this column in line.
    if (!c.form.total) return std::string(static_cast<size_t>(c.form.width), ' ');
    std::string s;
    Value v = Value::number(c.total[level], 20, c.form.decimals);
    if (!fmt::transform(v, c.picture, s)) s = fmt::str(v);
    return fit(s, static_cast<size_t>(c.form.width), true);
  }

  void totalLine(int level) {
    std::string line;
    for (size_t i = 0; i < cols_.size(); ++i) {
      if (i) line += ' ';
      line += totalText(cols_[i], level);
    }
    print(line);
  }

  void subtotal(int level, const char* title) {
    if (anyTotal_) {
      // Three lines: the blank, the title and the sums.
      keepTogether(3);
      print("");
      print(title);
      totalLine(level);
    }
    // The sums are cleared even when nothing is printed. Ending a group clears the subgroup level
    // as well.
    for (Column& c : cols_) c.total[level] = 0;
    if (level == 1)
      for (Column& c : cols_) c.total[2] = 0;
  }

  void headerLine(const std::string& text) {
    keepTogether(2);
    print("");
    print(text);
  }

  // Starts a new page unless n more body lines fit on this one.
  void keepTogether(int n) {
    // With 58 lines per page and 57 used, a block of 3 moves to a new page. Without the bodyLines_
    // test, a block taller than a page would eject a page holding only its header.
    if (!f_.plain && bodyLines_ > 0 && pageLine_ + n > f_.linesPerPage) newPage();
  }

  // Only ejects and resets the counters. The header waits for the next print, so a page that gets
  // no text gets no header either.
  void newPage() {
    if (f_.plain) return;
    out_->eject();
    pageLine_ = 0;
    bodyLines_ = 0;
  }

  void pageHeader() {
    std::vector<std::string> lines;
    ++page_;
    // Leaves 15 blanks on each side of the centred text: a page width of 80 with margins of 8 and
    // 0 gives 42.
    size_t width = static_cast<size_t>(std::max(1, f_.pageWidth - f_.leftMargin - f_.rightMargin - 30));
    std::string pageNo = "Page No." + fmt::str(Value::integer(page_), 6);
    if (!f_.plain) {
      if (heading_.empty()) {
        lines.push_back(pageNo);
      } else {
        for (const std::string& h : splitLines(heading_))
          for (const std::string& part : wrapText(trimmed(h), width)) lines.push_back(std::string(15, ' ') + centred(part, width));
        // "Page No." and the six-character number make 14 characters, which fit into the 15 blanks
        // before the heading.
        lines[0].replace(0, 14, pageNo);
      }
      lines.push_back(fmt::dateToText(call("DATE", {}).asDate()));
    } else if (page_ > 1) {
      return;
    }
    for (const std::string& h : splitLines(f_.pageHeader))
      for (const std::string& part : wrapText(trimmed(h), width)) lines.push_back(std::string(15, ' ') + centred(part, width));
    lines.emplace_back();
    size_t rows = 0;
    for (const Column& c : cols_) rows = std::max(rows, c.header.size());
    for (size_t r = 0; r < rows; ++r) {
      std::string line;
      for (size_t i = 0; i < cols_.size(); ++i) {
        if (i) line += ' ';
        const Column& c = cols_[i];
        std::string text = r < c.header.size() ? trimmed(c.header[r]) : std::string();
        line += fit(text, static_cast<size_t>(c.form.width), c.numeric || c.form.decimals > 0 || c.form.total);
      }
      lines.push_back(line);
    }
    if (rows) lines.emplace_back();
    // Uses emit because print would ask for a header again. These lines count towards the page
    // length but not as body lines.
    for (const std::string& l : lines) emit(l);
  }

  void print(const std::string& text) {
    // Zero means that no header is out yet. pageHeader always emits at least one line on a new
    // page, so this does not repeat for the next text.
    if (pageLine_ == 0 || (!f_.plain && pageLine_ >= f_.linesPerPage)) {
      if (pageLine_ != 0) newPage();
      pageHeader();
    }
    // No blank line at the top of a page's body.
    if (text.empty() && bodyLines_ == 0) return;
    ++bodyLines_;
    emit(text);
  }

  void emit(const std::string& text) {
    // The margin is added before trailing blanks are removed, so an empty line comes out empty.
    std::string line = std::string(static_cast<size_t>(f_.leftMargin), ' ') + text;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out_->line(line);
    ++pageLine_;
  }

  FrmLayout f_;
  FormOutput* out_ = nullptr;
  std::string heading_;
  std::vector<Column> cols_;
  Value group_[2];
  std::string lastKey_[2];
  bool first_ = true, anyTotal_ = false;
  int page_ = 0, pageLine_ = 0, bodyLines_ = 0;
};

}  // namespace

// __REPORTFORM(cForm, lToPrinter, cToFile, lNoConsole, bFor, bWhile, nNext,
//              nRecord, lRest, lPlain, cHeading, lNoEject, lSummary)
XRT_FUNC(__REPORTFORM) {
  WorkArea* a = needArea("__REPORTFORM");
  if (!a) return Value();
  std::optional<FrmLayout> layout = loadFrm(textArg(args[0]));
  if (!layout) return Value();
  if (isTrue(args[9])) layout->plain = true;
  Report report(std::move(*layout), textArg(args[10]), isTrue(args[12]));
  // Compiled before the output is opened, so a form with a bad expression does not touch the
  // target file.
  if (!report.compile()) return Value();
  FormOutput out(isTrue(args[1]), textArg(args[2]), isTrue(args[3]));
  if (!out.ready()) return Value();
  report.start(out, isTrue(args[11]));
  Value forBlock = args[4];
  eachInScope(a, args[5], args[6], args[7], isTrue(args[8]), [&] {
    if (passes(forBlock)) report.record();
    // Always goes on: a record that fails the FOR condition is skipped, and only the scope ends
    // the run.
    return true;
  });
  report.finish();
  return Value();
}

}  // namespace xrt::rdd
