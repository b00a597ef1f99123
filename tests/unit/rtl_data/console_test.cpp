// Console routing: positioned output on the stream, SET CONSOLE, the
// alternate file, the printer and the device.
#include <unistd.h>

#include <filesystem>

#include "script.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test a clean runtime state and a directory of its own. The settings are global to the
// process, so they are reset before and after each test; otherwise an open file or a hidden
// console would carry over to the next.
class ConsoleRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    rtltest::resetState();
    dir_ = fs::temp_directory_path() / ("rtl_data_console_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Reset comes before the removal, as settings may still name files in the directory.
    rtltest::resetState();
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Runs the statements, returns the stream output.
  std::string run(std::vector<std::string_view> prog) { return rtltest::runScript(prog); }
  fs::path dir_;
};

// One script with the exact stream output it must give; name only labels a failure.
struct StreamCase {
  const char* name;
  std::vector<std::string_view> prog;
  const char* output;
};

// Positioned output on a stream: down n rows writes n line ends, back on the
// same row (or up) starts a new line, right writes blanks.
const StreamCase kStream[] = {
    {"say at origin", {"DevPos(0, 0)", "DevOut('ab')"}, "ab"},
    {"down and right", {"DevPos(2, 3)", "DevOut('ab')"}, "\n\n   ab"},
    {"same row onward", {"DevPos(1, 2)", "DevOut('a')", "DevPos(1, 5)", "DevOut('b')"}, "\n  a  b"},
    {"same row back", {"DevPos(1, 4)", "DevOut('a')", "DevPos(1, 1)", "DevOut('b')"}, "\n    a\n b"},
    {"row up", {"DevPos(3, 0)", "DevOut('a')", "DevPos(1, 2)", "DevOut('b')"}, "\n\n\na\n  b"},
    {"continues after say", {"DevPos(0, 2)", "DevOut('ab')", "DevOut('cd')"}, "  abcd"},
    {"? after say", {"DevPos(1, 2)", "DevOut(5)", "QOut('x')"}, "\n           5\nx"},
    {"SetPos then ??", {"SetPos(4, 7)", "QQOut('x')"}, "x"},
    {"say of each type", {"DevOut(NIL)", "DevOut(.T.)", "DevOut(SToD('20240101'))", "DevOut({1})"}, "NIL.T.01/01/24"},
    {"DevOutPict", {"DevPos(0, 0)", "DevOutPict('abc', '@!')"}, "ABC"},
    {"DevOutPict needs a picture", {"DevOutPict('abc')"}, ""},
    {"console off hides ?", {"Set(17, .F.)", "QOut('hidden')", "QQOut('also')", "Set(17, .T.)", "QOut('shown')"}, "\nshown"},
    {"console off keeps say", {"Set(17, .F.)", "DevPos(0, 1)", "DevOut('say')"}, " say"},
    {"OutStd ignores console", {"Set(17, .F.)", "OutStd('a', 1, NIL)"}, "a          1 NIL"},
};

// Output depends on where the cursor was left: in "same row onward" the 'a' ends at column 3, so
// going to 5 writes two blanks. SetPos writes nothing at all, which is why its case gives just
// "x".
TEST_F(ConsoleRouting, StreamPositions) {
  for (const StreamCase& c : kStream) {
    // Each script must start at row 0, column 0, or the line ends written by DevPos would depend
    // on the script before.
    rtltest::resetState();
    EXPECT_EQ(run(c.prog), c.output) << c.name;
  }
}

// The steps are one continuous sequence without a reset, so their order matters. QOut moves to the
// next row before writing, giving row 1, column 3 for 'abc'; QQOut goes on to column 5. Negative
// positions end at 0, 0.
TEST_F(ConsoleRouting, CursorFollowsOutput) {
  rtltest::Capture cap;
  struct Step { const char* stmt; int row; int col; };
  const Step steps[] = {
      {"QOut('abc')", 1, 3},   {"QQOut('de')", 1, 5},    {"DevPos(5, 10)", 5, 10},
      {"DevOut('xy')", 5, 12}, {"SetPos(2, 0)", 2, 0},   {"QOut()", 3, 0},
      {"OutStd('1234')", 3, 4}, {"SetPos(-1, -5)", 0, 0},
  };
  for (const Step& s : steps) {
    xrt::macro::evaluate(s.stmt);
    EXPECT_EQ(xrt::macro::evaluate("Row()").asInteger(), s.row) << s.stmt;
    EXPECT_EQ(xrt::macro::evaluate("Col()").asInteger(), s.col) << s.stmt;
  }
  // Numbers are shown ten wide. 24 is the last row counted from 0, so there are 25.
  EXPECT_EQ(rtltest::show("MaxRow()"), "        24");
  EXPECT_EQ(rtltest::show("MaxCol()"), "        79");
}

// 40 line ends would lead to row 40; the row must stop at 24.
TEST_F(ConsoleRouting, BottomRowScrolls) {
  rtltest::Capture cap;
  for (int i = 0; i < 40; ++i) xrt::macro::evaluate("QOut(1)");
  EXPECT_EQ(xrt::macro::evaluate("Row()").asInteger(), 24);
}

TEST_F(ConsoleRouting, OutErrGoesToStandardError) {
  rtltest::Capture cap;
  xrt::macro::evaluate("OutErr('oops', 2)");
  EXPECT_EQ(cap.err(), "oops          2");
  // Nothing may appear on standard output as well.
  EXPECT_EQ(cap.take(), "");
}

// Set(19) names the file, Set(18) switches the copying on and Set(17) the console. The file
// receives what QOut and QQOut write, even with the console off, but not DevOut. All settings stay
// in force from step to step.
TEST_F(ConsoleRouting, AlternateFile) {
  std::string file = path("alt");
  rtltest::Capture cap;
  xrt::macro::evaluate("Set(19, '" + file + "')");
  // A name without an extension gets ".txt".
  EXPECT_EQ(rtltest::show("Set(19)"), file + ".txt");
  // Naming the file is not enough: nothing is copied until Set(18) is on.
  xrt::macro::evaluate("QOut('not yet')");
  xrt::macro::evaluate("Set(18, 'ON')");
  xrt::macro::evaluate("QOut('one', 1)");
  xrt::macro::evaluate("DevOut('say is not echoed')");
  xrt::macro::evaluate("Set(17, .F.)");
  xrt::macro::evaluate("QQOut(' two')");
  xrt::macro::evaluate("Set(19, '')");  // closes the file
  xrt::macro::evaluate("QOut('after close')");
  EXPECT_EQ(rtltest::readFile(file + ".txt"), "\none          1 two");
  // ' two' and 'after close' are missing because the console was already off.
  EXPECT_EQ(cap.take(), "\nnot yet\none          1say is not echoed");

  // ADDITIVE appends; without it the file starts again.
  xrt::macro::evaluate("Set(19, '" + file + ".txt', .T.)");
  xrt::macro::evaluate("QOut('more')");
  xrt::macro::evaluate("Set(19, '')");
  EXPECT_EQ(rtltest::readFile(file + ".txt"), "\none          1 two\nmore");
  // Without the third argument the earlier content is lost: only "new" remains.
  xrt::macro::evaluate("Set(19, '" + file + ".txt')");
  xrt::macro::evaluate("QOut('new')");
  xrt::macro::evaluate("Set(19, '')");
  EXPECT_EQ(rtltest::readFile(file + ".txt"), "\nnew");
}

TEST_F(ConsoleRouting, AlternateFileThatCannotBeCreated) {
  // Missing parent directories make the creation fail whatever rights the test runs with.
  std::string file = path("no/such/dir/alt.txt");
  // The error block passes over the failure (default): the name is kept.
  EXPECT_EQ(rtltest::errorOf("Set(19, '" + file + "')"), "TERM/2013 " + file);
}

// Follows the print head through both ways of printing: the copy of console output under Set(23),
// and DevPos and DevOut with the device set to PRINTER. Each new line starts with the margin of 2
// blanks. The checks on PRow and PCol rely on all the steps before them.
TEST_F(ConsoleRouting, PrinterAndDevice) {
  std::string file = path("out.prn");
  rtltest::Capture cap;
  xrt::macro::evaluate("Set(24, '" + file + "')");
  xrt::macro::evaluate("Set(25, 2)");  // margin
  xrt::macro::evaluate("Set(23, .T.)");
  xrt::macro::evaluate("QOut('line', 1)");
  EXPECT_EQ(xrt::macro::evaluate("PRow()").asInteger(), 1);
  // 'line' is 4 characters, the separator 1 and the number 10, which makes 15 after the margin.
  EXPECT_EQ(xrt::macro::evaluate("PCol()").asInteger(), 2 + 15);
  xrt::macro::evaluate("Set(23, .F.)");
  xrt::macro::evaluate("Set(20, 'PRINTER')");
  // From row 1 to row 3 are two line ends, then 2 + 4 blanks.
  xrt::macro::evaluate("DevPos(3, 4)");
  xrt::macro::evaluate("DevOut('at 3,4')");
  EXPECT_EQ(xrt::macro::evaluate("PRow()").asInteger(), 3);
  EXPECT_EQ(xrt::macro::evaluate("PCol()").asInteger(), 2 + 4 + 6);
  xrt::macro::evaluate("DevPos(3, 1)");  // left of the head: carriage return
  xrt::macro::evaluate("DevOut('b')");
  // Paper cannot go back: a form feed and a return start a new page at row 0, and one line end
  // leads to row 1.
  xrt::macro::evaluate("DevPos(1, 0)");  // above the head: new page
  xrt::macro::evaluate("DevOut('c')");
  xrt::macro::evaluate("__Eject()");
  EXPECT_EQ(xrt::macro::evaluate("PRow()").asInteger(), 0);
  // Changes only the counters; the file shows no byte for it.
  xrt::macro::evaluate("SetPrc(7, 9)");
  EXPECT_EQ(xrt::macro::evaluate("PRow()").asInteger(), 7);
  EXPECT_EQ(xrt::macro::evaluate("PCol()").asInteger(), 9);
  xrt::macro::evaluate("Set(20, 'SCREEN')");
  xrt::macro::evaluate("DevOut('screen')");
  xrt::macro::evaluate("Set(24, '')");
  EXPECT_EQ(rtltest::readFile(file), "\n  line          1\n\n      at 3,4\r   b\x0C\r\n  c\x0C\r");
  // What went to the printer as the device does not show on the screen; the copied QOut line does.
  EXPECT_EQ(cap.take(), "\nline          1screen");
}

TEST_F(ConsoleRouting, PrintFileGetsDefaultExtension) {
  std::string file = path("report");
  xrt::macro::evaluate("Set(24, '" + file + "')");
  EXPECT_EQ(rtltest::show("Set(24)"), file + ".prn");
  xrt::macro::evaluate("Set(24, '')");
  // The file is created by the setting alone, although nothing was printed.
  EXPECT_TRUE(fs::exists(file + ".prn"));
}

// Each row starts from the colors the one before it left, so the order matters. A pair not given
// is kept, as the first is in ",R/G". When the second pair is given without the fifth, the fifth
// takes its value. Numbers are turned into letters, so 7/1 reads W/B, and an empty string brings
// back the defaults.
TEST_F(ConsoleRouting, SetColor) {
  struct Row { const char* spec; const char* after; };
  const Row rows[] = {
      {"W+/B", "W+/B,N/W,N/N,N/N,N/W"},
      {"GR+/B,W/R", "GR+/B,W/R,N/N,N/N,W/R"},
      {"\"BG*/RB\"", "BG/RB*,W/R,N/N,N/N,W/R"},
      {",R/G", "BG/RB*,R/G,N/N,N/N,R/G"},
      {"7/1,15/0,0/0,0/0,14/4", "W/B,W+/N,N/N,N/N,GR+/R"},
      {"I", "N/W,W+/N,N/N,N/N,GR+/R"},
      {"", "W/N,N/W,N/N,N/N,N/W"},
  };
  for (const Row& r : rows) {
    xrt::macro::evaluate(std::string("SetColor('") + r.spec + "')");
    EXPECT_EQ(rtltest::show("SetColor()"), r.after) << r.spec;
    EXPECT_EQ(rtltest::show("Set(15)"), r.after) << r.spec;
  }
}

}  // namespace

namespace {

// Without SET PRINTER TO (or after an empty one) the printer is the file
// "PRN" in the current directory.
TEST(ConsolePrinter, DefaultDevice) {
  rtltest::resetState();
  fs::path dir = fs::temp_directory_path() / ("rtl_data_prn_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path old = fs::current_path();
  // "PRN" is created in the current directory, so the test moves to its own. The checks further
  // down are EXPECT, which go on after a failure, so a failed one does not prevent the return to
  // the old directory.
  fs::current_path(dir);
  {
    rtltest::Capture cap;
    xrt::macro::evaluate("Set(23, .T.)");
    xrt::macro::evaluate("QOut('to prn')");
    xrt::macro::evaluate("Set(24, 'other')");
    xrt::macro::evaluate("QOut('to other')");
    // An empty name leads back to "PRN". Its first line is kept and the next is added after it, as
    // the check below shows.
    xrt::macro::evaluate("Set(24, '')");
    xrt::macro::evaluate("QOut('prn again')");
    // Resets inside the block, before the two files are read.
    rtltest::resetState();
  }
  EXPECT_EQ(rtltest::readFile("PRN"), "\nto prn\nprn again");
  EXPECT_EQ(rtltest::readFile("other.prn"), "\nto other");
  // Leaves the directory before it is removed.
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace

namespace {

// TEXT TO FILE copies the lines into the file; TEXT TO PRINTER prints them.
TEST_F(ConsoleRouting, TextToFileAndPrinter) {
  // Covers both targets of __TextSave in one run. Lines sent to the file or the printer still go
  // to the screen, so the captured output holds all five.
  std::string file = path("text.txt");
  std::string prn = path("text.prn");
  rtltest::Capture cap;
  xrt::macro::evaluate("__TextSave('" + file + "')");
  xrt::macro::evaluate("QOut('line 1')");
  xrt::macro::evaluate("QOut('line 2')");
  xrt::macro::evaluate("__TextRestore()");
  xrt::macro::evaluate("QOut('after')");
  // No explicit close is needed before reading: __TextRestore has finished the file, and 'after'
  // is not in it.
  EXPECT_EQ(rtltest::readFile(file), "\nline 1\nline 2");
  // The two settings used for the file are back to off and empty.
  EXPECT_EQ(rtltest::show("Set(21)"), ".F.");
  EXPECT_EQ(rtltest::show("Set(22)"), "");
  // Names the print file first; __TextSave('PRINTER') then only switches Set(23) on, and
  // __TextRestore switches it off again.
  xrt::macro::evaluate("Set(24, '" + prn + "')");
  xrt::macro::evaluate("__TextSave('PRINTER')");
  EXPECT_EQ(rtltest::show("Set(23)"), ".T.");
  xrt::macro::evaluate("QOut('printed')");
  xrt::macro::evaluate("__TextRestore()");
  EXPECT_EQ(rtltest::show("Set(23)"), ".F.");
  xrt::macro::evaluate("QOut('not printed')");
  // Closes the print file so that its text can be read.
  xrt::macro::evaluate("Set(24, '')");
  EXPECT_EQ(rtltest::readFile(prn), "\nprinted");
  EXPECT_EQ(cap.take(), "\nline 1\nline 2\nafter\nprinted\nnot printed");
}

}  // namespace
