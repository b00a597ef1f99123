#include "rules/attempt.hpp"

#include <algorithm>

#include "pp/tokenizer.hpp"
#include "rules/matcher.hpp"

namespace vx::matching {

const char* startOf(std::string_view s) { return trimLeft(s).data(); }

void debugLine(const std::string& text, bool wait) {
  consoleLine(text);
  if (wait) waitKey();
}

// A trace line of several values, separated by one blank.
void debugValues(std::initializer_list<std::string> parts, bool wait) {
  std::string line;
  for (const auto& p : parts) {
    if (!line.empty()) line += ' ';
    line += p;
  }
  debugLine(line, wait);
}

std::string num(long n) { return std::to_string(n); }
std::string opt(const std::optional<std::string>& s) { return s ? *s : std::string("NIL"); }

// A repeatable slot shows as the runtime shows an array.
std::string valueText(const MatchValue& v) {
  if (v.kind == MatchValue::Rep) return "{ Array of " + std::to_string(v.reps.size()) + " Items }";
  return matchValueText(v);
}

namespace {

// What a marker's scan gave: a value (written into the MatchValue), no value, or a stopped scan.
enum class Scanned { Value, Nil, Aborted };

// A scan's result as the marker's value: kept results are copied straight
// into it, fresh ones moved.
template <typename Exp>
Scanned take(Exp&& e, MatchValue& value) {
  if (e.aborted) return Scanned::Aborted;
  if (e.nil) return Scanned::Nil;
  if (e.isList) {
    value.kind = MatchValue::List;
    value.list = std::forward<Exp>(e).list;
  } else {
    value.kind = MatchValue::Str;
    value.str = std::forward<Exp>(e).text;
  }
  return Scanned::Value;
}

Scanned scanValue(ExpCache& cache, std::string_view& rest, const MatchMarker& m, const std::string* following,
                  bool exact, MatchValue& value) {
  const char mode = m.type;
  const bool cacheable = (mode == kRegular || mode == kExtended || mode == kList) && !ppState().bDebugExp;
  if (!cacheable) return take(nextExp(rest, mode, m.words ? &*m.words : nullptr, following, exact), value);
  const bool flag = arrayPrefix();
  size_t used = 0;
  bool flagOut = false;
  bool wroteFlag = false;
  if (const ExpValue* hit = cache.find(rest, mode, following, flag, used, flagOut, wroteFlag)) {
    rest.remove_prefix(used);
    // As the scan left it (a scan that read nothing leaves it alone).
    if (wroteFlag) setArrayPrefix(flagOut);
    return take(*hit, value);
  }
  const std::string_view at = rest;
  // Off with the prefilter, to compare results with and without both.
  ScanMemo* memo = ppState().bRulePrefilter ? &cache.acrossCalls() : nullptr;
  if (const ScanMemo::Kept* known = memo ? memo->find(at, mode, following, flag) : nullptr) {
    rest.remove_prefix(known->used);
    if (known->wroteFlag) setArrayPrefix(known->flagOut);
    return take(known->value, value);
  }
  const unsigned long reports = ppState().nDiagnostics;
  const unsigned long writes = ppState().nArrayPrefixWrites;
  StopProbes ownProbes;
  StopProbes* probes = cache.full() ? &ownProbes : &cache.nextProbes();
  probes->clear();
  ExpValue v = nextExp(rest, mode, nullptr, following, exact, probes);
  if (ppState().nDiagnostics == reports) {
    const size_t consumed = at.size() - rest.size();
    const bool wrote = ppState().nArrayPrefixWrites != writes;
    if (!cache.full()) cache.add(at, mode, following, flag, v, consumed, arrayPrefix(), wrote);
    if (memo && memo->secondSight(at, mode, following, flag))
      memo->add(at, mode, following, flag, {v, consumed, arrayPrefix(), wrote, *probes});
  }
  return take(std::move(v), value);
}

}  // namespace

bool Attempt::run(std::string& out) {
  size_t pos = 1;
  int cur = 0;
  std::optional<std::string> stopper;
  bool nextRule = false;
  long steps = 0;
  std::string token;
  auto lvl = [&](size_t p) { return mk_[p - 1].level; };
  // Back to the first clause of the run of sibling clauses at level L:
  // the run ends (going back) at an element of a shallower level, the
  // further elements of a parent clause included.
  auto rewind = [&](int L) {
    auto outside = [&](size_t p) { return absLevel(lvl(p)) < L; };
    while (pos > 1) {
      --pos;
      if (outside(pos)) break;
    }
    if (outside(pos)) ++pos;
    if (debug_) debugLine("Rewinded to: " + std::to_string(pos), false);
  };
  // A nested clause (level L of 2 or more) that ended with the rule's
  // elements leaves the rest to the sibling clauses of its parent: the run
  // of the parent level is tried again, once per position of the line.
  const char* parentRetry = nullptr;
  auto retryParentRun = [&](int L) {
    if (L < 2 || !statement_ || isBlankText(rest_) || rest_.data() == parentRetry) return false;
    parentRetry = rest_.data();
    rewind(L - 1);
    if (debug_) debugLine("Nested clause done, parent run from: " + std::to_string(pos), false);
    return true;
  };

  while (true) {
    if (++steps > kMatchStepBudget) {
      if (track_) track_->failure = {MatchFailure::Reason::Budget, 0, {}, {}};
      nextRule = true;
      break;
    }
    const MatchMarker& m = mk_[pos - 1];
    const int id = m.id;
    const int level = m.level;

    // Used check.
    if (id >= 1 && id <= 999 && slotUsed(id)) {
      if (debug_)
        debugValues({"Used:", num(static_cast<long>(pos)), num(id), valueText(values_[static_cast<size_t>(id) - 1]),
                     num(cur), num(level)},
                    true);
      if (cur != 0 && level < 0) restoreSaved(absLevel(cur));
      if (level > 0 && pos != count_) {
        cur = level;
        ++pos;
        // Past the clause: up to a sibling clause, a shallower element or
        // a further element of the parent clause.
        while (pos <= count_ && !(lvl(pos) >= 0 && lvl(pos) <= absLevel(cur)) &&
               !(lvl(pos) < 0 && -lvl(pos) < absLevel(cur)))
          ++pos;
        if (pos > count_) break;
        if (debug_) skipped(pos, cur);
        continue;
      }
      if (pos == count_) break;
      ++pos;
      continue;
    }

    // Stopper check.
    if (level > 0 && !m.anchor && m.type != kRestricted && m.words && !m.words->empty()) {
      std::string_view look = rest_;
      if (debug_) {
        std::string peeked;
        size_t used = 0;
        upperToken(rest_, peeked, used, true);
        debugLine("Stopper?: '" + peeked + "'", false);
      }
      int w = matchWords(look, *m.words, rule_.match.exact);
      if (w >= 0) {
        rest_ = look;
        stopper = (*m.words)[static_cast<size_t>(w)];
        if (debug_) debugLine("Found stopper: " + *stopper, false);
        const int L = absLevel(level);
        rewind(L);
        while (pos < count_) {
          ++pos;
          const MatchMarker& o = mk_[pos - 1];
          if (!o.anchor && o.type == kRestricted && o.words && contains(*o.words, *stopper)) break;
          if (o.level >= 0 && o.level <= L && o.anchor && *o.anchor == *stopper) break;
        }
        cur = 0;
        continue;
      }
      if (debug_) {
        debugValues({"Not a stopper."}, false);
        debugLine("Reverted: " + std::string(rest_), true);
      }
      stopper.reset();
    }

    if (debug_)
      debugValues({num(static_cast<long>(pos)), "of", num(static_cast<long>(count_)),
                   m.anchor ? "Searching for Anchore: '" + *m.anchor + "'" : std::string("NO Anchore!"),
                   num(m.number()), num(cur), num(level), opt(stopper),
                   pos < count_ ? opt(mk_[pos].anchor) : std::string("NIL")},
                  true);

    // Anchor test.
    const std::string_view before = rest_;
    bool pass = true;
    if (m.anchor && !stopper) {
      size_t used = nextToken(rest_, token);
      if (used == std::string_view::npos) {
        pass = false;
      } else {
        rest_.remove_prefix(used);
        size_t tb = dropTrailingWs(token);
        blanks_.assign(tb, ' ');
        blanksRead_ = true;
        for (char& c : token) c = toUpperAscii(c);
        pass = anchorMatches(token, *m.anchor);
      }
    }

    // Value test.
    MatchValue value;
    if (pass && m.type != kLiteral) {
      if (!m.anchor && stopper) {
        value.kind = MatchValue::Str;
        value.str = *stopper;
      } else {
        const std::string* following = (pos < count_ && mk_[pos].anchor) ? &*mk_[pos].anchor : nullptr;
        const Scanned got = scanValue(cache_, rest_, m, following, rule_.match.exact, value);
        if (got == Scanned::Aborted) {
          if (track_) track_->failure = {MatchFailure::Reason::Aborted, pos, std::string(before), {}};
          aborted_ = true;
          return false;
        }
        pass = got == Scanned::Value;
      }
    }

    if (pass) {
      if (stopper && debug_) debugLine("Using MultiStopper: " + *stopper, false);
      stopper.reset();
      if (value.kind == MatchValue::Str) dropTrailingWs(value.str);
      if (debug_) {
        debugValues({"sKey =", key_, "Anchor =", opt(m.anchor), "nMarkerId =", num(m.number()), "sToken =", token,
                     "xMarker =", valueText(value), "<="},
                    false);
        debugValues({"Accepted:", token, valueText(value)}, false);
      }
      if (m.type != kLiteral) {
        if (m.id > 1000 && level > 0) alignNested(pos, valueCount(m.number()));
        store(m, std::move(value));
      }
      if (level > 0 && (cur < 0 || level >= cur)) {
        cur = level;
        if (saved_.size() <= static_cast<size_t>(level)) saved_.resize(static_cast<size_t>(level) + 1);
        saved_[static_cast<size_t>(level)] = before;
        savedLevels_ |= levelBit(level);
        if (debug_) debugLine("*** Saved: " + std::string(before), true);
      }
      if (level != 0) {
        const bool lastOfClause = pos == count_ || (lvl(pos + 1) >= 0 && lvl(pos + 1) <= absLevel(level)) ||
                                  (lvl(pos + 1) < 0 && absLevel(lvl(pos + 1)) < absLevel(level));
        if (lastOfClause) {
          if (debug_) debugLine("Optional", false);
          rewind(absLevel(level));
          cur = 0;
          continue;
        }
      }
      if (pos == count_) {
        if (statement_ && !isBlankText(rest_)) {
          if (debug_) {
            debugValues({"Key: >", key_, "< ***2 Unmatched remainder: >", std::string(rest_), "<"}, false);
            debugLine("Statement failed, try next rule...'", true);
          }
          if (track_) remainder();
          nextRule = true;
          rest_ = {};
          break;
        }
        if (statement_) rest_ = {};
        output(true, out);
        return true;
      }
      ++pos;
      if (debug_) waitKey();
      continue;
    }

    if (debug_)
      debugValues({"NO MATCH:", num(static_cast<long>(pos)), "of", num(static_cast<long>(count_)), opt(m.anchor), token,
                   num(m.number()), valueText(value), num(cur), num(level)},
                  false);
    if (level == 0) {
      if (debug_) debugLine("Match failed, try next rule...", true);
      if (track_) track_->failure = {MatchFailure::Reason::Element, pos, std::string(before), {}};
      nextRule = true;
      break;
    }
    if (track_) track_->optional.push_back({pos, startOf(before)});
    // An optional element failed: undo its clause.
    if (cur != 0 && level < 0) {
      restoreSaved(absLevel(cur));
      // Back to the first element of the failed element's clause, past
      // nested clauses; a marker of a nested clause loses a value only when
      // it matched in the repetition being undone (it then holds as many
      // values as the clause's first element).
      const int clauseLevel = absLevel(level);
      size_t start = pos - 1;
      while (start > 1 && mk_[start - 1].level != clauseLevel) --start;
      const size_t startCount = mk_[start - 1].id > 1000 ? valueCount(mk_[start - 1].number()) : 0;
      for (size_t q = pos - 1; q >= start; --q) {
        const MatchMarker& o = mk_[q - 1];
        const bool nested = absLevel(o.level) > clauseLevel;
        if (o.id > 1000 && (!nested || valueCount(o.number()) >= startCount)) dropLastValue(o.id - 1000);
        if (q == start) break;
      }
    } else {
      rest_ = before;
      if (debug_) debugLine("*** Reclaimed token/marker: " + std::string(rest_), true);
    }
    if (pos == count_) {
      if (level > 0 && retryParentRun(level)) {
        cur = 0;
        continue;
      }
      if (statement_ && !isBlankText(rest_)) {
        if (debug_) {
          debugValues({"***3 Unmatched remainder: >", std::string(rest_), "<"}, false);
          debugLine("Statement failed, try next rule...", true);
        }
        if (track_) remainder();
        nextRule = true;
        break;
      }
      if (statement_) rest_ = {};
      output(false, out);
      return true;
    }
    if (level >= 2) {
      ++pos;
      while (pos < count_ && (lvl(pos) == -level || lvl(pos) > level)) ++pos;
      --pos;
      if (pos + 1 <= count_ && lvl(pos + 1) > 0 && lvl(pos + 1) < level) {
        --cur;
        auto reached = [&] { return lvl(pos) == 0 || (lvl(pos) > 0 && lvl(pos) < cur); };
        while (pos > 1) {
          --pos;
          if (reached()) break;
        }
        if (reached()) ++pos;
        if (debug_) debugLine("Nested last optional, Rewinded to: " + std::to_string(pos), false);
        cur = 0;
        continue;
      }
    }
    cur = level;
    auto endsClause = [&](size_t p) {
      const int l = lvl(p);
      return (l < 0 && -l < absLevel(cur)) || (l >= 0 && l <= absLevel(cur));
    };
    while (pos < count_) {
      ++pos;
      if (endsClause(pos)) break;
    }
    // The skip stops at the rule's last element also when that element
    // still belongs to the failed clause: the clause (a repeated one
    // included) is done, and its later elements are not tried on their own.
    if (pos == count_ && !endsClause(pos)) {
      if (retryParentRun(absLevel(level))) {
        cur = 0;
        continue;
      }
      if (debug_) {
        debugLine("Partial not allowed", false);
        debugLine("Reached End of Rule", false);
      }
      break;
    }
    cur = lvl(pos);
    if (debug_) skipped(pos, cur);
  }

  if (nextRule || (statement_ && !isBlankText(rest_))) {
    if (track_ && !nextRule) remainder();
    if (debug_) {
      if (nextRule) {
        debugLine("NEXT Rule requested.", false);
      } else {
        debugValues({"***4 Unmatched remainder: >", std::string(rest_), "<"}, false);
        debugLine("Statement failed, try next rule...", true);
      }
    }
    return false;
  }
  if (debug_) debugLine("EOL.", true);
  output(true, out);
  return true;
}

}  // namespace vx::matching
