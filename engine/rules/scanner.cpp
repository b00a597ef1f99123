#include "rules/scanner.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "pp/chars.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "pp/tokenizer.hpp"
#include "rules/diag.hpp"
#include "rules/text_hash.hpp"

namespace vx {

bool wordMatches(std::string_view token, std::string_view word, bool exact) {
  size_t n = exact ? 64 : (token.size() > 4 ? token.size() : 4);
  return word.substr(0, n) == token;
}

bool upperToken(std::string_view text, std::string& bare, size_t& used, bool keepFlag) {
  used = nextToken(text, bare, keepFlag);
  if (used == std::string_view::npos) return false;
  dropTrailingWs(bare);
  for (char& c : bare) c = toUpperAscii(c);
  return true;
}

int matchWords(std::string_view& rest, const std::vector<std::string>& words, bool exact) {
  std::string token;
  for (size_t w = 0; w < words.size(); ++w) {
    std::string_view phrase = words[w];
    std::string_view look = rest;
    bool ok = true;
    bool any = false;
    while (ok) {
      phrase = trimLeft(phrase);
      if (phrase.empty()) break;
      size_t sp = phrase.find(' ');
      std::string_view part = phrase.substr(0, sp);
      phrase = sp == std::string_view::npos ? std::string_view() : phrase.substr(sp);
      size_t used = 0;
      if (!upperToken(look, token, used) || !wordMatches(token, part, exact)) {
        ok = false;
        break;
      }
      look.remove_prefix(used);
      any = true;
    }
    if (ok && any) {
      rest = look;
      return static_cast<int>(w);
    }
  }
  return -1;
}

namespace {

constexpr int kMaxNesting = 256;

// The two-character operators that cannot start an operand ("??" included)
// and, without "??", those that continue an expression after an operand.
bool endsOperandStart(std::string_view t) { return t.size() == 2 && isTwoCharOperator(t[0], t[1]) && t != "++" && t != "--"; }
bool continuesAfterOperand(std::string_view t) { return endsOperandStart(t) && t != "??"; }

// text begins with a "[" that the tokenizer, not expecting an index, reads
// as a whole string.
bool readsAsString(std::string_view text) {
  const bool flag = arrayPrefix();
  setArrayPrefix(false);
  std::string token;
  const bool whole = nextToken(text, token, true) != std::string_view::npos && trimRight(token).size() > 1;
  setArrayPrefix(flag);
  return whole;
}

// Abandons a scan nested beyond kMaxNesting, after its one report.
struct NestingAbort {};

class ExpScanner {
 public:
  ExpScanner(std::string_view& line, char mode, const std::string* stop, int depth, int* quietFailures = nullptr,
             StopProbes* probes = nullptr)
      : line_(line), mode_(mode), stop_(stop), depth_(depth), quietFailures_(quietFailures), probes_(probes) {}

  ExpValue run() {
    scan();
    ExpValue v;
    if (mode_ == 'A') {
      if (!text_.empty()) list_.push_back(text_);
      if (!list_.empty()) {
        v.nil = false;
        v.isList = true;
        v.list = std::move(list_);
      }
    } else if (mode_ == ',') {
      if (!text_.empty() || !listText_.empty()) {
        v.nil = false;
        listText_ += text_;
        v.text = std::move(listText_);
      }
    } else if (!text_.empty()) {
      v.nil = false;
      v.text = std::move(text_);
    }
    if (ppState().bDebugExp && (depth_ == 0 || mode_ == ',')) traceResult(v);
    return v;
  }

 private:
  std::string_view& line_;
  const char mode_;
  const std::string* stop_;
  const int depth_;
  std::string text_, listText_, operandEnd_;
  std::vector<std::string> list_;
  // Tokens are read as views of the line, or of these buffers when the
  // tokenizer writes a token anew; a taken peek moves its buffer over.
  std::string takeBuf_, peekBuf_;
  std::string_view peek_;
  bool indexNext_ = false;  // the next "[" follows an operand: an index
  // Set while a form is tried that may turn out to be something else:
  // failures are counted here instead of being reported.
  int* quietFailures_;

  bool listMode() const { return mode_ == ',' || mode_ == 'A'; }
  StopProbes* const probes_;  // the top level's comparisons with stop_, when kept
  bool stopsAt(std::string_view bare) {
    const bool stops = stop_ && bare == *stop_ && !(*stop_ == "," && listMode());
    if (probes_) probes_->note(bare, stops);
    return stops;
  }
  // The last peek: where it was read, under which flag, what it used.
  const char* peekAt_ = nullptr;
  size_t peekLen_ = 0;
  bool peekFlag_ = false;
  size_t peekUsed_ = 0;
  bool peekClean_ = false;  // the peek reported nothing (a repeat would report again)

  bool peekValid() const {
    return peekAt_ == line_.data() && peekLen_ == line_.size() && peekFlag_ == arrayPrefix();
  }
  // Next token T, consumed (flag updated); valid until the next take. False
  // when none.
  bool take(std::string_view& t, size_t& used) {
    if (peekValid() && peekClean_ && peekUsed_ != std::string_view::npos) {
      // The tokenizer would read the peeked token again; only the flag moves.
      t = peek_;
      if (!peek_.empty() && peek_.data() == peekBuf_.data()) {
        takeBuf_.swap(peekBuf_);
        t = std::string_view(takeBuf_.data(), peek_.size());
      }
      peekAt_ = nullptr;
      used = peekUsed_;
      setArrayPrefix(flagAfterToken(t));
    } else {
      used = nextTokenView(line_, takeBuf_, t);
    }
    if (used == std::string_view::npos || t.empty()) return false;
    line_.remove_prefix(used);
    return true;
  }
  // Peeks the next token, the flag left alone.
  std::string_view peek() {
    if (!peekValid()) {
      peekAt_ = line_.data();
      peekLen_ = line_.size();
      peekFlag_ = arrayPrefix();
      const unsigned long reports = ppState().nDiagnostics;
      peekUsed_ = nextTokenView(line_, peekBuf_, peek_, true);
      peekClean_ = ppState().nDiagnostics == reports;
      if (peekUsed_ == std::string_view::npos) peek_ = {};
    }
    return peek_;
  }
  // Consumes the peeked token and sets the flag.
  void consumePeeked(bool flag) {
    peek();
    if (peekUsed_ != std::string_view::npos) line_.remove_prefix(peekUsed_);
    setArrayPrefix(flag);
  }
  void fail(const std::string& message, bool trace) {
    if (trace)
      report(message, {message});
    else
      report(message, std::initializer_list<std::string_view>{});
  }
  // A failure with its trace line (none when trace is empty); while a form
  // is tried quietly, only counted.
  void report(const std::string& message, std::initializer_list<std::string_view> trace) {
    if (quietFailures_) {
      ++*quietFailures_;
      return;
    }
    ++ppState().nDiagnostics;
    if (trace.size()) traceTexts(trace);
    showMessage(message);
  }
  ExpValue sub(char mode) { return ExpScanner(line_, mode, nullptr, depth_ + 1, quietFailures_).run(); }

  // The index bracket at the front of line_ (its "[" already taken):
  // contents and "]" appended to text_. False after a failure.
  bool indexBracket(std::string_view T) {
    text_ += T;
    ExpValue inner = sub(',');
    if (inner.nil) {
      fail("ERROR! Unbalanced '[' at: " + text_, false);
      return false;
    }
    text_ += inner.text;
    return closeWith(']', "ERROR! Unbalanced '[' at: " + text_, false);
  }

  // Closes a bracketed form with the token that must begin with close.
  bool closeWith(char close, const std::string& error, bool trace) {
    std::string_view t;
    size_t used = 0;
    std::string_view before = line_;
    if (!take(t, used)) {
      fail(error, trace);
      return false;
    }
    if (t[0] != close) {
      line_ = before;
      fail(error, trace);
      return false;
    }
    text_ += t;
    return true;
  }

  void debugLevel(const char* which, std::string_view t, std::string_view n) {
    if (ppState().bDebugExp) traceLevel(which, t, n);
  }
  [[gnu::noinline]] void traceLevel(const char* which, std::string_view t, std::string_view n) {
    consoleLine(std::string(which) + " Level - Token: '" + std::string(t) + "' Next: '" + std::string(n) + "'");
    waitKey();
  }
  void traceResult(const ExpValue& v) {
    std::string line;
    if (mode_ == 'A') {
      line = "List Exp: {";
      for (size_t i = 0; i < v.list.size(); ++i) line += (i ? "," : "") + v.list[i];
      line += "}";
    } else {
      line = std::string(mode_ == ',' ? "List = " : "Exp = ") + (v.nil ? "NIL" : v.text) + "  Next: " + std::string(line_);
    }
    consoleLine(line);
    waitKey();
  }

  void scan() {
    if (depth_ > kMaxNesting) {
      fail("ERROR! Expression nested too deeply at: " + std::string(line_), false);
      // One report for the whole runaway text, none from the levels above.
      if (!quietFailures_) throw NestingAbort{};
      return;
    }
    std::string_view T;
    size_t used = 0;
    for (;;) {
      // First level: an operand (or a prefix operator) must come.
      const bool index = indexNext_;
      indexNext_ = false;
      std::string_view before = line_;
      if (!take(T, used)) return;
      std::string_view t = trimRight(T);
      // After an operator an opening bracket begins the operand, even when it
      // is the stop word: "b := {" with the stop word "{" is not "b :=".
      if (stopsAt(t) && !(!text_.empty() && t.size() == 1 && oneOf(t[0], "{(["))) {
        line_ = before;
        return;
      }
      std::string_view N = peek();
      std::string_view n = trimRight(N);
      const char f = N.empty() ? '\0' : N[0];
      debugLevel("1st.", T, N);
      if (t.size() == 1) {
        const char c = t[0];
        if (oneOf(c, "-+!:@")) {
          text_ += T;
          continue;
        }
        if (c == '&') {
          text_ += T;
          if (f == '(') continue;
          if (isLetter(f) || f == '_') {
            text_ += N;
            operandEnd_ = n;
            consumePeeked(true);
            std::string_view P = peek();
            if (!P.empty() && P[0] == '.') {
              std::string dot(P);
              text_ += dot;
              operandEnd_.assign(trimRight(dot));
              consumePeeked(true);
              if (dot == ".") {
                std::string_view Q = peek();
                if (!Q.empty() && (isLetter(Q[0]) || isDigit(Q[0]) || Q[0] == '_')) {
                  text_ += Q;
                  operandEnd_.assign(trimRight(Q));
                  consumePeeked(true);
                }
              }
            }
            if (!second()) return;
            continue;
          }
          fail("ERROR! Invalid '&' at: " + text_ + std::string(N), false);
          return;
        }
        if (c == '(') {
          text_ += T;
          if (f == ')') {
            text_ += N;
            consumePeeked(true);
          } else {
            ExpValue inner = sub(',');
            if (inner.nil) {
              fail("ERROR!(1) No content at: '" + std::string(line_) + "' After: " + text_, true);
              return;
            }
            text_ += inner.text;
            std::string_view close;
            std::string_view at = line_;
            if (!take(close, used)) {
              fail("ERROR!(2) Unbalanced '(' at: " + text_, true);
              return;
            }
            if (close[0] != ')') {
              line_ = at;
              fail("ERROR!(3) Unbalanced '(' Found: '" + std::string(close) + "' at: " + text_, true);
              return;
            }
            text_ += close;
          }
          operandEnd_ = ")";
          if (!second()) return;
          continue;
        }
        if (c == '{') {
          text_ += T;
          if (f == '|') {
            text_ += N;
            consumePeeked(false);
            std::string_view P = peek();
            if (!P.empty() && P[0] == '|') {
              text_ += P;
              consumePeeked(false);
            } else {
              ExpValue params = sub(',');
              if (params.nil) {
                fail("ERROR! Unbalanced '{|...' at: " + text_, false);
                return;
              }
              text_ += params.text;
              std::string_view Q = peek();
              if (!Q.empty() && Q[0] == '|') {
                text_ += Q;
                consumePeeked(false);
              } else {
                fail("ERROR! Unbalanced '{|...|' at: " + text_, false);
                return;
              }
            }
            ExpValue body = sub(',');
            if (body.nil) {
              fail("ERROR! Empty '{||'", false);
              return;
            }
            text_ += body.text;
            if (!closeWith('}', "ERROR! Unbalanced '{' at: " + text_, false)) return;
          } else if (f == '}') {
            text_ += N;
            consumePeeked(true);
          } else {
            ExpValue inner = sub(',');
            if (inner.nil) {
              report("ERROR! Unbalanced '{...'", {"ERROR! Unbalanced '{...'", line_});
              return;
            }
            text_ += inner.text;
            if (!closeWith('}', "ERROR! Unbalanced '{' at: " + text_, false)) return;
          }
          operandEnd_ = "}";
          if (!second()) return;
          continue;
        }
        if (c == '[' && !index) {
          // A "[" that begins an operand opens a string (the previous token,
          // a keyword or ":=", may have left the tokenizer expecting an
          // index). Without a closing "]" it stays a bracket.
          line_ = before;
          setArrayPrefix(false);
          std::string_view S;
          if (take(S, used) && trimRight(S).size() > 1) {
            text_ += S;
            operandEnd_.assign(trimRight(S));
            if (!second()) return;
            continue;
          }
        }
        if (c == '[') {
          // After an operand whose "[...]" could also be a string (a
          // keyword followed by [Don't]): an index that does not scan ends
          // the expression before the "[", without a report.
          if (index && !quietFailures_ && readsAsString(before)) {
            const size_t mark = text_.size();
            int failures = 0;
            quietFailures_ = &failures;
            const bool ok = indexBracket(T);
            quietFailures_ = nullptr;
            if (!ok || failures > 0) {
              text_.resize(mark);
              line_ = before;
              setArrayPrefix(true);
              return;
            }
          } else if (!indexBracket(T)) {
            return;
          }
          operandEnd_ = "]";
          if (!second()) return;
          continue;
        }
        if (oneOf(c, ".*/=^><$%#)}]?")) {
          line_ = before;
          return;
        }
        if (c == ',') {
          if (mode_ == ',') {
            listText_ += text_;
            listText_ += T;
            text_.clear();
            continue;
          }
          if (mode_ == 'A') {
            list_.push_back(text_);
            text_.clear();
            continue;
          }
          line_ = before;
          return;
        }
      } else if (t.size() == 2) {
        if (t == "++" || t == "--") {
          text_ += T;
          continue;
        }
        if (endsOperandStart(t)) {
          line_ = before;
          return;
        }
      } else if ((t.size() == 4 && t == ".OR.") || (t.size() == 5 && t == ".AND.")) {
        line_ = before;
        return;
      }
      text_ += T;
      operandEnd_.assign(t);
      if (!second()) return;
    }
  }

  // Second level, after an operand: true when scanning goes on at the first
  // level, false when the expression ends.
  bool second() {
    if (operandEnd_.empty() || operandEnd_.back() == ' ') {
      report("??? " + text_, {text_, operandEnd_, std::string_view(&mode_, 1)});
      return false;
    }
    const char L = operandEnd_.back();
    if (isBlankText(line_)) return false;
    std::string_view N = peek();
    std::string_view n = trimRight(N);
    const char f = N.empty() ? '\0' : N[0];
    debugLevel("2nd.", operandEnd_, N);
    if (stopsAt(n)) return false;
    if (n.size() == 1) {
      const char c = n[0];
      if (c == '(' && (isLetter(L) || isDigit(L) || L == '_' || L == '.')) return true;
      // A macro glued to a name (n&cSuf, n&cSuf.): the first level reads it
      // as it reads a macro operand.
      if (c == '&' && (isLetter(L) || isDigit(L) || L == '_') && !text_.empty() && text_.back() != ' ') return true;
      if (c == '[') {
        indexNext_ = true;
        return true;
      }
      if (oneOf(c, "+-*/:=^!><$%#")) {
        text_ += N;
        consumePeeked(false);
        return true;
      }
    } else if (n.size() == 2) {
      if ((n == "--" || n == "++") && (isLetter(L) || isDigit(L) || L == '_' || L == '.' || L == ']')) {
        text_ += N;
        consumePeeked(false);
        // A postfix operator ends the operand as a closed group does: an
        // operator may follow (x++ < 3), or in a list a comma (? x++, y).
        operandEnd_ = ")";
        return second();
      }
      if (continuesAfterOperand(n)) {
        text_ += N;
        consumePeeked(true);
        return true;
      }
    } else if (n == ".OR." || n == ".AND.") {
      text_ += N;
      consumePeeked(false);
      return true;
    }
    if (f == ',') return listComma(N);
    return false;
  }

  // The comma test: in a list a peeked comma N ends the element and
  // scanning goes on; in other modes it ends the expression.
  bool listComma(std::string_view N) {
    if (mode_ == ',') {
      listText_ += text_ + std::string(N);
      consumePeeked(false);
      text_.clear();
      return true;
    }
    if (mode_ == 'A') {
      list_.push_back(text_);
      consumePeeked(false);
      text_.clear();
      return true;
    }
    return false;
  }
};

}  // namespace

namespace {

bool fileNameChar(char c) {
  return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '/' || c == '\\' || c == ':' || c == '-' ||
         c == '~' || c == '$';
}

// An extended marker also takes a file name written without quotes, as in
// USE customers.dbf or SET ALTERNATE TO logs/run.txt: a run of file-name
// characters up to a blank or a comma that holds a "." , "/" or "\\" (so it
// cannot be read as one expression). Returns the run with its trailing
// blanks and consumes it, or nothing.
std::optional<std::string> fileNameRun(std::string_view& line) {
  size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  if (start == line.size()) return std::nullopt;
  const char first = line[start];
  if (!(isLetter(first) || isDigit(first) || first == '_' || first == '.' || first == '/' || first == '\\' ||
        first == '~'))
    return std::nullopt;
  size_t end = start;
  bool pathLike = false, allNumeric = true;
  while (end < line.size() && line[end] != ' ' && line[end] != ',') {
    const char c = line[end];
    if (!fileNameChar(c)) return std::nullopt;
    if (c == '.' || c == '/' || c == '\\') pathLike = true;
    if (!isDigit(c) && c != '.') allNumeric = false;
    ++end;
  }
  if (!pathLike || allNumeric) return std::nullopt;
  // Logical operators and constants (".AND.", ".T.") belong to expressions.
  std::string_view run = line.substr(start, end - start);
  for (std::string_view op : {".AND.", ".OR.", ".NOT.", ".T.", ".F.", ".Y.", ".N.", "->", "::"})
    for (size_t i = 0; i + op.size() <= run.size(); ++i)
      if (equalsUpper(run.substr(i, op.size()), op)) return std::nullopt;
  while (end < line.size() && line[end] == ' ') ++end;
  std::string text(line.substr(start, end - start));
  line.remove_prefix(end);
  setArrayPrefix(true);
  return text;
}

// After the restricted word "&": the macro's name and its "." suffix, so
// that SET EXACT &cVar takes the whole macro. Returns what it consumed.
std::string macroName(std::string_view& rest) {
  std::string out, tok;
  size_t used = nextToken(rest, tok, true);
  if (used == std::string_view::npos || tok.empty() || !(isLetter(tok[0]) || tok[0] == '_')) return out;
  out += tok;
  rest.remove_prefix(used);
  if (tok.back() == ' ') return out;
  used = nextToken(rest, tok, true);
  if (used != std::string_view::npos && !tok.empty() && tok[0] == '.') {
    out += tok;
    rest.remove_prefix(used);
  }
  return out;
}

}  // namespace

ExpValue nextExp(std::string_view& line, char mode, const std::vector<std::string>* words, const std::string* stop,
                 bool exact, StopProbes* probes) {
  ExpValue v;
  if (mode == 0) {
    v.nil = false;
    v.text = "-";
    return v;
  }
  if (isBlankText(line)) return v;
  if (mode == '*') {
    v.nil = false;
    v.text = std::string(line);
    line = {};
    return v;
  }
  if (mode == ':') {
    std::string bare;
    size_t used = 0;
    if (!upperToken(line, bare, used)) return v;
    if (ppState().bDebugExp) consoleLine("Stopper?: '" + bare + "'");
    std::string_view rest = line;
    int w = words ? matchWords(rest, *words, exact) : -1;
    if (w < 0) {
      line.remove_prefix(used);
      return v;
    }
    v.nil = false;
    v.text = (*words)[static_cast<size_t>(w)];
    if (v.text == "&") v.text += macroName(rest);
    line = rest;
    return v;
  }
  if (mode == '(') {
    if (auto name = fileNameRun(line)) {
      v.nil = false;
      v.text = std::move(*name);
      return v;
    }
  }
  const std::string_view start = line;
  try {
    return ExpScanner(line, mode, stop, 0, nullptr, probes).run();
  } catch (const NestingAbort&) {
    line = start;
    v.aborted = true;
    return v;
  }
}

}  // namespace vx

namespace vx {

const QuietProbes::Result* QuietProbes::find(std::string_view rest, bool flagIn) const {
  auto [from, to] = entries_.equal_range(headTailHash(rest));
  for (auto it = from; it != to; ++it)
    if (it->second.flagIn == flagIn && it->second.rest == rest) return &it->second.result;
  return nullptr;
}

void QuietProbes::add(std::string_view rest, bool flagIn, const Result& r) {
  if (bytes_ + rest.size() > kMostBytes) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += rest.size() + sizeof(Entry);
  entries_.emplace(headTailHash(rest), Entry{std::string(rest), flagIn, r});
}

namespace {

// What each byte means to the quiet-line check: a character no scan stops
// at, a quote, an opening bracket a scan enters a group at, or a character
// a scan may report on (one the tokenizer stops at, "[" or "&"; bytes above
// 127 count as letters).
enum class QuietClass : uint8_t { Plain, Quote, Opener, Noisy };

constexpr std::array<QuietClass, 256> quietClasses() {
  constexpr CharSet kQuietChars("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ .\\+-*/:=^!()]{}@,|<>#%?$~");
  std::array<QuietClass, 256> classes{};
  for (size_t b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    classes[b] = c == '"' || c == '\'' ? QuietClass::Quote
                 : c == '(' || c == '{'  ? QuietClass::Opener
                 : !kQuietChars.has(c) && b < 128 ? QuietClass::Noisy
                                                   : QuietClass::Plain;
  }
  return classes;
}
constexpr std::array<QuietClass, 256> kQuietClass = quietClasses();

}  // namespace

size_t quietFrom(std::string_view text, std::vector<std::pair<size_t, size_t>>* strings, QuietProbes* probes) {
  if (strings) strings->clear();
  if (ppState().bDebugExp) return text.size() + 1;
  // One past the last place a scan may report at: a character the tokenizer
  // stops at, a quote that does not close, "[" or "&", a group that fails.
  size_t from = 0;
  std::vector<size_t> ownOpeners;
  std::vector<size_t>& openers = probes ? probes->openers() : ownOpeners;
  openers.clear();
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    // Most bytes are plain: passed over in a tight loop.
    while (kQuietClass[static_cast<unsigned char>(text[i])] == QuietClass::Plain)
      if (++i == n) break;
    if (i == n) break;
    const char c = text[i];
    switch (kQuietClass[static_cast<unsigned char>(c)]) {
      case QuietClass::Plain: break;
      case QuietClass::Quote: {
        const size_t close = text.find(c, i + 1);
        if (close == std::string_view::npos) {
          from = i + 1;
          break;
        }
        if (strings) strings->emplace_back(i, close);
        i = close;
        break;
      }
      case QuietClass::Opener: openers.push_back(i); break;
      case QuietClass::Noisy: from = i + 1; break;
    }
  }
  // Nesting stays far below the scanner's limit.
  constexpr size_t kMostOpeners = kMaxNesting / 2;
  if (openers.size() > kMostOpeners) from = std::max(from, openers[openers.size() - kMostOpeners - 1] + 1);
  const bool flag = arrayPrefix();
  // A scan that went on without a failure entered every group it read, so
  // the next probe starts at the first opening bracket after it.
  size_t scanned = 0;
  for (size_t at : openers) {
    if (at < from || at < scanned) continue;
    const std::string_view rest = text.substr(at);
    const bool flagIn = arrayPrefix();
    QuietProbes::Result r;
    if (const QuietProbes::Result* known = probes ? probes->find(rest, flagIn) : nullptr) {
      r = *known;
      setArrayPrefix(r.flagOut);
    } else {
      std::string_view left = rest;
      int failures = 0;
      ExpScanner(left, '<', nullptr, 0, &failures).run();
      r = {left.size(), arrayPrefix(), failures > 0};
      if (probes) probes->add(rest, flagIn, r);
    }
    if (r.failed)
      from = at + 1;
    else
      scanned = text.size() - r.endTail;
  }
  setArrayPrefix(flag);
  return from;
}

bool scansQuietly(std::string_view text) { return quietFrom(text, nullptr) == 0; }

}  // namespace vx
