// The translate walk's pass over keys: a key it passes over is one whose
// call the matcher, filter off, answers with no rule, no report and nothing
// the walk's next read would see.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pp/chars.hpp"
#include "pp/support.hpp"
#include "pp/ppstate.hpp"
#include "pp/tokenizer.hpp"
#include "rules/matcher.hpp"
#include "rules/tables.hpp"
#include "rules/translate_walk.hpp"

namespace {

class TranslateWalkTest : public vxtest::PpFixture {
 protected:
  void SetUp() override {
    PpFixture::SetUp();
    vx::VX_INITSTD();
    vx::VX_LOADCLASS();
  }

  // Walks statement as the translate pass does, checking every key passed
  // over against the unfiltered matcher; returns the keys passed over.
  std::vector<std::string> passedOver(const std::string& statement) {
    auto& st = vx::ppState();
    const vx::RuleTable& table = vx::ruleTables().translates;
    std::vector<std::string> passed;
    vx::TranslateWalk walk(statement);
    std::string buffer, result, next;
    std::string_view rest = statement;
    size_t at = 0;
    st.bArrayPrefix = false;
    while (true) {
      std::string_view token;
      const size_t used = vx::nextTokenView(rest, buffer, token);
      if (used == std::string_view::npos || used == 0) break;
      const std::string key(token);
      const std::string_view after = rest.substr(used);
      if (!key.empty() && table.mayStartWith(vx::toUpperAscii(key[0])) && walk.passesOver(table, key, at + used)) {
        // Keys of no rule are passed over too; those with rules are listed.
        std::string upper(vx::trimRight(key));
        for (char& ch : upper) ch = vx::toUpperAscii(ch);
        if (table.candidates(upper)) passed.push_back(std::string(vx::trimRight(key)));
        // What the walk reads next when it calls, and when it does not.
        const bool flag = st.bArrayPrefix;
        std::string skipped;
        vx::nextToken(after, skipped, true);
        const size_t before = messages.size() + console.size();
        st.bRulePrefilter = false;
        EXPECT_EQ(vx::matchRule(key, after, result, table, false, true), 0) << key << " in " << statement;
        st.bRulePrefilter = true;
        EXPECT_EQ(messages.size() + console.size(), before) << key << " in " << statement;
        next.clear();
        vx::nextToken(after, next, true);
        EXPECT_EQ(next, skipped) << key << " in " << statement;
        st.bArrayPrefix = flag;
      }
      rest = after;
      at += used;
    }
    return passed;
  }
};

TEST_F(TranslateWalkTest, PassesOverOnlyKeysThatCannotMatch) {
  struct Case {
    const char* statement;
    std::vector<std::string> passed;
  } cases[] = {
      // "," "(" "=" take a "{" right after an operand; ":" a CLASS or SUPER
      // word or another ":"; ")" a "( )".
      {"x := f( a, b ) + c", {"(", ",", ")"}},
      {"o:Add( 1 ):Show()", {":", "(", ")", ":", "(", ")"}},
      // The Class{ args } forms may match: no key before the "{" is passed over.
      {"x := f( a, TFoo{ 1 } )", {")"}},
      {"x = TFoo{ 1 }", {}},
      // The words these keys look for.
      {"o:Super:Add( 1 )", {":", "(", ")"}},
      {"x := o:CLASS:Name", {"CLASS", ":"}},
      {"x := g() ( )", {"(", "(", ")"}},
      // A "[" next reads otherwise under the flag the call would leave.
      {"f( a, [b] )", {")"}},
      // A rest a scan may report on is not passed over for its filters; a
      // first word is looked for all the same.
      {"f( a, b ) + g( c", {")", "("}},
      {"f( a, b ) + 'x", {")"}},
      {"a := \"x, {\" , 1", {","}},
      // The last key, with nothing after it.
      {"x := f( a )", {"(", ")"}},
      {"x := ( a )", {"(", ")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(passedOver(c.statement), c.passed);
  }
  EXPECT_TRUE(messages.empty());
}

// The needs of a bucket follow its entries: a rule added under a key makes
// the walk call for it, and one removed lets it pass over again.
TEST_F(TranslateWalkTest, NeedsFollowTheRulesAsTheyComeAndGo) {
  const std::string statement = "x := f( a, ZZ b ), c";
  EXPECT_EQ(passedOver(statement), (std::vector<std::string>{"(", ",", ")", ","}));
  translates({", ZZ <x> => , <x>"});
  EXPECT_EQ(passedOver(statement), (std::vector<std::string>{"(", ")", ","}));
  translates({"( <x> , => ( <x> ;"});
  EXPECT_EQ(passedOver(statement), (std::vector<std::string>{")", ","}));
  auto& t = vx::ruleTables().translates;
  t.remove(t.size() - 1);
  t.remove(t.size() - 1);
  EXPECT_EQ(passedOver(statement), (std::vector<std::string>{"(", ",", ")", ","}));
  // A rule of no elements after its key takes any line.
  translates({", => ;"});
  EXPECT_EQ(passedOver(statement), (std::vector<std::string>{"(", ")"}));
}

}  // namespace
