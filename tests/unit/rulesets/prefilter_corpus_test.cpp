// The matcher's prefilter (and with it the outcomes of its checks kept
// within a call and its scans kept across calls) changes nothing a user
// sees: every corpus file (the preprocessing corpus, the class scripts, the
// oracle scripts, a generated class library and lines that make the scanner
// report), run line by line with the prefilter on and off, gives the same
// output text, messages, console output and array-prefix flag after each
// line.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pp/lineproc.hpp"
#include "pp/ppstate.hpp"
#include "rules/tables.hpp"
#include "test_files.hpp"
#include "test_support.hpp"
#include "xrt/error.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> sourceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c == '\t' ? ' ' : c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// Everything one run shows, line by line.
std::string transcript(const std::vector<std::string>& lines, bool prefilter) {
  auto& st = vx::ppState();
  vx::VX_INITSTD();
  st.bArrayPrefix = false;
  st.cLastInclude.reset();
  st.bRulePrefilter = prefilter;
  std::string console;
  auto saveWrite = st.consoleWrite;
  auto saveWait = st.waitKey;
  st.consoleWrite = [&](std::string_view t) { console += t; };
  st.waitKey = [] {};
  std::string out;
  {
    vx::testing::RecordedMessages recorded;
    for (const std::string& line : lines) {
      console.clear();
      recorded.messages.clear();
      std::string text;
      try {
        text = vx::VX_PREPROLINE(line);
      } catch (const xrt::Break&) {
        text = "<break>";
      }
      out += "= " + text + "|" + (st.bArrayPrefix ? "T" : "F") + "\n";
      for (const std::string& m : recorded.messages) out += "! " + m + "\n";
      if (!console.empty()) out += "> " + console + "|\n";
    }
  }
  const auto& t = vx::ruleTables();
  out += "tables " + std::to_string(t.defines.size()) + " " + std::to_string(t.translates.size()) + " " +
         std::to_string(t.commands.size()) + "\n";
  st.consoleWrite = saveWrite;
  st.waitKey = saveWait;
  st.bRulePrefilter = true;
  st.nIfDefDepth = 0;
  st.aIfDefStates.clear();
  return out;
}

void expectSame(const std::string& name, const std::vector<std::string>& lines) {
  SCOPED_TRACE(name);
  const std::string off = transcript(lines, false);
  const std::string on = transcript(lines, true);
  if (on == off) return;
  size_t at = 0;
  while (at < on.size() && at < off.size() && on[at] == off[at]) ++at;
  const size_t from = off.rfind('\n', at) == std::string::npos ? 0 : off.rfind('\n', at) + 1;
  ADD_FAILURE() << name << " differs\n  without: " << off.substr(from, off.find('\n', at) - from)
                << "\n  with:    " << on.substr(from, on.find('\n', at) - from);
}

std::vector<fs::path> prgFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".prg") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(PrefilterCorpus, FilesGiveTheSameTranscript) {
  const fs::path source(VX_SOURCE_DIR);
  std::vector<fs::path> files;
  for (const fs::path& dir : {source / "tests/golden/pp", source / "tests/golden/pp/vx", source / "tests/golden/classes",
                              source / "tests/golden/lang", fs::path(VX_SHARED_DIR) / "oracle"})
    for (const fs::path& f : prgFiles(dir)) files.push_back(f);
  ASSERT_GT(files.size(), 20u);
  for (const fs::path& f : files) expectSame(f.filename().string(), sourceLines(vxtest::readFile(f)));
}

TEST(PrefilterCorpus, GeneratedClassLibrary) {
  std::vector<std::string> lines = {"#include \"hbclass.ch\""};
  for (int c = 0; c < 12; ++c) {
    const std::string n = "TGen" + std::to_string(c);
    for (const std::string& l : std::vector<std::string>{
             "CLASS " + n + (c ? " FROM TGen" + std::to_string(c - 1) : ""), "   DATA nValue INIT 0",
             "   CLASSDATA nCount INIT 0", "HIDDEN:", "   DATA nSecret INIT 42", "EXPORTED:",
             "   METHOD New( nStart ) CONSTRUCTOR", "   METHOD Add( n )", "   METHOD Describe",
             "   METHOD Twice INLINE ::nValue * 2", "   ACCESS Size INLINE Len( ::aItems )",
             "   ASSIGN Size( n ) INLINE ASize( ::aItems, n )", "   MESSAGE Plus METHOD Add",
             "   METHOD Gone VIRTUAL", "   ON ERROR Handler", "ENDCLASS",
             "METHOD New( nStart ) CLASS " + n, "   ::nValue := iif( nStart == NIL, 0, nStart )", "RETURN Self",
             "METHOD Add( n ) CLASS " + n, "   ::Super:Add( n ) ; ::nValue += n", "RETURN Self",
             "METHOD Describe CLASS " + n, "RETURN ::cName + \":\" + Str( ::nValue )",
             "METHOD Missing CLASS " + n, "RETURN NIL", "x := " + n + "{ 1, 2 }"})
      lines.push_back(l);
  }
  expectSame("generated classes", lines);
}

TEST(PrefilterCorpus, LinesTheScannerReportsOn) {
  // Broken brackets, bracket strings, macros and stray characters beside
  // rules whose anchors the lines lack.
  expectSame("reports", {
                            "#include \"hbclass.ch\"",
                            "CLASS TBad",
                            "   METHOD New( nStart CONSTRUCTOR",
                            "   DATA x INIT { 1, 2",
                            "   METHOD Broken INLINE ( ::x +",
                            "ENDCLASS",
                            "METHOD New( n CLASS TBad",
                            "x := f( [abc, 2 )",
                            "@ 1, 2 SAY [unclosed",
                            "? ( 1, 2",
                            "y := { a, b",
                            "z := &cMacro.( 1 ) , w",
                            "SET EXACT &cOn",
                            "a := b[ 1 ] , TGen{ 1 }",
                            "STORE 1 TO a, b, c",
                            "#xtranslate FOO <a> BAR => [<a>]",
                            "#xtranslate FOO => [x]",
                            "q := FOO 1 + ; [k] := 2",
                            "q := FOO (1) ; [k] := 3",
                            // Repeated: a scan that reported is not kept, so it reports again.
                            "x := f( [abc, 2 )",
                            "? ( 1, 2",
                            "   METHOD New( nStart CONSTRUCTOR",
                            "a := b[ 1 ] , TGen{ 1 }",
                        });
  expectSame("include", {"#include \"hbcla#inssclude ."});
}

TEST(PrefilterCorpus, WhatUntriedRulesLeaveBehindShows) {
  // The blanks of an anchor token a newer rule reads reach the output of an
  // older one; the array-prefix flag a newer command leaves decides how the
  // next statement reads "[".
  expectSame("left-overs", {
                               "#xtranslate FOO <a> => f(<a>)",
                               "#xtranslate FOO <a> BAR => g(<a>)",
                               "x := FOO 1,  2",
                               "x := FOO 1 BAR,  2",
                               "#xcommand ZZ <a> BAR => z(<a>)",
                               "ZZ 1 ,x ; [k] := 2",
                               "ZZ 1 ,x",
                               "[k] := 3",
                               "#xcommand YY <a> [TO <b>] STOP => y(<a>)",
                               "#xcommand YY <a> => y1(<a>)",
                               "YY 1 TO 2",
                               "YY 1,  2 TO 3",
                           });
  // A rule that fails after skipped ones leaves their effects owed: the
  // oldest rule's output still shows the blanks the skipped one read.
  expectSame("owed", {
                         "#xcommand WW <a,...> => w(<a>)",
                         "#xcommand WW <a> <b> => v(<a>, <b>)",
                         "#xcommand WW <a> TOO <b> => t(<a>, <b>)",
                         "WW 1 ,  2",
                         "WW 1 TOO 2",
                         "WW 1 ,  2 ; [k] := 4",
                     });
  // A match made while skipped rules are owed: they are tried after all and
  // either leave the state it started from (the match stands as made) or
  // other blanks or another flag (the match runs again after them).
  expectSame("owed before a match", {
                                        "#xcommand VV <a> => u(<a>)",
                                        "#xcommand VV <a> STOP => s(<a>)",
                                        "VV f( 1 )",
                                        "VV f( 1 ) ; [k] := 5",
                                        "#xcommand UU <a,...> => u(<a>)",
                                        "#xcommand UU <a> ,  <b> STOP => s(<a>, <b>)",
                                        "UU 1 ,  2",
                                        "UU 1 ,  2 ; [k] := 6",
                                        "#xcommand TT <a,...> => u(<a>)",
                                        "#xcommand TT <a> [<b>] STOP => s(<a>)",
                                        "TT x ,[y]",
                                        "[k] := 7",
                                    });
}

}  // namespace
