// File functions on bad paths, bad handles and awkward input: the FERROR()
// codes and failure values, and nothing lost.
#include <sys/stat.h>

#include <functional>

#include "sys_test_support.hpp"

using namespace systest;

namespace {

class FilesEdge : public ScratchDir {};

// Records the error objects raised and answers with a fixed value.
struct ErrorTrap {
  // Kept in the order raised, so an index here stands for the n-th error of the test.
  std::vector<Value> seen;
  Value old;
  // The installed block holds this, so the trap must stay at its address and live as long as the
  // block is in use; the destructor puts the old block back.
  explicit ErrorTrap(Value answer) {
    old = xrt::setErrorBlock(xrt::nativeBlock([this, answer](xrt::Args& a) {
      seen.push_back(a[0]);
      return answer;
    }));
  }
  ~ErrorTrap() { xrt::setErrorBlock(old); }
  // Reads a numeric field by sending its name to the error object. at() throws on an index with no
  // error behind it.
  int64_t field(size_t i, const char* msg) {
    xrt::Value obj = seen.at(i);
    return xrt::call(intern_send(), {obj, S(msg)}).toInt();
  }
  static std::string_view intern_send() { return "__OBJSENDMSG"; }
};

TEST_F(FilesEdge, OpenFailuresSetTheLanguagesCodes) {
  std::filesystem::create_directory("adir");
  writeFile("plain.txt", "x");
  struct Case {
    const char* what;
    // Each call is wrapped in a function so that it runs inside the loop, directly before its
    // FERROR check, and not while the table is built.
    std::function<Value()> call;
    int64_t result;
    int64_t ferror;
  } cases[] = {
      {"missing file", [] { return fn("FOPEN", {S("nope.txt")}); }, -1, 2},
      {"missing directory", [] { return fn("FOPEN", {S("nodir/x.txt")}); }, -1, 3},
      {"a directory", [] { return fn("FOPEN", {S("adir")}); }, -1, 5},
      {"path through a file", [] { return fn("FOPEN", {S("plain.txt/x")}); }, -1, 3},
      {"bad access mode", [] { return fn("FOPEN", {S("plain.txt"), N(3)}); }, -1, 12},
      {"create in missing directory", [] { return fn("FCREATE", {S("nodir/x.txt")}); }, -1, 3},
      {"create over a directory", [] { return fn("FCREATE", {S("adir")}); }, -1, 5},
      {"erase missing", [] { return fn("FERASE", {S("nope.txt")}); }, -1, 2},
      {"erase a directory", [] { return fn("FERASE", {S("adir")}); }, -1, 5},
      {"rename missing", [] { return fn("FRENAME", {S("nope.txt"), S("x.txt")}); }, -1, 2},
      {"rename onto existing", [] { return fn("FRENAME", {S("plain.txt"), S("adir")}); }, -1, 5},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.call().toInt(), c.result) << c.what;
    // Must follow the call at once, because another file function could replace the code. A
    // missing file gives 2 but a missing directory gives 3, and a path that runs through a plain
    // file counts as the latter.
    EXPECT_EQ(fn("FERROR").toInt(), c.ferror) << c.what;
  }
  // The failed create, erase and rename calls must have left both entries as they were.
  EXPECT_EQ(readFile("plain.txt"), "x");
  EXPECT_TRUE(std::filesystem::is_directory("adir"));
}

// The POSIX rename call silently replaces an existing target, so FRENAME has to refuse by itself,
// and both files must keep their contents.
TEST_F(FilesEdge, RenameNeverReplacesAFile) {
  writeFile("a.txt", "A");
  writeFile("b.txt", "B");
  EXPECT_EQ(fn("FRENAME", {S("a.txt"), S("b.txt")}).toInt(), -1);
  EXPECT_EQ(fn("FERROR").toInt(), 5);
  EXPECT_EQ(readFile("a.txt"), "A");
  EXPECT_EQ(readFile("b.txt"), "B");
}

TEST_F(FilesEdge, BadHandlesFailQuietly) {
  // Failure shows in the kind of value each function normally returns: .F., a zero or an empty
  // string. Handle 1 is open, yet FCLOSE refuses it; otherwise the test program would lose its own
  // standard output.
  struct Case {
    const char* what;
    std::function<Value()> call;
    std::string shown;
  } cases[] = {
      {"close never opened", [] { return fn("FCLOSE", {N(12345)}); }, ".F."},
      {"close stdout refused", [] { return fn("FCLOSE", {N(1)}); }, ".F."},
      {"close a string", [] { return fn("FCLOSE", {S("x")}); }, ".F."},
      {"write NIL handle", [] { return fn("FWRITE", {Value(), S("x")}); }, "         0"},
      {"seek bad handle", [] { return fn("FSEEK", {N(999), N(0)}); }, "         0"},
      {"readstr bad handle", [] { return fn("FREADSTR", {N(999), N(5)}); }, ""},
      {"read bad handle", [] { return fn("FREAD", {N(999), byRef(S("  ")), N(2)}); }, "         0"},
  };
  for (auto& c : cases) {
    fn("FERROR");
    EXPECT_EQ(xrt::fmt::display(c.call()), c.shown) << c.what;
    EXPECT_EQ(fn("FERROR").toInt(), 6) << c.what;
  }
}

TEST_F(FilesEdge, ReadNeedsABufferByReference) {
  writeFile("r.txt", "hello");
  Value h = fn("FOPEN", {S("r.txt")});
  // Passed by value, the buffer could not hand anything back, so nothing is read and the file
  // position stays at 0; the next read therefore still starts with "he".
  Value plain = S("     ");
  EXPECT_EQ(fn("FREAD", {h, plain, N(5)}).toInt(), 0);
  EXPECT_EQ(plain.str(), "     ");
  Value ref = byRef(S("xx"));
  // The buffer's length of 2 limits the read, whatever count is asked for.
  EXPECT_EQ(fn("FREAD", {h, ref, N(1000000000000LL)}).toInt(), 2) << "never more than the buffer";
  EXPECT_EQ(ref.deref().str(), "he");
  EXPECT_EQ(fn("FREAD", {h, ref, N(-5)}).toInt(), 0);
  // Two of the five bytes are used up and the negative count took none, so three remain. The huge
  // count must not be allocated up front.
  EXPECT_EQ(fn("FREADSTR", {h, N(1000000000000LL)}).str(), "llo") << "huge counts read what is there";
  EXPECT_TRUE(fn("FCLOSE", {h}).asLogical());
}

// A negative count writes nothing rather than the whole string, and a number is not converted to
// text. Only the second call adds bytes, so the file ends up as "ab".
TEST_F(FilesEdge, WriteLimitsAndNegativeCounts) {
  Value h = fn("FCREATE", {S("w.txt")});
  EXPECT_EQ(fn("FWRITE", {h, S("abcdef"), N(-1)}).toInt(), 0);
  EXPECT_EQ(fn("FWRITE", {h, S("abcdef"), N(2)}).toInt(), 2);
  EXPECT_EQ(fn("FWRITE", {h, N(5)}).toInt(), 0) << "non-string data";
  fn("FCLOSE", {h});
  EXPECT_EQ(readFile("w.txt"), "ab");
}

TEST_F(FilesEdge, NonStringNamesRaiseArgumentErrors) {
  ErrorTrap trap(S("SUBST"));
  EXPECT_EQ(fn("FOPEN", {N(1)}).str(), "SUBST");
  EXPECT_EQ(fn("FCREATE", {Value()}).str(), "SUBST");
  // Stops the test here if an error was not raised, before the fields are read by index.
  ASSERT_EQ(trap.seen.size(), 2u);
  EXPECT_EQ(trap.field(0, "SUBCODE"), 2021);
  EXPECT_EQ(trap.field(1, "SUBCODE"), 2022);
  EXPECT_EQ(trap.field(0, "GENCODE"), xrt::EG_ARG);
}

TEST_F(FilesEdge, MemoWritAndReadRoundTrip) {
  EXPECT_TRUE(fn("MEMOWRIT", {S("m.txt"), S("abc"), L(false)}).asLogical());
  EXPECT_EQ(readFile("m.txt"), "abc") << "lEof .F. writes no end-of-file byte";
  // By default one Chr(26) is added after the text, so three bytes become four; MEMOREAD takes it
  // off again. The lengths are given explicitly because of the Chr(0) inside.
  EXPECT_TRUE(fn("MEMOWRIT", {S("m.txt"), S(std::string("a\0b", 3))}).asLogical());
  EXPECT_EQ(readFile("m.txt"), std::string("a\0b\x1A", 4));
  EXPECT_EQ(fn("MEMOREAD", {S("m.txt")}).str(), std::string("a\0b", 3));
  EXPECT_FALSE(fn("MEMOWRIT", {S("nodir/m.txt"), S("x")}).asLogical());
  EXPECT_EQ(fn("FERROR").toInt(), 3);
  std::filesystem::create_directory("d");
  // A directory or a name that is no string reads as an empty text.
  EXPECT_EQ(fn("MEMOREAD", {S("d")}).str(), "");
  EXPECT_EQ(fn("MEMOREAD", {N(1)}).str(), "");
}

TEST_F(FilesEdge, CopyFile) {
  // Large enough to show a copy that stops after one modest block, and the Chr(0) at 100 would cut
  // short any copy made through C strings.
  std::string big(200000, 'x');
  big[100] = '\0';
  writeFile("src.bin", big);
  EXPECT_TRUE(fn("__COPYFILE", {S("src.bin"), S("dst.bin")}).asLogical());
  EXPECT_EQ(readFile("dst.bin"), big);

  ErrorTrap trap(L(false));  // take the default: give up
  // The same file under another spelling, so comparing the names is not enough. Opening the target
  // for writing would empty the source before it was read.
  EXPECT_FALSE(fn("__COPYFILE", {S("src.bin"), S("./src.bin")}).asLogical());
  EXPECT_EQ(readFile("src.bin"), big) << "copying a file onto itself must not truncate it";
  EXPECT_FALSE(fn("__COPYFILE", {S("missing.bin"), S("x.bin")}).asLogical());
  // The source has to be opened before the target is created, or a failed copy would leave an
  // empty file.
  EXPECT_FALSE(std::filesystem::exists("x.bin"));
  EXPECT_FALSE(fn("__COPYFILE", {S("src.bin"), S("nodir/x.bin")}).asLogical());
  // One error for each refused copy, in call order: onto itself, source not found, and target
  // directory not found.
  ASSERT_EQ(trap.seen.size(), 3u);
  EXPECT_EQ(trap.field(0, "GENCODE"), xrt::EG_CREATE);
  EXPECT_EQ(trap.field(1, "GENCODE"), xrt::EG_OPEN);
  EXPECT_EQ(trap.field(1, "SUBCODE"), 2012);
  EXPECT_EQ(trap.field(1, "OSCODE"), 2);
  EXPECT_EQ(trap.field(2, "OSCODE"), 3);
}

// Answering .T. asks for another try. The block creates the source on its first call, so the
// second attempt succeeds and calls stays at 1.
TEST_F(FilesEdge, CopyFileRetriesWhenAsked) {
  int calls = 0;
  Value old = xrt::setErrorBlock(xrt::nativeBlock([&](xrt::Args&) {
    if (++calls == 1) writeFile("late.txt", "now here");
    return L(true);
  }));
  EXPECT_TRUE(fn("__COPYFILE", {S("late.txt"), S("copy.txt")}).asLogical());
  xrt::setErrorBlock(old);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(readFile("copy.txt"), "now here");
}

TEST_F(FilesEdge, StandardHandlesStayUsable) {
  // Writing to handle 1 is the usual way to reach standard output.
  testing::internal::CaptureStdout();
  // The capture redirects the file descriptor itself, so output that bypasses stdio is caught too.
  EXPECT_EQ(fn("FWRITE", {N(1), S("to stdout")}).toInt(), 9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout");
}

}  // namespace

namespace {

class NulNames : public ScratchDir {};

// A Chr(0) would cut the name short; such names reach no file at all.
TEST_F(NulNames, NamesWithChrZeroReachNoFile) {
  writeFile("real.txt", "keep");
  // Eight characters, the Chr(0) and four more make 13. The operating system stops at the Chr(0)
  // and would take this for real.txt, so an unchecked FERASE or FCREATE would destroy that file.
  const std::string bad("real.txt\0.bak", 13);
  EXPECT_EQ(fn("FOPEN", {S(bad)}).toInt(), -1);
  EXPECT_EQ(fn("FERROR").toInt(), 3);
  EXPECT_EQ(fn("FCREATE", {S(bad)}).toInt(), -1);
  EXPECT_EQ(fn("FERASE", {S(bad)}).toInt(), -1);
  // Here the target is the bad name, so the second argument needs the check as much as the first.
  EXPECT_EQ(fn("FRENAME", {S("real.txt"), S(bad)}).toInt(), -1);
  EXPECT_FALSE(fn("FILE", {S(bad)}).asLogical());
  EXPECT_FALSE(fn("MEMOWRIT", {S(bad), S("x")}).asLogical());
  EXPECT_EQ(fn("MEMOREAD", {S(bad)}).str(), "");
  EXPECT_EQ(fn("HB_FSIZE", {S(bad)}).toInt(), 0);
  EXPECT_EQ(fn("DIRECTORY", {S(bad)}).items().size(), 0u);
  // Still holding its text, the file was neither erased, emptied nor overwritten by the calls
  // above.
  EXPECT_EQ(readFile("real.txt"), "keep");
}

}  // namespace

namespace {

class SpecialFiles : public ScratchDir {};

// Opening a FIFO without a writer or reader must not hang the program, and
// whole-file reads of devices end.
TEST_F(SpecialFiles, FifosAndDevicesDoNotHang) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  // A plain blocking open for reading would wait here until some process opened the pipe for
  // writing.
  Value h = fn("FOPEN", {S("pipe")});
  ASSERT_GE(h.toInt(), 0);
  EXPECT_EQ(fn("FREADSTR", {h, N(10)}).str(), "") << "no writer: end of file";
  EXPECT_TRUE(fn("FCLOSE", {h}).asLogical());
  // Mode 1 opens for writing. With nobody reading, the open must fail at once instead of waiting.
  EXPECT_EQ(fn("FOPEN", {S("pipe"), N(1)}).toInt(), -1) << "no reader";
  EXPECT_EQ(fn("FERROR").toInt(), 5);
  EXPECT_EQ(fn("MEMOREAD", {S("pipe")}).str(), "");
  // This device supplies bytes without end, so a loop reading until end of file would not finish.
  EXPECT_EQ(fn("MEMOREAD", {S("/dev/zero")}).str(), "");
}

}  // namespace
