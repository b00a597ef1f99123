// SAVE TO / RESTORE FROM: the .mem bytes, round trips, skeletons, ADDITIVE,
// damaged files and the errors for files that cannot be used.
#include <cstring>

#include "sys_test_support.hpp"

using namespace systest;
using xrt::Symbol;

namespace {

// Saves memory variables to .mem files and restores them, checking both the exact bytes and the
// variables that come back. A test declares variables with pub, calls __MSAVE and __MRESTORE by
// name, and looks at the result through var or in the file; hand-built images come from record and
// dbl. Variables live in the process-wide symbol table, so the fixture clears those whose names
// start with MF after each test, and new test variables need that prefix. The noise test uses a
// plain scratch directory and detaches its own variable.
class MemFile : public ScratchDir {
 protected:
  void TearDown() override {
    // Leave no test variables behind for the next test.
    xrt::memvar::releasePrivatesAbove(0);
    for (size_t i = 0; i < xrt::symbolCount(); ++i) {
      Symbol* s = xrt::symbolAt(i);
      if (s->name.rfind("MF", 0) == 0) {
        s->memvar = xrt::Rc<xrt::VarCell>();
        s->memvarScope = 0;
      }
    }
    ScratchDir::TearDown();
  }
  static void pub(const char* name, Value v) {
    Symbol* s = xrt::intern(name);
    // When declarePublic returns false the value goes straight into the existing cell, which lets
    // a test call pub again to change a variable.
    if (!xrt::memvar::declarePublic(s, v)) s->memvar->v = v;
  }
  static const Value* var(const char* name) {
    Symbol* s = xrt::findSymbol(name);
    // The pointer leads into the variable's cell, so fetch it again after a restore that may
    // replace the variable. Null means there is no such variable.
    return s && s->memvar ? &s->memvar->v : nullptr;
  }
};

// Builds a 32-byte record header: the name from byte 0, the type at 11, the two width bytes at 16
// and 17, zeros elsewhere. A name may have at most ten characters, so that a zero remains before
// the type.
std::string record(const char* name, unsigned char type, unsigned char len, unsigned char dec) {
  std::string h(32, '\0');
  std::memcpy(h.data(), name, std::strlen(name));
  h[11] = static_cast<char>(type);
  h[16] = static_cast<char>(len);
  h[17] = static_cast<char>(dec);
  return h;
}

// Copies the host's own representation, so the byte order is that of the machine running the test.
std::string dbl(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}

TEST_F(MemFile, WritesTheLanguagesLayout) {
  int32_t day = xrt::fmt::dayFromYmd(2024, 2, 29);
  pub("MFTEXT", S("ab"));
  pub("MFINT", N(5));
  pub("MFDEC", Value::number(3.25, 10, 2));
  pub("MFDAY", Value::date(day));
  pub("MFFLAG", L(true));
  pub("MFARR", Value::newArray(2));  // not storable: skipped
  fn("__MSAVE", {S("vars"), S("MF*"), L(true)});

  // The records are expected in name order, not in the order of declaration. Each type letter has
  // its high bit set. The width 13 of MFDEC is 10 integer places, the point and 2 decimals; the
  // length 3 of MFTEXT counts the NUL. A single 0x1A closes the file.
  std::string want = record("MFDAY", 'D' | 0x80, 1, 0) + dbl(day) +
                     record("MFDEC", 'N' | 0x80, 13, 2) + dbl(3.25) +
                     record("MFFLAG", 'L' | 0x80, 1, 0) + std::string(1, '\1') +
                     record("MFINT", 'N' | 0x80, 10, 0) + dbl(5) +
                     record("MFTEXT", 'C' | 0x80, 3, 0) + std::string("ab\0", 3) + "\x1A";
  EXPECT_EQ(readFile("vars.mem"), want);
}

TEST_F(MemFile, RoundTripKeepsValuesAndWidths) {
  pub("MFTEXT", S(std::string("x\0y", 3)));
  pub("MFNUM", Value::number(-12.5, 10, 1));
  pub("MFBIG", N(123456789012LL));
  pub("MFEMPTY", Value::date(0));
  pub("MFNO", L(false));
  fn("__MSAVE", {S("rt.mem"), S("MF*"), L(true)});
  // The texts are taken now because the restore below runs without ADDITIVE and drops the old
  // variables. Comparing printed text also checks the widths.
  std::string before[] = {line({*var("MFTEXT")}), line({*var("MFNUM")}), line({*var("MFBIG")}),
                          line({*var("MFEMPTY")}), line({*var("MFNO")})};
  fn("__MRESTORE", {S("rt"), L(false)});
  ASSERT_TRUE(var("MFTEXT") && var("MFNUM") && var("MFBIG") && var("MFEMPTY") && var("MFNO"));
  std::string after[] = {line({*var("MFTEXT")}), line({*var("MFNUM")}), line({*var("MFBIG")}),
                         line({*var("MFEMPTY")}), line({*var("MFNO")})};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], before[i]) << i;
  EXPECT_EQ(var("MFTEXT")->str().size(), 3u);
  // Twelve columns: 10 integer places, the point and 1 decimal.
  EXPECT_EQ(line({*var("MFNUM")}), "       -12.5");
}

TEST_F(MemFile, SkeletonsSelectNames) {
  pub("MFAPPLE", N(1));
  pub("MFAPRICOT", N(2));
  pub("MFBANANA", N(3));
  struct Case {
    const char* mask;
    bool like;
    std::vector<const char*> saved;
  } cases[] = {
      {"mfap*", true, {"MFAPPLE", "MFAPRICOT"}},
      {"MFAP*", false, {"MFBANANA"}},
      {"MF?????", true, {"MFAPPLE"}},
      {"MFBANANA", true, {"MFBANANA"}},
  };
  for (const Case& c : cases) {
    fn("__MSAVE", {S("sk"), S(c.mask), L(c.like)});
    std::string img = readFile("sk.mem");
    std::vector<std::string> names;
    // The test's variables are numeric, so a record takes 32 header bytes and 8 value bytes. The
    // bound stops before the single end byte, and each name is read up to its NUL.
    for (size_t pos = 0; pos + 32 <= img.size(); pos += 32 + 8) names.emplace_back(img.c_str() + pos);
    std::vector<std::string> want(c.saved.begin(), c.saved.end());
    // Other variables of the process may match the exclusion: keep MF* only.
    std::erase_if(names, [](const std::string& n) { return n.rfind("MF", 0) != 0; });
    EXPECT_EQ(names, want) << c.mask << (c.like ? " like" : " except");
  }
}

TEST_F(MemFile, RestoreSkeletonAndAdditive) {
  pub("MFONE", N(1));
  pub("MFTWO", N(2));
  fn("__MSAVE", {S("two"), S("MF*"), L(true)});
  pub("MFONE", N(10));
  pub("MFTWO", N(20));
  pub("MFKEEP", S("kept"));
  fn("__MRESTORE", {S("two"), L(true), S("MFO*"), L(true)});
  EXPECT_EQ(var("MFONE")->toInt(), 1);
  EXPECT_EQ(var("MFTWO")->toInt(), 20) << "not in the skeleton";
  ASSERT_NE(var("MFKEEP"), nullptr) << "ADDITIVE keeps the others";
  fn("__MRESTORE", {S("two"), L(false)});
  EXPECT_EQ(var("MFKEEP"), nullptr) << "without ADDITIVE every variable goes first";
  EXPECT_EQ(var("MFTWO")->toInt(), 2);
}

TEST_F(MemFile, RestoredVariablesArePrivateToTheCaller) {
  pub("MFGLOBAL", N(1));
  fn("__MSAVE", {S("p"), S("MF*"), L(true)});
  // The public variable is removed first, so that what var finds later was created by the restore.
  xrt::memvar::releasePrivatesAbove(0);
  xrt::intern("MFGLOBAL")->memvar = xrt::Rc<xrt::VarCell>();
  xrt::intern("MFGLOBAL")->memvarScope = 0;
  {
    // The frame stands for the calling procedure; when the block ends, the variable it owns has to
    // go with it.
    xrt::FrameGuard caller(xrt::intern("MFCALLER"), xrt::Args());
    fn("__MRESTORE", {S("p"), L(true)});
    ASSERT_NE(var("MFGLOBAL"), nullptr);
    EXPECT_EQ(xrt::memvar::scope(xrt::intern("MFGLOBAL")), xrt::memvar::PrivateLocal);
  }
  EXPECT_EQ(var("MFGLOBAL"), nullptr) << "released with the procedure that restored it";
}

TEST_F(MemFile, DamagedFilesRestoreWhatIsWhole) {
  std::string img = record("MFGOOD", 'N' | 0x80, 10, 0) + dbl(7) +
                    record("MFODD", 'X' | 0x80, 2, 0) + "zz" +   // unknown type: skipped
                    record("MFCUT", 'C' | 0x80, 200, 0) + "short";  // body missing
  writeFile("bad.mem", img);
  fn("__MRESTORE", {S("bad"), L(true)});
  ASSERT_NE(var("MFGOOD"), nullptr);
  EXPECT_EQ(var("MFGOOD")->toInt(), 7);
  EXPECT_EQ(var("MFODD"), nullptr);
  EXPECT_EQ(var("MFCUT"), nullptr);

  writeFile("junk.mem", std::string(1000, '\xFF'));
  fn("__MRESTORE", {S("junk.mem"), L(true)});  // no crash, nothing usable
  writeFile("empty.mem", "");
  fn("__MRESTORE", {S("empty"), L(true)});
}

TEST_F(MemFile, LongStringsAreCutToTheFormatsLimit) {
  pub("MFLONG", S(std::string(70000, 'a')));
  fn("__MSAVE", {S("long"), S("MFLONG"), L(true)});
  fn("__MRESTORE", {S("long"), L(true)});
  // 65534 characters and the closing NUL make 65535, the largest 16-bit number.
  EXPECT_EQ(var("MFLONG")->str().size(), 65534u);
}

TEST_F(MemFile, UnusableFilesRaiseErrors) {
  std::vector<Value> seen;
  // The block records each error object and answers false, so the failing calls return here and
  // the test can go on.
  Value old = xrt::setErrorBlock(xrt::nativeBlock([&](xrt::Args& a) {
    seen.push_back(a[0]);
    return L(false);
  }));
  fn("__MRESTORE", {S("missing"), L(false)});
  fn("__MSAVE", {S("nodir/x"), S("*"), L(true)});
  Value subst = fn("__MSAVE", {Value(), S("*"), L(true)});
  // The block refers to the local seen, so it has to be taken out before an ASSERT can leave the
  // function.
  xrt::setErrorBlock(old);
  ASSERT_EQ(seen.size(), 3u);
  auto field = [&](size_t i, const char* m) { return xrt::call("__OBJSENDMSG", {seen[i], S(m)}); };
  EXPECT_EQ(field(0, "GENCODE").toInt(), xrt::EG_OPEN);
  EXPECT_EQ(field(0, "SUBCODE").toInt(), 2005);
  EXPECT_EQ(field(0, "FILENAME").str(), "missing.mem");
  EXPECT_EQ(field(0, "OSCODE").toInt(), 2);
  EXPECT_EQ(field(1, "GENCODE").toInt(), xrt::EG_CREATE);
  EXPECT_EQ(field(1, "SUBCODE").toInt(), 2006);
  EXPECT_EQ(field(1, "OSCODE").toInt(), 3);
  EXPECT_EQ(field(2, "SUBCODE").toInt(), 2008);
}

TEST_F(MemFile, DebugInfoListsVariablesByScope) {
  pub("MFPUB", S("p"));
  xrt::FrameGuard caller(xrt::intern("MFCALLER"), xrt::Args());
  xrt::memvar::declarePrivate(xrt::intern("MFPRIV"), N(4));
  int64_t publics = fn("__MVDBGINFO", {N(1)}).toInt();
  // Other public variables may exist in the process, so the count is only a lower bound and MFPUB
  // is searched for below.
  EXPECT_GE(publics, 1);
  EXPECT_EQ(fn("__MVDBGINFO", {N(4)}).toInt(), 1);
  Value name = byRef(S(""));
  EXPECT_EQ(fn("__MVDBGINFO", {N(4), N(1), name}).toInt(), 4);
  EXPECT_EQ(name.deref().str(), "MFPRIV");
  // Positions count from 1; one past the end gives ? both as value and as name.
  EXPECT_EQ(fn("__MVDBGINFO", {N(4), N(2), name}).str(), "?");
  EXPECT_EQ(name.deref().str(), "?");
  bool found = false;
  for (int64_t i = 1; i <= publics; ++i) {
    Value v = fn("__MVDBGINFO", {N(1), N(i), name});
    if (name.deref().str() == "MFPUB") found = v.isString() && v.str() == "p";
  }
  EXPECT_TRUE(found);
}

}  // namespace

namespace {

class MemFileNoise : public ScratchDir {};

// Files of random bytes, and valid files cut at every length, restore
// without a crash and create only what the bytes hold completely.
TEST_F(MemFileNoise, RandomAndTruncatedFiles) {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 200; ++round) {
    std::string img(next() % 400, '\0');
    // The low bits of this kind of generator repeat quickly, so the byte is taken from bit 16 up.
    for (char& c : img) c = static_cast<char>(next() >> 16);
    // Give some records a storable type so that the value paths run too.
    for (size_t pos = 11; pos < img.size(); pos += 32) img[pos] = "\xC3\xCE\xC4\xCC"[next() % 4];
    writeFile("noise.mem", img);
    fn("__MRESTORE", {S("noise"), L(true)});
  }
  xrt::Symbol* s = xrt::intern("MFCUTVAR");
  xrt::memvar::declarePublic(s, S("some text"));
  fn("__MSAVE", {S("whole"), S("MFCUTVAR"), L(true)});
  std::string whole = readFile("whole.mem");
  s->memvar = xrt::Rc<xrt::VarCell>();
  s->memvarScope = 0;
  // The whole file is 43 bytes: 32 of header, 10 of text with its NUL and 1 end byte. Only the
  // longest cut, 42 bytes, has the complete record, so a missing end byte must not matter.
  for (size_t len = 0; len < whole.size(); ++len) {
    writeFile("cut.mem", whole.substr(0, len));
    fn("__MRESTORE", {S("cut"), L(true)});
    bool complete = len >= 32 + 10;  // header + "some text" + NUL
    EXPECT_EQ(static_cast<bool>(s->memvar), complete) << len;
    if (s->memvar) {
      EXPECT_EQ(s->memvar->v.str(), "some text");
    }
    s->memvar = xrt::Rc<xrt::VarCell>();
    s->memvarScope = 0;
  }
  xrt::memvar::releasePrivatesAbove(0);
}

}  // namespace
