// The rule compiler: the text of one #command / #translate directive into a
// rule entry and its result entry.
#include <optional>
#include <string>
#include <vector>

#include "pp/chars.hpp"
#include "pp/messages.hpp"
#include "pp/tokenizer.hpp"
#include "rules/diag.hpp"
#include "rules/ruleset.hpp"

namespace vx {
namespace {

std::string upperCopy(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = toUpperAscii(c);
  return u;
}

void upperInPlace(std::string& s) {
  for (char& c : s) c = toUpperAscii(c);
}

// Takes out every backslash, a doubled one included, so it must run after the scanners have used
// the escapes to tell "\[" from "[".
void dropBackslashes(std::string& s) {
  if (s.find('\\') != std::string::npos) std::erase(s, '\\');
}

void skipBlanks(std::string_view& s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
}

// Phase 2: the match pattern.
class PatternScanner {
 public:
  // In pattern order. Plain literals are filed here too, with id 0, so an index into this list is
  // not a marker number.
  std::vector<MatchMarker> markers;
  // names[i] is the name of marker i + 1. ResultScanner turns a name back into its marker number
  // by this position.
  std::vector<std::string> names;

  PatternScanner() {
    markers.reserve(8);
    names.reserve(4);
  }

  // False after a reported pattern error; throws Break for an open clause.
  bool scan(std::string_view p) {
    skipBlanks(p);
    while (!p.empty()) {
      std::string literal;
      size_t used = 0;
      // A literal stays pending until the next element settles its role: a marker takes it as its
      // anchor, anything else makes it an entry of its own. In "A B <x>", A is filed alone and B
      // becomes the anchor of x.
      if (literalAt(p, literal, used)) {
        if (pending_) emitLiteral();
        pending_ = std::move(literal);
        p.remove_prefix(used);
        skipBlanks(p);
        continue;
      }
      const char c = p.front();
      if (c == '<') {
        if (!scanMarker(p)) return false;
        continue;
      }
      if (c == '[') {
        // Filed before the level changes: the literal belongs outside the clause, and if left
        // pending it would become the anchor of the first marker inside.
        if (pending_) emitLiteral();
        level_ = (level_ < 0 ? -level_ : level_) + 1;
        p.remove_prefix(1);
        skipBlanks(p);
        continue;
      }
      if (c == ']' && level_ != 0) {
        // Filed while the level is still that of the closing clause, which the literal belongs to.
        if (pending_) emitLiteral();
        // Both branches leave a level of zero or below: 2 and -2 become -1, 1 and -1 become 0.
        // What follows an inner clause therefore does not count as the first element of the outer
        // one.
        level_ = level_ > 0 ? -(level_ - 1) : level_ + 1;
        p.remove_prefix(1);
        skipBlanks(p);
        continue;
      }
      std::string text = "UnExpected Case: " + std::string(p) + "[" + "1" + "]";
      traceTexts({text});
      showMessage(text);
      if (pending_) emitLiteral();
      std::string token;
      size_t n = nextToken(p, token);
      // At least one character has to go, or the loop would meet the same text again and not end.
      if (n == std::string_view::npos || n == 0) n = 1, token.assign(p.substr(0, 1));
      pending_ = token;
      p.remove_prefix(n);
      skipBlanks(p);
    }
    if (pending_) {
      // Level 0 is right here without a look at level_: any other level ends in breakLine() just
      // below.
      markers.push_back({0, 0, pending_, kLiteral, std::nullopt});
      pending_.reset();
    }
    if (level_ != 0) {
      traceTexts({"ERROR Unclose Optiona group, nOptional = " + padNum(level_, 3)});
      showMessage("ERROR! Unclosed Optional group, nOptional = " + padNum(level_, 3) + " [" + padNum(2, 4) + "]");
      breakLine();
    }
    return true;
  }

 private:
  // The last literal read, not yet filed as an anchor or as an entry of its own.
  std::optional<std::string> pending_;
  std::string token_;
  // The depth of open clauses, positive until the clause has filed its first element and negative
  // after it. "[A <x> [B <y>] <z>]" gives x level 1, y level 2 and z level -1. finish() and the
  // matcher find the start of a clause by the positive sign.
  int level_ = 0;
  int counter_ = 0;

  void emit(MatchMarker m) {
    markers.push_back(std::move(m));
    if (level_ > 0) level_ = -level_;
  }
  void emitLiteral() {
    emit({0, level_, std::move(pending_), kLiteral, std::nullopt});
    // A moved-from optional still holds a value, so without the reset an empty literal would be
    // filed next.
    pending_.reset();
  }

  // Reads one literal from the front of p, which must not be empty. False means that the front is
  // a marker, a clause bracket or something unexpected, which scan() sorts out.
  bool literalAt(std::string_view p, std::string& literal, size_t& used) {
    const size_t n = p.size();
    const char c = p[0];
    if (c == '.') {
      if (n >= 5 && startsWithUpper(p, ".AND.")) return literal = ".AND.", used = 5, true;
      // Stored as "!", the same literal that a lone "!" gives.
      if (n >= 5 && startsWithUpper(p, ".NOT.")) return literal = "!", used = 5, true;
      if (n >= 4 && startsWithUpper(p, ".OR.")) return literal = ".OR.", used = 4, true;
      if (n >= 3 && (startsWithUpper(p, ".T.") || startsWithUpper(p, ".F.")))
        return literal = upperCopy(p.substr(0, 3)), used = 3, true;
    }
    if (n >= 2 && isTwoCharOperator(c, p[1])) return literal = std::string(p.substr(0, 2)), used = 2, true;
    // The escaped character is kept without its backslash, so "\[" opens no clause and "\<" no
    // marker.
    if (n >= 2 && c == '\\') return literal = std::string(1, p[1]), used = 2, true;
    if (isLetter(c) || c == '_' || c == '.' || isDigit(c)) {
      nextToken(p, token_);
      std::string_view bare = trimRight(token_);
      // Counts the token without trailing blanks, which scan() skips itself, and at least one
      // character so that the scan moves on.
      used = bare.size();
      if (used == 0) used = 1;
      literal.assign(bare);
      if (c != '.' && !isDigit(c)) upperInPlace(literal);
      return true;
    }
    // Outside a clause there is nothing to close, so "]" is ordinary text. Inside one it falls
    // through to scan().
    if (c == ']' && level_ == 0) return literal = "]", used = 1, true;
    static constexpr CharSet kOneCharLiterals("+-*/:=^!&(){}@,|>#%?$");
    if (kOneCharLiterals.has(c)) return literal = std::string(1, c), used = 1, true;
    return false;
  }

  bool scanMarker(std::string_view& p) {
    // Numbers start at 1. A marker that fails below has used up a number without adding a name,
    // but it also ends the whole scan, so numbers and names stay in step.
    ++counter_;
    const int number = counter_;
    std::string name;
    char type = kRegular;
    std::optional<std::vector<std::string>> words;
    if (p.size() >= 2 && (p[1] == '*' || p[1] == '(')) {
      const bool wild = p[1] == '*';
      const std::string_view close = wild ? "*>" : ")>";
      size_t end = p.find(close, 2);
      if (end == std::string_view::npos) {
        showMessage(std::string(wild ? "ERROR! Unblanced MP: '<*' at: " : "ERROR! Unbalanced MP: '<(' at: ") +
                    std::string(p));
        return false;
      }
      name = std::string(trimLeft(p.substr(2, end - 2)));
      type = wild ? kWild : kExtended;
      p.remove_prefix(end + 2);
    } else {
      p.remove_prefix(1);
      skipBlanks(p);
      size_t close = p.find('>');
      if (close == std::string_view::npos) {
        showMessage("ERROR! Unbalanced MP: '<' at: " + std::string(p));
        return false;
      }
      // Both searches run over the whole remaining pattern, so a hit counts only ahead of the
      // first ">"; a later one belongs to another marker. For "<x,...>" the list sign is at 1 and
      // the ">" at 5.
      size_t list = p.find(",...>");
      size_t colon = p.find(':');
      if (list != std::string_view::npos && list < close) {
        type = kList;
        name = std::string(trimLeft(p.substr(0, list)));
        p.remove_prefix(list + 5);
      } else if (colon != std::string_view::npos && colon < close) {
        type = kRestricted;
        name = std::string(trimLeft(p.substr(0, colon)));
        p.remove_prefix(colon + 1);
        skipBlanks(p);
        words.emplace();
        // "ON, off>" gives the words ON and OFF and leaves the ">" at the front for the common
        // step below. "<x:>" skips the loop and keeps a list that is present but empty.
        while (p.empty() || p.front() != '>') {
          size_t gt = p.find('>');
          size_t comma = p.find(',');
          if (comma != std::string_view::npos && (gt == std::string_view::npos || comma < gt)) {
            words->push_back(upperCopy(trimRight(p.substr(0, comma))));
            p.remove_prefix(comma + 1);
            skipBlanks(p);
          } else if (gt != std::string_view::npos) {
            words->push_back(upperCopy(trimRight(p.substr(0, gt))));
            p.remove_prefix(gt);
            break;
          } else {
            showMessage("ERROR! Unblanced MP: ''<,...' at: " + std::string(p));
            return false;
          }
        }
        p.remove_prefix(1);  // the ">"
      } else {
        name = std::string(trimLeft(p.substr(0, close)));
        p.remove_prefix(close + 1);
      }
    }
    skipBlanks(p);
    // The pending literal becomes the anchor. emit() turns the level negative only after this
    // marker has taken it, so the first element of a clause keeps the positive level.
    emit({number, level_, std::move(pending_), type, std::move(words)});
    pending_.reset();
    names.push_back(std::move(name));
    return true;
  }
};

struct MarkerForm {
  std::string_view open;  // characters after "<" skipped with it
  std::string_view close;
  int kind;
  const char* unbalanced;
  // Null for the plain form, whose unknown names scanMarker() reports with a text of its own.
  const char* unrecognized;
};

// Phase 3: the result template.
class ResultScanner {
 public:
  ResultScanner(const std::vector<std::string>& names) : names_(names) { items.reserve(8); }
  std::vector<ResultItem> items;

  // Each round handles the nearest of "[", "<" and, inside a clause, "]", and files the text
  // before it. "Y(<a>)" becomes the literal "Y(", the marker a and the literal ")".
  void scan(std::string_view t) {
    while (!t.empty()) {
      size_t open = nextAt(t, '[', openAt_);
      size_t marker = nextAt(t, '<', markerAt_);
      // Only the nearer of the two counts; the other is set to npos and found again in a later
      // round.
      if (open != npos && marker != npos) {
        if (open < marker)
          marker = npos;
        else
          open = npos;
      }
      size_t next = open != npos ? open : marker;
      size_t close = npos;
      // Outside a clause "]" is not looked for and stays plain text.
      if (clause_ != 0) {
        close = nextAt(t, ']', closeAt_);
        if (close != npos && next != npos && close > next) close = npos;
        if (close != npos) open = marker = npos;
      }
      if (close != npos) {
        // With nothing before the "]", blanks left pending by the last marker are dropped: "[<x>
        // ]" writes no blank after x.
        if (close > 0) addLiteral(clause_, pendingAnd(t.substr(0, close)));
        clause_ = 0;
        t.remove_prefix(close + 1);
        pending_ = std::string(leadingBlanks(t));
        t.remove_prefix(pending_.size());
      } else if (open != npos) {
        if (clause_ != 0) {
          showMessage("ERROR! Nested repeatable RP.;" + std::string(t));
          breakLine();
        }
        // The clause is named after its first marker, which is not known yet. Literals filed until
        // then carry group -1, and finish() fills in the number.
        clause_ = -1;
        if (open > 0) addLiteral(0, pendingAnd(t.substr(0, open)));
        t.remove_prefix(open + 1);
        skipBlanks(t);
      } else if (marker != npos) {
        scanMarker(t, marker);
      } else {
        addLiteral(0, pendingAnd(t));
        t = {};
      }
    }
    if (clause_ != 0) {
      std::string text = "ERROR! Internal logic failure, nOptional = " + padNum(clause_, 3) + " [" + padNum(3, 4) + "]";
      traceTexts({text});
      showMessage(text);
      breakLine();
    }
  }

 private:
  static constexpr size_t npos = std::string_view::npos;
  const std::vector<std::string>& names_;
  // 0 outside a clause, -1 inside one before its first marker, then the number of that marker.
  int clause_ = 0;
  // Blanks read after a marker or a "]", held back until it is known what follows. At the end of
  // the template they are dropped.
  std::string pending_;

  // The pending blanks followed by text.
  std::string pendingAnd(std::string_view text) const {
    std::string s;
    s.reserve(pending_.size() + text.size());
    s += pending_;
    s += text;
    return s;
  }
  // The text only loses its front, so each search remembers where it found
  // its character (or the end, for none) and searches again only once the
  // front has passed that place. A remembered place ahead of the front is
  // still right but for the front character itself: it is never escaped.
  const char* openAt_ = nullptr;
  const char* closeAt_ = nullptr;
  const char* markerAt_ = nullptr;
  size_t nextAt(std::string_view t, char c, const char*& at) const {
    const char* front = t.data();
    const char* end = front + t.size();
    if (!at || at < front) {
      const size_t i = c == '<' ? findMarker(t) : findUnescaped(t, c);
      at = i == npos ? end : front + i;
    } else if (at != front && (c == '<' ? markerAt(t, 0) : t[0] == c)) {
      at = front;
    }
    return at == end ? npos : static_cast<size_t>(at - front);
  }
  static std::string_view leadingBlanks(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    return t.substr(0, i);
  }
  static size_t findUnescaped(std::string_view t, char c) {
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] == c && (i == 0 || t[i - 1] != '\\')) return i;
    return npos;
  }
  // A "<" at i that opens a result marker, escapes aside ("<>" and "<=" do not).
  static bool markerAt(std::string_view t, size_t i) {
    return t[i] == '<' && !(i + 1 < t.size() && (t[i + 1] == '>' || t[i + 1] == '='));
  }
  static size_t findMarker(std::string_view t) {
    for (size_t i = 0; i < t.size(); ++i)
      if (markerAt(t, i) && (i == 0 || t[i - 1] != '\\')) return i;
    return npos;
  }
  void addLiteral(int group, std::string text) {
    ResultItem it;
    it.group = group;
    it.text = std::move(text);
    it.kind = kKindLiteral;
    items.push_back(std::move(it));
  }

  void scanMarker(std::string_view& t, size_t at) {
    // In "#<x>" the "#" belongs to the marker form, so it is kept out of the text before it.
    const bool dumb = at > 0 && t[at - 1] == '#';
    const bool atStart = at == 0 || (at == 1 && dumb);
    // Two markers with only blanks between them: the blanks become a literal, or "<a> <b>" would
    // run the two values together.
    if (atStart && !items.empty() && items.back().isMarker && !pending_.empty()) {
      addLiteral(clause_, pending_);
      pending_.clear();
    }
    std::string_view before = t.substr(0, dumb ? at - 1 : at);
    if (!before.empty()) {
      // A run of blanks before a marker shrinks to one: "a   <x>" files "a ".
      std::string text = pendingAnd(before);
      size_t n = text.size();
      while (n > 1 && text[n - 1] == ' ' && text[n - 2] == ' ') --n;
      text.resize(n);
      addLiteral(clause_, std::move(text));
      pending_.clear();
    }
    t.remove_prefix(at);  // now at "<"
    const char f = t.size() > 1 ? t[1] : '\0';
    MarkerForm form;
    if (f == '-')
      form = {"-", "->", kKindBlank, "ERROR! Unbalanced RP <-", "ERROR! Unrecognized RP: '<-' : "};
    else if (dumb)
      form = {"", ">", kKindDumbString, "ERROR! Unbalanced RP: #<", "ERROR! Unrecognized RP: '#<' : "};
    else if (f == '"')
      form = {"\"", "\">", kKindNormalString, "ERROR! Unbalanced RP: <\"", "ERROR! Unrecognized RP: '<\"' : "};
    else if (f == '(')
      form = {"(", ")>", kKindSmartString, "ERROR! Unbalanced RP: <(", "ERROR! Unrecognized RP: '<(' : "};
    else if (f == '{')
      form = {"{", "}>", kKindBlockify, "ERROR! Unbalanced RP: <{", "ERROR! Unrecognized RP: '<{' : "};
    else if (f == '.')
      form = {".", ".>", kKindLogify, "ERROR! Unbalanced RP: <.", "ERROR! Unrecognized RP: '<.' : "};
    else
      form = {"", ">", kKindRegular, "ERROR! Unbalanced RP: <", nullptr};
    t.remove_prefix(1 + form.open.size());
    skipBlanks(t);
    size_t end = t.find(form.close);
    if (end == npos) {
      // The opening characters are already consumed, so scan() goes on behind them and treats the
      // rest as ordinary text.
      showMessage(form.unbalanced);
      return;
    }
    std::string name(t.substr(0, end));
    t.remove_prefix(end + form.close.size());
    pending_ = std::string(leadingBlanks(t));
    t.remove_prefix(pending_.size());
    int number = 0;
    for (size_t i = 0; i < names_.size(); ++i) {
      // Compares only as many characters as the result name has, and the first hit wins. <ab>
      // finds the pattern name "abc", and with the names "xy" and "x" in that order <x> takes
      // marker 1.
      if (names_[i].compare(0, name.size(), name) == 0) {
        number = static_cast<int>(i) + 1;
        break;
      }
    }
    if (number == 0) {
      if (form.kind == kKindRegular) {
        std::vector<xrt::Value> traced;
        for (const auto& n : names_) traced.push_back(xrt::Value::string(n));
        traceLog(traced.data(), static_cast<int>(traced.size()));
        showMessage("ERROR! Unrecognized RP: '<' : '" + name + "'");
      } else {
        showMessage(form.unrecognized + name);
      }
      return;
    }
    ResultItem it;
    it.group = clause_;
    it.isMarker = true;
    it.marker = number;
    it.kind = form.kind;
    // The first marker gives the clause its group number, which later items of the same clause
    // take over from clause_.
    if (clause_ == -1) {
      clause_ = number;
      it.group = number;
    }
    items.push_back(std::move(it));
  }
};

// Phase 4: repeatable flags, stopper words, escapes.
void finish(std::vector<MatchMarker>& markers, std::vector<ResultItem>& items, std::string_view directive) {
  int current = 0;
  // Runs backwards because the literals before the first marker of a clause need its number. In
  // "[, <b>]" with b as marker 2, the marker sets current to 2 and the literal ", " then changes
  // from -1 to 2.
  for (size_t k = items.size(); k-- > 0;) {
    ResultItem& it = items[k];
    if (it.group > 0) {
      current = it.group;
      if (it.isMarker) {
        const int m = it.marker;
        long found = -1;
        for (size_t i = 0; i < markers.size(); ++i)
          if (markers[i].id == m || markers[i].id == m + 1000) {
            found = static_cast<long>(i);
            break;
          }
        if (found < 0) {
          showMessage("ERROR! Internal logic failed! Missing marker # " + padNum(m, 2) + " [" + padNum(4, 4) + "]");
        } else {
          // Flags the marker and those before it back to the nearest one whose level is not
          // negative, the root. For "[A <x> <y>]" with only y in a repeated result clause, y goes
          // from 2 to 1002 and x from 1 to 1001.
          long i = found;
          while (i > 0 && markers[static_cast<size_t>(i)].level < 0) {
            MatchMarker& mk = markers[static_cast<size_t>(i)];
            // A literal goes from 0 to 1000, which the matcher's test for ids above 1000 does not
            // take as repeatable.
            if (mk.id < 1000) mk.id += 1000;
            --i;
          }
          MatchMarker& root = markers[static_cast<size_t>(i)];
          if (root.level == 0) {
            traceTexts({"Result #" + padNum(static_cast<long>(k) + 1, 10) + " marked REPEATABLE but root #" +
                            padNum(m, 10) + " is not OPTIONAL!",
                        directive});
            // A required root becomes optional, since a repeatable element has to start a clause
            // of its own. The stopper pass below already sees the new level.
            root.level = 1;
          }
          if (root.id < 1000) root.id += 1000;
        }
      }
    } else if (it.group == -1) {
      it.group = current;
    }
    if (!it.isMarker) dropBackslashes(it.text);
  }

  // What a neighbour offers as a stop word: its anchor, or the words of a restricted marker
  // without one. The type test matters, as other markers may already hold their own stoppers in
  // words.
  auto contribute = [](const MatchMarker& mk, std::vector<std::string>& out) {
    if (mk.anchor)
      out.push_back(upperCopy(*mk.anchor));
    else if (mk.type == kRestricted && mk.words)
      out.insert(out.end(), mk.words->begin(), mk.words->end());
  };
  // A clause that opens with an unanchored marker has no keyword to start it, so it gets the words
  // at which its text must end. In "[<x>] [ON <y>] TO <z>", x receives ON and TO.
  for (size_t i = 0; i < markers.size(); ++i) {
    MatchMarker& mk = markers[i];
    if (!(mk.id > 0 && mk.level > 0 && !mk.anchor && mk.type != kRestricted)) continue;
    const int L = mk.level;
    std::vector<std::string> stoppers;
    // Backwards the enclosing element only ends the search. Forwards, the first element of a lower
    // level also contributes, because it can follow the clause directly.
    for (size_t j = i; j-- > 0;) {
      const MatchMarker& o = markers[j];
      if (o.level >= 0 && o.level < L) break;
      if (o.level == L) contribute(o, stoppers);
    }
    for (size_t j = i + 1; j < markers.size(); ++j) {
      const MatchMarker& o = markers[j];
      if (o.level == L) contribute(o, stoppers);
      if (o.level >= 0 && o.level < L) {
        contribute(o, stoppers);
        break;
      }
    }
    if (!stoppers.empty()) mk.words = std::move(stoppers);
  }
  for (auto& mk : markers)
    if (mk.anchor) dropBackslashes(*mk.anchor);
}

// The key of a directive's text (its first token) and the text after it.
std::string_view splitKey(std::string_view text, bool upper, std::string& key) {
  std::string_view rest = trimLeft(text);
  size_t used = nextToken(rest, key);
  if (used == std::string_view::npos) used = 0;
  rest.remove_prefix(used);
  // An escaped key keeps just the one character after the backslash.
  if (!key.empty() && key[0] == '\\') key = key.size() > 1 ? key.substr(1, 1) : std::string();
  dropTrailingWs(key);
  if (upper)
    for (char& c : key) c = toUpperAscii(c);
  return rest;
}

}  // namespace

// Goes through splitKey() like compileRule(), so the same text and upper flag give the same key
// without compiling the rule.
std::string ruleKey(std::string_view text, bool upper) {
  std::string key;
  splitKey(text, upper, key);
  return key;
}

// For "X <a> => Y(<a>)" the key is X, the pattern " <a> " and the result "Y(<a>)". Returns nothing
// after a reported format or pattern error; a clause left open leaves through breakLine() instead.
std::optional<Rule> compileRule(std::string_view text, bool exact, bool upper, RuleSite site) {
  const std::string_view directive = text;
  std::string key;
  std::string_view rest = splitKey(text, upper, key);

  // The first "=>" after the key divides the directive; later ones are part of the result.
  size_t arrow = rest.find("=>");
  if (arrow == std::string_view::npos) {
    showMessage("ERROR! Invalid translation format: " + std::string(rest));
    return std::nullopt;
  }
  std::string_view result = trimLeft(rest.substr(arrow + 2));
  std::string_view pattern = rest.substr(0, arrow);

  PatternScanner ps;
  if (!ps.scan(pattern)) return std::nullopt;
  // Holds a reference to ps.names, so the names may be moved out only after the result has been
  // scanned.
  ResultScanner rs(ps.names);
  rs.scan(result);
  // Needs both halves complete: it flags pattern markers by how the result uses them.
  finish(ps.markers, rs.items, directive);

  Rule rule;
  rule.match.key = std::move(key);
  rule.match.markers = std::move(ps.markers);
  rule.match.exact = exact;
  if (!rs.items.empty()) {
    rule.result.itemsNil = false;
    rule.result.items = std::move(rs.items);
  }
  // One value slot per marker, also for an empty result: the matcher's used
  // check needs them.
  rule.result.valuesNil = false;
  // Has to be read before the names are moved into the source below.
  rule.result.valueSlots = ps.names.size();
  auto source = std::make_shared<RuleSource>();
  source->names = std::move(ps.names);
  source->site = std::move(site);
  rule.source = std::move(source);
  return rule;
}

}  // namespace vx
