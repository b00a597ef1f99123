// The low-level file part of the oracle script files.prg, call by call, with
// the lines it prints compared to files.out.
#include "../../../runtime/rtl/file_support.hpp"
#include "sys_test_support.hpp"

using namespace systest;

namespace {

// Replays file calls on real files in a scratch directory and checks the text they would print
// against a recorded output. The test collects one string per output line, then compares that list
// from the top with the lines loaded here. The calls form one long sequence: handle, file
// position, error code and the files on disk carry over from step to step, so moving or dropping a
// call changes later lines. The recording is read after the working directory has moved, so
// VX_SHARED_DIR must be an absolute path.
std::vector<std::string> oracleLines() {
  std::string text = readFile(std::filesystem::path(VX_SHARED_DIR) / "oracle" / "files.out");
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string l;
  std::getline(in, l);  // the output starts with a line end
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

// The script starts in a fresh process: FERROR() is 0.
class FilesOracle : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    // The code is kept outside the fixture, so a failure in an earlier test of the same process
    // would otherwise show up in the first line.
    xrt::files::setFError(0);
  }
};

TEST_F(FilesOracle, LowLevelFileLinesMatch) {
  std::vector<std::string> got;
  // Elements of a braced list are evaluated from left to right, so an FERROR call placed last in a
  // line reports on the calls before it in that line.
  auto say = [&](std::initializer_list<Value> v) { got.push_back(line(v)); };
  Value h;

  say({S("FError at start:"), fn("FERROR")});
  h = fn("FCREATE", {S("ot_one.txt")});
  // Handle numbers can differ between runs, so only the sign test goes into the line.
  say({S("FCreate:"), L(h.toInt() > 0), fn("FERROR")});
  // Count 3 is shorter than " World" and count 10 is longer than "abc". With 5, 3 and 3 bytes
  // written the file holds "Hello Woabc", 11 bytes, which the seek offsets below rely on.
  say({S("FWrite:"), fn("FWRITE", {h, S("Hello")}), fn("FWRITE", {h, S(" World"), N(3)}),
       fn("FWRITE", {h, S("abc"), N(10)}), fn("FWRITE", {h, S("")})});
  say({S("FError after write:"), fn("FERROR")});
  say({S("FSeek current/end:"), fn("FSEEK", {h, N(0), N(1)}), fn("FSEEK", {h, N(0), N(2)})});
  say({S("FSeek start:"), fn("FSEEK", {h, N(0)}), fn("FSEEK", {h, N(2), N(0)}), fn("FSEEK", {h, N(3), N(1)}),
       fn("FSEEK", {h, N(-2), N(1)})});
  say({S("FSeek from end:"), fn("FSEEK", {h, N(-1), N(2)}), fn("FSEEK", {h, N(-11), N(2)})});
  say({S("FSeek before start stays:"), fn("FSEEK", {h, N(4)}), fn("FSEEK", {h, N(-100), N(0)}),
       fn("FSEEK", {h, N(-10), N(1)}), fn("FSEEK", {h, N(0), N(1)})});
  say({S("FSeek past end:"), fn("FSEEK", {h, N(100), N(0)}), fn("FSEEK", {h, N(0), N(2)})});
  say({S("FClose:"), fn("FCLOSE", {h}), fn("FERROR")});
  say({S("FClose again:"), fn("FCLOSE", {h}), fn("FERROR")});
  say({S("File:"), fn("FILE", {S("ot_one.txt")}), fn("FILE", {S("ot_missing.txt")}), fn("FILE", {S("ot_*.txt")}),
       fn("FILE", {S("ot_?ne.txt")})});

  h = fn("FOPEN", {S("ot_one.txt")});
  say({S("FOpen:"), L(h.toInt() > 0), fn("FERROR")});
  Value buf = byRef(S("    "));
  say({S("FRead 4:"), fn("FREAD", {h, buf, N(4)}), buf.deref()});
  Value n = fn("FREAD", {h, buf, N(2)});
  say({S("FRead 2 into 4:"), n, buf.deref(), fn("FSEEK", {h, N(0), N(1)})});
  // After 6 bytes read, 5 remain: the request for 3 takes "Woa", the one for 100 can get only
  // "bc", and the last one starts at the end of the file.
  say({S("FReadStr:"), fn("FREADSTR", {h, N(3)}), fn("FREADSTR", {h, N(100)}),
       S("[" + fn("FREADSTR", {h, N(5)}).str() + "]"), fn("FERROR")});
  buf = byRef(S("          "));
  n = fn("FREAD", {h, buf, N(10)});
  say({S("FRead at end:"), n, S("[" + buf.deref().str() + "]")});
  fn("FSEEK", {h, N(0)});
  buf = byRef(S("   "));
  n = fn("FREAD", {h, buf, N(3)});
  say({S("FRead whole buffer:"), n, buf.deref()});
  say({S("FWrite on read-only:"), fn("FWRITE", {h, S("x")})});
  fn("FCLOSE", {h});

  say({S("FOpen missing:"), fn("FOPEN", {S("ot_missing.txt")}), fn("FERROR")});
  say({S("FClose bad handle:"), fn("FCLOSE", {N(-1)}), fn("FERROR")});
  say({S("FWrite bad handle:"), fn("FWRITE", {N(-1), S("x")}), fn("FERROR")});
  say({S("FError keeps its value:"), fn("FERROR")});

  h = fn("FOPEN", {S("ot_one.txt"), N(2)});
  say({S("FOpen read-write:"), L(h.toInt() > 0), fn("FSEEK", {h, N(0), N(2)}),
       fn("FWRITE", {h, S(std::string("\0\xFFz", 3))}), fn("FSEEK", {h, N(0), N(2)})});
  // Offset 11 is the old end of the file, where the three bytes were just appended.
  fn("FSEEK", {h, N(11)});
  buf = byRef(S("   "));
  n = fn("FREAD", {h, buf, N(3)});
  const std::string& b = buf.deref().str();
  // Without the cast to unsigned char, byte 0xFF would print as -1 where char is signed.
  say({S("FRead binary:"), n, N(static_cast<unsigned char>(b[0])), N(static_cast<unsigned char>(b[1])),
       S(b.substr(2))});
  fn("FCLOSE", {h});
  h = fn("FCREATE", {S("ot_bin.dat")});
  // The explicit length 8 is needed because a string built from the bare literal would end at the
  // first Chr(0).
  fn("FWRITE", {h, S(std::string("ab\0cd\0\0e", 8))});
  fn("FCLOSE", {h});
  h = fn("FOPEN", {S("ot_bin.dat")});
  Value r = fn("FREADSTR", {h, N(5)});
  say({S("FReadStr stops at Chr(0):"), N(static_cast<int64_t>(r.str().size())), r, fn("FSEEK", {h, N(0), N(1)})});
  r = fn("FREADSTR", {h, N(5)});
  say({S("FReadStr at Chr(0):"), N(static_cast<int64_t>(r.str().size())), fn("FSEEK", {h, N(0), N(1)})});
  fn("FCLOSE", {h});
  std::string memo = fn("MEMOREAD", {S("ot_bin.dat")}).str();
  say({S("MemoRead binary:"), N(static_cast<int64_t>(memo.size())), N(static_cast<unsigned char>(memo[2]))});

  h = fn("FCREATE", {S("ot_bin.dat")});
  say({S("FCreate existing:"), L(h.toInt() > 0), fn("FSEEK", {h, N(0), N(2)})});
  fn("FCLOSE", {h});

  const std::string twoLines = "line1\r\nline2";
  say({S("MemoWrit:"), fn("MEMOWRIT", {S("ot_two.txt"), S(twoLines)})});
  say({S("MemoRead:"), L(fn("MEMOREAD", {S("ot_two.txt")}).str() == twoLines),
       N(static_cast<int64_t>(fn("MEMOREAD", {S("ot_two.txt")}).str().size()))});
  h = fn("FOPEN", {S("ot_two.txt")});
  say({S("MemoWrit size:"), fn("FSEEK", {h, N(0), N(2)})});
  fn("FCLOSE", {h});
  h = fn("FCREATE", {S("ot_eof.txt")});
  // The literal is split because a hex escape takes every hex digit that follows it, and d, e and
  // f are hex digits.
  fn("FWRITE", {h, S("abc\x1A" "def\x1A")});
  fn("FCLOSE", {h});
  std::string eof = fn("MEMOREAD", {S("ot_eof.txt")}).str();
  say({S("MemoRead with EOF bytes:"), N(static_cast<int64_t>(eof.size())), S(eof.substr(eof.size() - 3))});
  say({S("MemoRead missing:"), L(fn("MEMOREAD", {S("ot_missing.txt")}).str().empty()),
       N(static_cast<int64_t>(fn("MEMOREAD", {S("ot_missing.txt")}).str().size()))});

  say({S("FRename:"), fn("FRENAME", {S("ot_two.txt"), S("ot_four.txt")}), fn("FILE", {S("ot_two.txt")}),
       fn("FILE", {S("ot_four.txt")})});
  say({S("FRename missing:"), fn("FRENAME", {S("ot_missing.txt"), S("ot_x.txt")}), fn("FERROR")});
  say({S("FErase:"), fn("FERASE", {S("ot_one.txt")}), fn("FERASE", {S("ot_four.txt")}),
       fn("FERASE", {S("ot_bin.dat")}), fn("FERASE", {S("ot_eof.txt")})});
  say({S("FErase missing:"), fn("FERASE", {S("ot_one.txt")}), fn("FERROR")});
  say({S("all gone:"), fn("FILE", {S("ot_*.*")})});

  std::vector<std::string> want = oracleLines();
  // The recording may go on past the calls replayed here, so it only has to be at least as long.
  // The check also keeps want[i] in range.
  ASSERT_GE(want.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

}  // namespace
