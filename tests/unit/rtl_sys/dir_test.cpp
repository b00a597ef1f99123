// Directories and file names: DIRECTORY, ADIR, FILE with wildcards,
// HB_FNAMESPLIT / HB_FNAMEMERGE, HB_FSIZE, temporary files, CURDIR.
#include <sys/stat.h>

#include "sys_test_support.hpp"

using namespace systest;

namespace {

// Gives each test the same small tree. The counts, sizes and listings expected below depend on it,
// so adding a file here changes them.
class Dirs : public ScratchDir {
 protected:
  void SetUp() override {
    // Must come first, since the relative names below are resolved against the current directory.
    ScratchDir::SetUp();
    writeFile("alpha.txt", "12345");
    writeFile("beta.prg", "x");
    writeFile("noext", "abc");
    writeFile(".hidden", "h");
    std::filesystem::create_directory("sub");
    writeFile("sub/inner.txt", "inner");
  }
  // Takes the first column of each row and keeps the row order, so comparing the result also
  // checks the sorting.
  static std::vector<std::string> names(const Value& rows) {
    std::vector<std::string> out;
    for (const Value& r : rows.items()) out.push_back(r.items()[0].str());
    return out;
  }
};

TEST_F(Dirs, DirectoryMasksAndAttributes) {
  using V = std::vector<std::string>;
  // With no attributes, directories and hidden files are left out; D adds directories including .
  // and .., and H adds hidden files. The mask *.* also matches a name without a dot. A bare
  // directory name matches the directory itself and so needs D, while a trailing slash lists what
  // is inside.
  struct Case {
    const char* mask;
    const char* attr;
    V want;
  } cases[] = {
      {"*.txt", "", {"alpha.txt"}},
      {"*.*", "", {"alpha.txt", "beta.prg", "noext"}},
      {"*", "", {"alpha.txt", "beta.prg", "noext"}},
      {"", "", {"alpha.txt", "beta.prg", "noext"}},
      {"*", "D", {".", "..", "alpha.txt", "beta.prg", "noext", "sub"}},
      {"*", "H", {".hidden", "alpha.txt", "beta.prg", "noext"}},
      {"?eta.*", "", {"beta.prg"}},
      {"sub/*.txt", "", {"inner.txt"}},
      {"sub/", "", {"inner.txt"}},
      {"alpha.txt", "", {"alpha.txt"}},
      {"sub", "", {}},
      {"sub", "D", {"sub"}},
      {"missing/*", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(fn("DIRECTORY", {S(c.mask), S(c.attr)})), c.want) << c.mask << "/" << c.attr;
}

TEST_F(Dirs, DirectoryRows) {
  ::chmod("beta.prg", 0444);
  Value rows = fn("DIRECTORY", {S("*"), S("D")});
  // Indexing by name frees the checks from row order, and at() throws if an expected entry is
  // absent.
  std::map<std::string, Value> byName;
  for (const Value& r : rows.items()) byName[r.items()[0].str()] = r;
  const auto& alpha = byName.at("alpha.txt").items();
  // An ASSERT, because the lines below index up to element 4.
  ASSERT_EQ(alpha.size(), 5u);
  EXPECT_EQ(alpha[1].toInt(), 5);
  EXPECT_TRUE(alpha[2].isDate());
  EXPECT_GT(alpha[2].asDate(), 0);
  // Eight characters with a colon at index 2 fit hh:mm:ss; the time itself depends on the run.
  EXPECT_EQ(alpha[3].str().size(), 8u);
  EXPECT_EQ(alpha[3].str()[2], ':');
  EXPECT_EQ(alpha[4].str(), "A");
  // The file was made read-only above, which puts R before the archive letter.
  EXPECT_EQ(byName.at("beta.prg").items()[4].str(), "RA");
  EXPECT_EQ(byName.at("sub").items()[4].str(), "D");
  EXPECT_EQ(byName.at("sub").items()[1].toInt(), 0);
}

// ADIR returns the number of matches, not of elements filled: three files match although the first
// array holds two. It fills the arrays in place, drops what does not fit and leaves spare elements
// NIL.
TEST_F(Dirs, AdirFillsWhatTheArraysHold) {
  Value names = Value::newArray(2), sizes = Value::newArray(5);
  EXPECT_EQ(fn("ADIR", {S("*.*"), names, sizes}).toInt(), 3);
  EXPECT_EQ(names.items()[0].str(), "alpha.txt");
  EXPECT_EQ(names.items()[1].str(), "beta.prg");
  EXPECT_EQ(sizes.items()[0].toInt(), 5);
  // The third match is noext with its 3 bytes, so sizes goes on past the point where names was
  // full.
  EXPECT_EQ(sizes.items()[2].toInt(), 3);
  EXPECT_TRUE(sizes.items()[3].isNil());
  Value attrs = Value::newArray(10);
  // Unwanted arrays are passed as NIL to reach the sixth argument. The seven entries are ., ..,
  // .hidden, alpha.txt, beta.prg, noext and sub, which puts .hidden at index 2.
  EXPECT_EQ(fn("ADIR", {S("*"), Value(), Value(), Value(), Value(), attrs}).toInt(), 7)
      << "an attribute array adds hidden files and directories";
  EXPECT_EQ(attrs.items()[0].str(), "D") << ".";
  EXPECT_EQ(attrs.items()[2].str(), "HA") << ".hidden";
  EXPECT_EQ(fn("ADIR", {S("*.none")}).toInt(), 0);
}

TEST_F(Dirs, FileFindsNamesAndPatterns) {
  // Names are case-sensitive, a directory counts as found, and the pattern noext.* accepts the
  // name without any extension. An empty name finds nothing.
  struct Case {
    const char* spec;
    bool want;
  } cases[] = {
      {"alpha.txt", true}, {"ALPHA.TXT", false}, {"*.txt", true}, {"*.dbf", false},
      {"noext.*", true},   {"sub", true},        {"sub/inner.txt", true}, {"sub/*.prg", false},
      {"", false},         {"a*a.t?t", true},    {"missing/x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(fn("FILE", {S(c.spec)}).asLogical(), c.want) << c.spec;
  EXPECT_FALSE(fn("FILE", {N(1)}).asLogical());
}

TEST_F(Dirs, NameSplitAndMerge) {
  // The path runs through the last slash, and the extension starts at the last dot, so
  // archive.tar.gz splits into archive.tar and .gz. A dot that begins the name starts no
  // extension, which keeps .bashrc whole.
  struct Case {
    const char* full;
    const char* path;
    const char* name;
    const char* ext;
  } cases[] = {
      {"/a/b/c.txt", "/a/b/", "c", ".txt"},
      {"c", "", "c", ""},
      {"dir/archive.tar.gz", "dir/", "archive.tar", ".gz"},
      {".bashrc", "", ".bashrc", ""},
      {"dir/", "dir/", "", ""},
      {"x.", "", "x", "."},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    // The parts come back through reference arguments, so each row gets new cells and the results
    // are read with deref().
    Value p = byRef(Value()), n = byRef(Value()), e = byRef(Value()), d = byRef(Value());
    fn("HB_FNAMESPLIT", {S(c.full), p, n, e, d});
    EXPECT_EQ(p.deref().str(), c.path) << c.full;
    EXPECT_EQ(n.deref().str(), c.name) << c.full;
    EXPECT_EQ(e.deref().str(), c.ext) << c.full;
    EXPECT_EQ(d.deref().str(), "") << c.full;
  }
  // The slash and the dot are added only where they are lacking, and a NIL path acts like an empty
  // one.
  struct Merge {
    Value path, name, ext;
    const char* want;
  } merges[] = {
      {S("dir"), S("x"), S("prg"), "dir/x.prg"},
      {S("dir/"), S("x"), S(".prg"), "dir/x.prg"},
      {S(""), S("x"), S(""), "x"},
      {Value(), S("x"), S("mem"), "x.mem"},
      {S("/tmp/"), S(""), S(""), "/tmp/"},
  };
  for (const Merge& m : merges) EXPECT_EQ(fn("HB_FNAMEMERGE", {m.path, m.name, m.ext}).str(), m.want);
}

TEST_F(Dirs, SizesAndTemporaryFiles) {
  EXPECT_EQ(fn("HB_FSIZE", {S("alpha.txt")}).toInt(), 5);
  EXPECT_EQ(fn("FERROR").toInt(), 0);
  // A size of 0 could also be an empty file; FERROR tells the two apart.
  EXPECT_EQ(fn("HB_FSIZE", {S("missing")}).toInt(), 0);
  EXPECT_EQ(fn("FERROR").toInt(), 2);

  Value name = byRef(S(""));
  Value h = fn("HB_FTEMPCREATE", {S(dir_.string()), S("vx"), N(0), name});
  // Handles 0 to 2 are the standard streams, so a newly opened file must come above them.
  ASSERT_GT(h.toInt(), 2);
  std::string made = name.deref().str();
  EXPECT_EQ(std::filesystem::path(made).parent_path(), dir_);
  // rfind with position 0 tests for a prefix: it returns 0 only if the name starts with vx.
  EXPECT_EQ(std::filesystem::path(made).filename().string().rfind("vx", 0), 0u);
  EXPECT_EQ(fn("FWRITE", {h, S("temp")}).toInt(), 4);
  EXPECT_TRUE(fn("FCLOSE", {h}).asLogical());
  EXPECT_EQ(readFile(made), "temp");
  // A prefix holding a path separator is refused, as it would put the file outside the directory
  // asked for.
  EXPECT_EQ(fn("HB_FTEMPCREATE", {S(dir_.string()), S("../x"), N(0), name}).toInt(), -1);

  // Unlike HB_FTEMPCREATE, this returns just a name and leaves no file behind.
  std::string other = fn("HB_FTEMPNAME", {S(dir_.string()), S("vx")}).str();
  EXPECT_FALSE(other.empty());
  EXPECT_NE(other, made);
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(Dirs, CurrentDirectoryAndDisk) {
  std::string cur = fn("CURDIR").str();
  // CURDIR leaves out the leading slash, so it is added before comparing.
  EXPECT_EQ("/" + cur, std::filesystem::current_path().string());
  EXPECT_EQ(fn("CURDRIVE").str(), "");
  EXPECT_GT(fn("DISKSPACE").asDouble(), 0);
  double total = fn("HB_DISKSPACE", {S("."), N(3)}).asDouble();
  double used = fn("HB_DISKSPACE", {S("."), N(2)}).asDouble();
  double freeAll = fn("HB_DISKSPACE", {S("."), N(1)}).asDouble();
  // Others write to the disk between the calls: equal within a margin.
  EXPECT_NEAR(total, used + freeAll, total * 0.01);
  // As with HB_FSIZE, failure gives 0 and the reason is left in FERROR.
  EXPECT_EQ(fn("HB_DISKSPACE", {S("/no/such/dir"), N(0)}).toInt(), 0);
  EXPECT_EQ(fn("FERROR").toInt(), 2);
}

}  // namespace

namespace {

// SET DEFAULT and SET PATH, restored when the test ends.
class DefaultAndPath : public Dirs {
 protected:
  // Settings 7 and 6 belong to the whole program. Left set, they would make later tests search sub
  // as well.
  void TearDown() override {
    fn("SET", {N(7), S("")});
    fn("SET", {N(6), S("")});
    Dirs::TearDown();
  }
};

// A bare name is looked for in the default directory, then in the current one, then along the
// path.
TEST_F(DefaultAndPath, FileSearchesDefaultThenPath) {
  EXPECT_FALSE(fn("FILE", {S("inner.txt")}).asLogical());
  fn("SET", {N(7), S("sub")});
  EXPECT_TRUE(fn("FILE", {S("inner.txt")}).asLogical());
  EXPECT_TRUE(fn("FILE", {S("inn*.txt")}).asLogical());
  EXPECT_TRUE(fn("FILE", {S("alpha.txt")}).asLogical()) << "the current directory comes next";
  fn("SET", {N(7), S("")});
  // The path is a list separated by semicolons; an entry that does not exist is passed over and
  // the search goes on to sub.
  fn("SET", {N(6), S("nowhere;sub")});
  EXPECT_TRUE(fn("FILE", {S("inner.txt")}).asLogical());
  EXPECT_TRUE(fn("FILE", {S("*.txt")}).asLogical());
  EXPECT_FALSE(fn("FILE", {S("sub2/inner.txt")}).asLogical());
}

// FOPEN and FCREATE ignore the default directory: inner.txt exists in sub but is not opened, and
// made.txt lands in the current directory.
TEST_F(DefaultAndPath, LowLevelFunctionsUseNamesAsGiven) {
  fn("SET", {N(7), S("sub")});
  EXPECT_EQ(fn("FOPEN", {S("inner.txt")}).toInt(), -1);
  Value h = fn("FCREATE", {S("made.txt")});
  fn("FCLOSE", {h});
  EXPECT_TRUE(std::filesystem::exists("made.txt"));
}

TEST_F(DefaultAndPath, MemoryFilesGoToTheDefaultDirectory) {
  fn("SET", {N(7), S("sub/")});
  xrt::memvar::declarePublic(xrt::intern("DPVAR"), N(1));
  fn("__MSAVE", {S("saved"), S("DPVAR"), L(true)});
  EXPECT_TRUE(std::filesystem::exists("sub/saved.mem"));
  fn("__MSAVE", {S("other.dat"), S("DPVAR"), L(true)});
  EXPECT_TRUE(std::filesystem::exists("sub/other.dat")) << "an extension given is kept";
  // Changes the variable after saving, so that the 1 read back can only come from the file.
  xrt::intern("DPVAR")->memvar->v = N(5);
  fn("__MRESTORE", {S("saved"), L(true)});
  EXPECT_EQ(xrt::intern("DPVAR")->memvar->v.toInt(), 1);
  // Removes the public variable by emptying its cell and scope, as the symbol itself outlives the
  // test.
  xrt::intern("DPVAR")->memvar = xrt::Rc<xrt::VarCell>();
  xrt::intern("DPVAR")->memvarScope = 0;
}

}  // namespace
