/*
 * Compiles small scripts and checks the table that comes out: one entry per procedure with its
 * name and its list of lines, each line holding a jump, a code block and a source line number. The
 * tests read that table back together with the messages collected on the way, and two of them also
 * run the result to show that the compiled lines behave as intended. Jumps count a procedure's
 * lines from 1, and 0 means carry on with the next line.
 */
#include "interp_fixture.hpp"

using xrt::Value;

TEST_F(InterpTest, IfElseIfElseTableMatchesTheDocumentedJumps) {
  // base = 1 (the first statement); IF a, x, ELSEIF b, y, ELSE, z, ENDIF.
  Value t = compile("VX_PROC Main\nc1 := 0\nVX__IF c1 == 1\nc1 := 2\nVX__ELSEIF c1 == 0\nc1 := 3\nVX__ELSE\nc1 := 4\nVX__ENDIF");
  EXPECT_EQ(jumps(t), (std::vector<int>{0, 4, 0, 8, 7, 0, 8, 0}));
  // A dash is a line without code, here the skip to ENDIF after a branch that another one follows.
  EXPECT_EQ(codes(t), "BBB-BB-B");
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, ForNextTableMatchesTheDocumentedJumps) {
  Value t = compile("VX_PROC Main\nn1 := 3\nVX__FOR i1:=1~TO~n1~STEP~\nn1 := n1\nVX__NEXT");
  EXPECT_EQ(jumps(t), (std::vector<int>{0, 0, 6, 0, 0, 2}));
  EXPECT_EQ(codes(t), "BBBBB-");
}

TEST_F(InterpTest, ProceduresInitExitAndImpliedMain) {
  int count = 0;
  Value t = compile("x9 := 1\nVX_PROC_INIT Start\nVX_PROC Work\nVX_PROC_EXIT Bye\nVX_PROC_PRG Helper", &count);
  EXPECT_EQ(count, 5);
  ASSERT_EQ(t.items().size(), 5u);
  std::vector<std::string> names;
  for (auto& p : t.items()) names.push_back(p.items()[0].str());
  // Entries keep source order, and names from the script are upper-cased while the implied one
  // keeps its mixed case.
  EXPECT_EQ(names, (std::vector<std::string>{"Implied_Main", "START", "WORK", "BYE", "HELPER"}));
  EXPECT_EQ(lastInitExit.items()[0].items().size(), 1u);
  // INIT and EXIT procedures are listed by their position in the table, counted from 1: START is
  // entry 2, BYE entry 4.
  EXPECT_EQ(lastInitExit.items()[0].items()[0].toInt(), 2);
  EXPECT_EQ(lastInitExit.items()[1].items()[0].toInt(), 4);
}

TEST_F(InterpTest, StatementsOfOneLineShareItsNumber) {
  Value t = compile("VX_PROC Main\na2 := 1 ; b2 := 'x;y' ; c2 := 3\n\n#line 5\n_HB_CLASS Foo");
  auto& lines = t.items()[0].items()[1].items();
  // The semicolon inside the quotes does not split a statement, and the blank, #line and _HB_CLASS
  // lines add no entry.
  ASSERT_EQ(lines.size(), 3u);
  for (auto& l : lines) EXPECT_EQ(l.items()[2].toInt(), 2);
}

TEST_F(InterpTest, ControlStatementFirstOpensImpliedMain) {
  for (const char* text : {"VX__IF .T.\nVX__ENDIF", "VX__WHILE .F.\nVX__ENDDO", "VX__DOCASE\nVX__ENDCASE"}) {
    int count = 0;
    Value t = compile(text, &count);
    EXPECT_EQ(count, 1) << text;
    EXPECT_EQ(t.items()[0].items()[0].str(), "Implied_Main") << text;
  }
  // A mismatched closer adds nothing and opens nothing.
  int count = 0;
  compile("VX__ENDIF", &count);
  EXPECT_EQ(count, 0);
}

TEST_F(InterpTest, MismatchedControlStatementsAreReported) {
  struct Case {
    const char* text;
    const char* message;  // named with the procedure and the line
  } cases[] = {
      {"VX_PROC M\nVX__NEXT", "M (2) NEXT does not match FOR"},
      {"VX_PROC M\nVX__LOOP", "M (2) LOOP with no loop in sight!"},
      {"VX_PROC M\nVX__EXIT", "M (2) EXIT with no loop in sight!"},
      {"VX_PROC M\nVX__ENDDO", "M (2) ENDDO does not match WHILE"},
      {"VX_PROC M\nVX__CASE .T.", "M (2) CASE does not match DO CASE"},
      {"VX_PROC M\nVX__OTHERWISE", "M (2) OTHERWISE does not match DO CASE"},
      {"VX_PROC M\nVX__ENDCASE", "M (2) ENDCASE with no DO CASE in sight!"},
      {"VX_PROC M\nVX__ELSEIF .T.", "M (2) ELSEIF does not match IF"},
      {"VX_PROC M\nVX__ELSE", "M (2) ELSE does not match IF"},
      {"VX_PROC M\nVX__ENDIF", "M (2) ENDIF does not match IF"},
      {"VX_PROC M\nVX__END", "M (2) END with no Flow-Control structure in sight!"},
      {"VX_PROC M\nVX__IF .T.\nVX__ELSE\nVX__ELSE\nVX__ENDIF", "M (4) ELSE does not match IF"},
      {"VX_PROC M\nVX__IF .T.\nVX__ELSE\nVX__ELSEIF .T.\nVX__ENDIF", "M (4) ELSEIF does not match IF"},
      {"VX_PROC M\nVX__DOCASE\nVX__OTHERWISE\nVX__CASE .T.\nVX__ENDCASE", "M (4) CASE does not match DO CASE"},
  };
  for (const Case& c : cases) {
    messages.clear();
    compile(c.text);
    // Exactly one message also shows that a rejected ELSE or CASE leaves its structure open, so
    // the closer after it still matches.
    ASSERT_EQ(messages.size(), 1u) << c.text;
    EXPECT_EQ(messages[0], c.message) << c.text;
    EXPECT_EQ(titles[0], "VX for Windows");
  }
}

TEST_F(InterpTest, UnclosedStructureNeverPatchesAnotherProcedure) {
  Value t = compile("VX_PROC First\nVX__IF .T.\nz3 := 1\nVX_PROC Second\nz3 := 2\nVX__ENDIF");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "FIRST (2) IF with no ENDIF");
  EXPECT_EQ(messages[1], "SECOND (6) ENDIF does not match IF");
  // The unclosed IF keeps jump 0; the ENDIF in the second procedure must not fill it in.
  EXPECT_EQ(jumps(t, 1), (std::vector<int>{0, 0}));
  EXPECT_EQ(jumps(t, 2), (std::vector<int>{0}));
  messages.clear();
  // Left open at the end of a text: reported when the compile ends.
  compile("VX_PROC Only\nVX__WHILE .F.");
  EXPECT_EQ(messages, (std::vector<std::string>{"ONLY (2) DO WHILE with no ENDDO"}));
}

TEST_F(InterpTest, CompileErrorIsReportedWithLineNumberAndDropsTheRestOfTheLine) {
  std::string text = "VX_PROC Main\n\n\n\n\n\nq7 := 1 ; q7 := (( ; q7 := 3\nq8 := 4";
  Value t = compile(text);
  ASSERT_EQ(messages.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(messages[0].rfind("Line:    7 could not compile: 'q7 := 1 ; q7 := (( ; q7 := 3;", 0), 0u) << messages[0];
  // The statement before the bad one stays; the one after it is dropped.
  auto& lines = t.items()[0].items()[1].items();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].items()[2].toInt(), 7);
  EXPECT_EQ(lines[1].items()[2].toInt(), 8);
}

TEST_F(InterpTest, AssignmentWithSingleEqualsBecomesAssignment) {
  struct Case {
    const char* stmt;
    const char* check;  // expression that must be true afterwards
  } cases[] = {
      {"eqA = 5", "eqA == 5"},
      {"eqArr[2] = 7", "eqArr[2] == 7"},
      {"eqArr[eqI+1] = 9", "eqArr[3] == 9"},
      {"eqArr[Len(eqArr)] = 8", "eqArr[3] == 8"},
      {"eqNest[2, 1] = 30", "eqNest[2][1] == 30"},
      {"eqNest[Len(eqNest)][2] = 31", "eqNest[2][2] == 31"},
      {"M->eqA = 4", "eqA == 4"},
      {"eqO:cargo = 3", "eqO:cargo == 3"},
      {"eqB == 6", "eqB == 1"},                   // already a comparison
      {"eqB + 1 = 2", "eqB == 1"},                // an expression on the left: a comparison
      {"Len(eqArr) = 3", "eqB == 1"},             // a call is not a variable
      {"eqA = \"x=y\"", "eqA == \"x=y\""},
      {"eqS := \"a\" ; eqB = (eqS = \"a\")", "eqB"},
  };
  for (const Case& c : cases) {
    std::string text = std::string("VX_PROC Main\neqA := 0\neqB := 1\neqI := 2\neqArr := {0, 0, 0}\n"
                                   "eqNest := {1, {2, 3}}\neqO := ErrorNew()\n") + c.stmt +
                       "\nVX_SetReturn( " + c.check + " )";
    Value r = run(text);
    // The type test matters for the row that checks plain eqB: had its outer = stayed a
    // comparison, eqB would still be the number 1.
    EXPECT_TRUE(r.isLogical() && r.asLogical()) << c.stmt;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, CompileTextReturnsAUsableTable) {
  xrt::memvar::declarePublic(xrt::intern("CT1"), Value());
  Value t = vx::compileText(Value::string("ct1 := 41 + 1"));
  ASSERT_EQ(t.items().size(), 1u);
  EXPECT_EQ(t.items()[0].items()[0].str(), "Implied_Main");
  xrt::call("VX_EXECPROCEDURE", {t.items()[0]});
  EXPECT_EQ(num(var("CT1")), 42);
  // Empty text gives an empty table, without even an implied procedure.
  EXPECT_TRUE(vx::compileText(Value::string("")).items().empty());
}
