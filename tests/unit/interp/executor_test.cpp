#include "interp_fixture.hpp"
#include "interp/executor.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"

using xrt::Value;

TEST_F(InterpTest, ReturnInsideIfLeavesTheFunction) {
  Value r = run(
      "VX_PROC Main\nVX_SetReturn( Pick1(3, 2) * 10 + Pick1(1, 2) )\n"
      "VX_PROC Pick1\nVX_LocalParams( { \"a\", \"b\" } )\nVX__IF a > b\nVX_SetReturn( a )\nVX__ENDIF\nVX_SetReturn( b )");
  EXPECT_EQ(num(r), 32);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, ForLoopsCountUpAndDown) {
  struct Case {
    const char* header;
    double expected;  // every value of the control variable, as digits
  } cases[] = {
      {"VX__FOR fi:=1~TO~3~STEP~", 123},
      {"VX__FOR fi:=10~TO~1~STEP~-3", 10741},
      {"VX__FOR fi:=1~TO~10~STEP~-1", 0},
      {"VX__FOR fi:=5~TO~1~STEP~", 0},
      {"VX__FOR fi:=9~TO~5~STEP~fStep", 975},  // a step held in a variable
      {"VX__FOR fi:=1~TO~5~STEP~fStep * -1", 135},
  };
  for (const Case& c : cases) {
    std::string text = std::string("VX_PROC Main\nVX_Locals( { \"n := 0\" } )\nfStep := -2\n") + c.header +
                       "\nn := n * (IIF(fi >= 10, 100, 10)) + fi\nVX__NEXT\nVX_SetReturn( n )";
    EXPECT_EQ(num(run(text)), c.expected) << c.header;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, LoopExitLoopAndEnd) {
  // EXIT inside an IF leaves the loop; LOOP inside a FOR still steps.
  Value r = run(
      "VX_PROC Main\nle := 0\nVX__FOR li:=1~TO~10~STEP~\nVX__IF li % 2 == 0\nVX__LOOP\nVX__ENDIF\n"
      "VX__IF li > 7\nVX__EXIT\nVX__ENDIF\nle := le + li\nVX__NEXT\nVX_SetReturn( le * 100 + li )");
  EXPECT_EQ(num(r), (1 + 3 + 5 + 7) * 100 + 9);
  // END closes the innermost structure: here the IF around the loop.
  r = run("VX_PROC Main\nle2 := 0\nVX__IF .T.\nVX__FOR lj:=1~TO~3~STEP~\nle2 := le2 + lj\nVX__NEXT\nVX__END\n"
          "VX_SetReturn( le2 )");
  EXPECT_EQ(num(r), 6);
  // ENDDO closing a FOR still steps: the loop ends.
  r = run("VX_PROC Main\nle3 := 0\nVX__FOR lk:=1~TO~4~STEP~\nle3 := le3 + 1\nVX__ENDDO\nVX_SetReturn( le3 )");
  EXPECT_EQ(num(r), 4);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, DoWhileOnTheFirstLineLoops) {
  xrt::memvar::declarePublic(xrt::intern("DW6"), Value::integer(0));
  Value r = run("VX__WHILE dw6 < 5\ndw6 := dw6 + 1\nVX__ENDDO\nVX_SetReturn( dw6 )");
  EXPECT_EQ(num(r), 5);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, FailingConditionTakesItsJump) {
  // The condition fails every time: the loop ends instead of running on.
  Value r = run("VX_PROC Main\ncf := 0\nVX__WHILE cfUndefined < 5\ncf := cf + 1\nVX__ENDDO\n"
                "VX__IF cfUndefined\ncf := 100\nVX__ENDIF\nVX_SetReturn( cf )");
  EXPECT_EQ(num(r), 0);
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(InterpTest, DoCaseBranches) {
  struct Case {
    const char* body;
    int value;
    double expected;
  } cases[] = {
      {"VX__CASE dc == 1\nr := 10\nVX__CASE dc == 2\nr := 20\nVX__OTHERWISE\nr := 30\nVX__ENDCASE", 2, 20},
      {"VX__CASE dc == 1\nr := 10\nVX__CASE dc == 2\nr := 20\nVX__OTHERWISE\nr := 30\nVX__ENDCASE", 7, 30},
      {"VX__CASE dc == 1\nr := 10\nVX__CASE dc == 2\nr := 20\nVX__ENDCASE", 7, 0},
      {"VX__CASE dc == 1\nr := 10\nVX__CASE dc == 2\nr := 20\nVX__ENDCASE", 1, 10},
      {"VX__OTHERWISE\nr := 30\nVX__ENDCASE", 1, 30},
  };
  for (const Case& c : cases) {
    std::string text = "VX_PROC Main\nVX_Locals( { \"r := 0\", \"dc := " + std::to_string(c.value) +
                       "\" } )\nVX__DOCASE\n" + c.body + "\nVX_SetReturn( r )";
    EXPECT_EQ(num(run(text)), c.expected) << c.body << " with " << c.value;
  }
  // An IF without ELSE whose condition is false goes on after ENDIF.
  EXPECT_EQ(num(run("VX_PROC Main\nie := 1\nVX__IF .F.\nie := 2\nVX__ENDIF\nie := ie + 10\nVX_SetReturn( ie )")), 11);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, RecursiveFactorialWithALocal) {
  Value r = run(
      "VX_PROC Main\nVX_SetReturn( Fact(10) )\n"
      "VX_PROC Fact\nVX_LocalParams( { \"n\" } )\nVX_Locals( { \"nRes\" } )\nVX__IF n <= 1\nnRes := 1\nVX__ELSE\n"
      "nRes := n * Fact( n - 1 )\nVX__ENDIF\nVX_SetReturn( nRes )");
  EXPECT_EQ(num(r), 3628800);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, MissingArgumentsAreNil) {
  Value r = run(
      "VX_PROC Main\nVX_SetReturn( Three(1) )\nVX_PROC Three\nVX_LocalParams( { \"p1\", \"p2\", \"p3\" } )\n"
      "VX_SetReturn( p1 == 1 .AND. p2 == NIL .AND. p3 == NIL )");
  EXPECT_TRUE(r.isLogical() && r.asLogical());
}

TEST_F(InterpTest, CallerPrivatesAndCalleeDeclarations) {
  Value r = run(
      "VX_PROC Main\nVX_Privates( { \"pv1 := 1\", \"pv2 := 2\", \"pv3 := 3\" } )\nVX_Publics( { \"pb1 := 1\" } )\n"
      "Callee()\nVX_SetReturn( { pv1, pv2, pv3, pb1 } )\n"
      "VX_PROC Callee\nVX_Privates( { \"pv2 := 20\" } )\nVX_Locals( { \"pv3 := 30\" } )\n"
      "pv1 := 10\npv2 := 21\npv3 := 31\npb1 := 100");
  ASSERT_TRUE(r.isArray());
  ASSERT_EQ(r.items().size(), 4u);
  EXPECT_EQ(num(r.items()[0]), 10);   // assigned by the callee: kept
  EXPECT_EQ(num(r.items()[1]), 2);    // the callee's own PRIVATE: undone
  EXPECT_EQ(num(r.items()[2]), 3);    // the callee's own LOCAL: undone
  EXPECT_EQ(num(r.items()[3]), 100);  // PUBLIC keeps every change
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(InterpTest, LocalsAreSeparateAndDefaults) {
  Value r = run(
      "VX_PROC Main\nVX_Locals( { \"lc1 := 5\" } )\nVX_SetReturn( Inner() * 100 + lc1 )\n"
      "VX_PROC Inner\nVX_Locals( { \"lc1\" } )\nVX_Publics( { \"lcPub\" } )\n"
      "VX_SetReturn( IIF(lc1 == NIL .AND. lcPub == .F., 7, 0) )");
  EXPECT_EQ(num(r), 705);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, CalleeSeesWhatACallerLocalHides) {
  // Outer's PRIVATE is hidden by Middle's LOCAL of the same name, but Inner
  // (called from Middle) sees and changes Outer's variable.
  Value r = run(
      "VX_PROC Outer\nVX_Privates( { \"hv := 1\" } )\nMiddle()\nVX_SetReturn( hv )\n"
      "VX_PROC Middle\nVX_Locals( { \"hv := 50\" } )\nInner()\nVX__IF hv != 50\nhv := -1\nVX__ENDIF\n"
      "VX_PROC Inner\nhv := hv + 1");
  EXPECT_EQ(num(r), 2);
}

TEST_F(InterpTest, ProcNameAndProcLine) {
  Value r = run(
      "x := 1\nVX_SetReturn( Who() )\nVX_PROC Who\n\nVX_SetReturn( { VX_ProcName(1), VX_ProcName(0), VX_ProcName(5), "
      "VX_ProcLine(0), VX_ProcLine(1), VX_ProcLine(5) } )");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(r.items()[0].str(), "Implied_Main");
  EXPECT_EQ(r.items()[1].str(), "WHO");
  EXPECT_EQ(r.items()[2].str(), "");
  EXPECT_EQ(num(r.items()[3]), 5);
  EXPECT_EQ(num(r.items()[4]), 2);
  EXPECT_EQ(num(r.items()[5]), 0);
}

TEST_F(InterpTest, StaticKeepsItsValueAcrossCalls) {
  Value r = run(
      "VX_PROC Main\nCounter()\nCounter()\nVX_SetReturn( Counter() )\n"
      "VX_PROC Counter\nVX_Statics( { \"stCount := 0\" } )\nstCount := stCount + 1\nVX_SetReturn( stCount )");
  EXPECT_EQ(num(r), 3);
  EXPECT_TRUE(messages.empty());
  // A second declaration of the name in the same procedure is reported.
  run("VX_PROC Main\nVX_Statics( { \"stTwice := 9\" } )\nVX_Statics( { \"stTwice := 1\" } )");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Type: NStatic redeclaration: 'stTwice");
}

TEST_F(InterpTest, QselfIsTheObjectOfAFunctionMethod) {
  // An error handler bound to a script function sees its object.
  Value r = run(
      "VX_PROC Main\noC := TClass():New( \"TQSELFTEST\", {} )\n"
      "oC:AddMultiData( \"N\", 5, 1, { \"nX\" }, .F. )\noC:SetOnError( @OnErr() )\noC:Create()\n"
      "o := oC:Instance()\no:nX := 7\nVX_SetReturn( o:NoSuchMessage )\n"
      "VX_PROC OnErr\nVX_SetReturn( VX_Qself():nX )");
  EXPECT_EQ(num(r), 7);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(InterpTest, ScriptProceduresAreCalledWhateverTheErrorBlock) {
  // A script that installs its own error block still calls its procedures;
  // the block sees only real errors.
  Value r = run(
      "VX_PROC Main\nnSeen := 0\nnFirst := Twice( 2 )\n"
      "ErrorBlock( {|e| nSeen := e:subCode, 5} )\nVX_SetReturn( { nFirst, Twice( 2 ), nSeen, NoSuchFunction() } )\n"
      "VX_PROC Twice\nVX_LocalParams( { \"n\" } )\nVX_SetReturn( n * 2 )");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(num(r.items()[0]), 4);
  EXPECT_EQ(num(r.items()[1]), 4);
  EXPECT_EQ(num(r.items()[2]), 0);
  EXPECT_EQ(num(r.items()[3]), 5) << "an undefined function reaches the script's block";
}

TEST_F(InterpTest, ParametersPassedByReferenceShareTheCallersVariable) {
  Value r = run(
      "VX_PROC Main\nVX_Locals( { \"n := 1\" } )\nVX_Privates( { \"p := 10\" } )\n"
      "Bump( @n )\nBumpPrivate( @p )\nBump( n )\nVX_SetReturn( { n, p } )\n"
      "VX_PROC Bump\nVX_LocalParams( { \"x\" } )\nx := x + 41\n"
      "VX_PROC BumpPrivate\nVX_Params( { \"y\" } )\ny := y * 2");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(num(r.items()[0]), 42) << "by value the callee's change stays in the callee";
  EXPECT_EQ(num(r.items()[1]), 20);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, EachProcedureHasItsOwnStatics) {
  // Two class functions each keep their class in `static s_oClass`.
  Value r = run(
      "VX_PROC Main\nVX_SetReturn( { First(), Second(), First(), Second(), ValType( s_oClass ) } )\n"
      "VX_PROC First\nVX_Statics( { \"s_oClass\" } )\nVX__IF s_oClass == NIL\ns_oClass := \"first\"\nVX__ENDIF\n"
      "VX_SetReturn( s_oClass )\n"
      "VX_PROC Second\nVX_Statics( { \"s_oClass\" } )\nVX__IF s_oClass == NIL\ns_oClass := \"second\"\nVX__ENDIF\n"
      "VX_SetReturn( s_oClass )");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(r.items()[0].str(), "first");
  EXPECT_EQ(r.items()[1].str(), "second");
  EXPECT_EQ(r.items()[2].str(), "first");
  EXPECT_EQ(r.items()[3].str(), "second");
  EXPECT_EQ(r.items()[4].str(), "U") << "a procedure's STATIC is not seen outside it";
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, Redeclarations) {
  run("VX_PROC Main\nVX_Locals( { \"rd1 := 1\" } )\nVX_Locals( { \"rd1 := 2\" } )\n"
      "VX_Privates( { \"rd2\" } )\nVX_Privates( { \"rd2\" } )\nVX_Publics( { \"rdPub\" } )\nVX_Publics( { \"rdPub\" } )\n"
      "Two(1)\nVX_PROC Two\nVX_LocalParams( { \"rd3\" } )\nVX_Params( { \"rd3\" } )");
  EXPECT_EQ(messages, (std::vector<std::string>{"Local redeclaration: rd1", "MAIN (5) Private redeclaration: rd2",
                                                "Public redeclaration: rdPub",
                                                "TWO (11) Parameter redeclaration: rd3"}));
}

TEST_F(InterpTest, InitMainAndExitOrder) {
  xrt::memvar::put(xrt::intern("ORDERLOG"), Value::string(""));
  run("VX_PROC_INIT First\norderLog := orderLog + 'i'\nVX_PROC Main\norderLog := orderLog + 'm'\n"
      "VX_PROC Other\norderLog := orderLog + 'o'\nVX_PROC_EXIT Last\norderLog := orderLog + 'e'\n"
      "VX_PROC_INIT Second\norderLog := orderLog + 'j'");
  EXPECT_EQ(var("ORDERLOG").str(), "ijme");
}

TEST_F(InterpTest, MainWithoutReturnYieldsNil) {
  Value r = run("VX_PROC Main\nFive()\nVX_PROC Five\nVX_SetReturn( 5 )");
  EXPECT_TRUE(r.isNil());
}

TEST_F(InterpTest, ScriptProceduresWinOverRuntimeFunctions) {
  // As a program's own function wins over the library's; TYPE() does not
  // call it. After the run the runtime's function is back.
  Value r = run("VX_PROC Main\nVX_SetReturn( { XToStr(.T.), Type( \"XToStr(1)\" ), Type( \"Upper(1)\" ) } )\n"
                "VX_PROC XToStr\nVX_SetReturn( 99 )\nVX_PROC Upper\nVX_SetReturn( 98 )");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(num(r.items()[0]), 99);
  EXPECT_EQ(r.items()[1].str(), "UI");
  EXPECT_EQ(r.items()[2].str(), "UI");
  Value after = run("VX_PROC Main\nVX_SetReturn( XToStr(.T.) + Upper( \"a\" ) )");
  ASSERT_TRUE(after.isString());
  EXPECT_EQ(after.str(), ".T.A");
}

TEST_F(InterpTest, MethodsAreFoundInTheTableBeingRun) {
  Value r = run(
      "VX_PROC Main\nVX_SetReturn( VX_ExecMethod( \"addTwo\", 4, 5, NIL, NIL ) )\n"
      "VX_PROC AddTwo\nVX_LocalParams( { \"a\", \"b\" } )\nVX_SetReturn( a + b )");
  EXPECT_EQ(num(r), 9);
  EXPECT_TRUE(messages.empty());
  run("VX_PROC Main\nVX_ExecMethod( \"nowhere\" )");
  EXPECT_EQ(messages, (std::vector<std::string>{"Missing Method: NOWHERE"}));
}

TEST_F(InterpTest, RunTimeErrorsAbandonOnlyTheirLine) {
  Value r = run("VX_PROC Main\nrt1 := 1\nrt1 := NoSuchFn( \"a\", 1 )\nrt1 := rt1 + 1\nVX_SetReturn( rt1 )");
  EXPECT_EQ(num(r), 2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Sorry, R/T Error: [BASE/1001] 'NOSUCHFN' Undefined function - Arguments: \"a\"; "
                              "         1 MAIN(3) ",
                              0),
            0u)
      << messages[0];
}

TEST_F(InterpTest, QSelfSwapsTheCurrentObject) {
  Value obj = xrt::call("ERRORNEW", {});
  Value before = xrt::call("VX_QSELF", {});
  Value prev = xrt::call("VX_QSELF", {obj});
  EXPECT_EQ(prev.type(), before.type());
  Value now = xrt::call("VX_QSELF", {});
  ASSERT_TRUE(now.isObject());
  EXPECT_EQ(&now.obj(), &obj.obj());
}

TEST_F(InterpTest, RunawayRecursionIsStoppedAndTheScriptGoesOn) {
  Value r = run("VX_PROC Main\nrr := Deep(1)\nVX_SetReturn( \"survived\" )\n"
                "VX_PROC Deep\nVX_LocalParams( { \"n\" } )\nVX_SetReturn( Deep( n + 1 ) )");
  ASSERT_TRUE(r.isString());
  EXPECT_EQ(r.str(), "survived");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Stack overflow"), std::string::npos) << messages[0];
}

TEST_F(InterpTest, PublicDeclaredAgainAssignsItsValueAgain) {
  // A second run of the same script sees what the first one saw.
  const char* text = "VX_PROC Main\nVX_Publics( { \"pubTwice := 1\" } )\npubTwice := pubTwice + 1\nVX_SetReturn( pubTwice )";
  EXPECT_EQ(num(run(text)), 2);
  EXPECT_EQ(num(run(text)), 2);
  EXPECT_TRUE(messages.empty());
  // In one run, its own line assigns again; another declaration is reported
  // and leaves the value.
  Value r = run("VX_PROC Main\nVX__FOR i:=1~TO~2~STEP~\nVX_Publics( { \"pubLoop := 5\" } )\npubLoop := pubLoop + 1\n"
                "VX__NEXT\nVX_Publics( { \"pubLoop\" } )\nVX_SetReturn( pubLoop )");
  EXPECT_EQ(num(r), 6);
  EXPECT_EQ(messages, (std::vector<std::string>{"Public redeclaration: pubLoop"}));
  // A PUBLIC of a name a caller's PRIVATE holds: the private stays visible
  // and takes the value; no message.
  messages.clear();
  r = run("VX_PROC Main\nVX_Privates( { \"pubPriv := 1\" } )\nSetIt()\nVX_SetReturn( pubPriv )\n"
          "VX_PROC SetIt\nVX_Publics( { \"pubPriv := 7\" } )");
  EXPECT_EQ(num(r), 7);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, ChangedLinesTakeEffectFromTheNextCall) {
  // A procedure's lines are run as they were on entry; what a script
  // changes in them (in place or by a new array) shows from the next call.
  auto block = [](const char* text) { return xrt::macro::compile(text); };
  auto line = [](Value jump, Value code, int n) {
    return Value::array(std::vector<Value>{std::move(jump), std::move(code), Value::integer(n)});
  };
  xrt::Symbol* trace = xrt::intern("CLTRACE");
  xrt::memvar::declarePublic(trace, Value::string(""));
  Value lines = Value::array(std::vector<Value>{
      line(Value::integer(0), block("{|| clTrace += \"a\" }"), 1),
      line(Value::integer(0), block("{|| clTrace += \"b\" }"), 2),
  });
  xrt::memvar::declarePublic(xrt::intern("CLLINES"), lines);
  Value proc = Value::array(std::vector<Value>{Value::string("CLPROC"), lines});
  auto runOnce = [&] {
    trace->memvar->v = Value::string("");
    vx::execProcedure(proc);
    return trace->memvar->v.str();
  };
  EXPECT_EQ(runOnce(), "ab");
  // The running line replaces the next one: this call still runs the old.
  lines.mutableItems()[0] = line(Value::integer(0),
                                 block("{|| clTrace += \"A\", clLines[2][2] := {|| clTrace += \"B\" } }"), 1);
  EXPECT_EQ(runOnce(), "Ab");
  EXPECT_EQ(runOnce(), "AB");
  // A jump, a new line number, a removed block, an added line.
  lines.mutableItems()[0].mutableItems()[0] = Value::integer(2);  // jumps past line 2 when .F.
  lines.mutableItems()[0].mutableItems()[1] = block("{|| clTrace += \"x\", .F. }");
  EXPECT_EQ(runOnce(), "x");
  lines.mutableItems()[0].mutableItems()[1] = Value();  // a line without code jumps straight on
  EXPECT_EQ(runOnce(), "");
  lines.mutableItems()[0].mutableItems()[0] = Value::integer(0);
  lines.mutableItems().push_back(line(Value::integer(0), block("{|| clTrace += \"c\" }"), 3));
  EXPECT_EQ(runOnce(), "Bc");
  lines.mutableItems()[1].mutableItems()[2] = Value::integer(7);
  lines.mutableItems()[1].mutableItems()[1] = block("{|| clTrace += Str(VX_PROCLINE(0), 1) }");
  EXPECT_EQ(runOnce(), "7c");
  // Changes made by library functions count too.
  xrt::memvar::declarePublic(xrt::intern("CLLINE"), line(Value::integer(0), block("{|| clTrace += \"d\" }"), 9));
  lines.mutableItems()[0] = line(Value::integer(0), block("{|| clTrace += \"e\", AFill( clLines, clLine, 2 ) }"), 1);
  EXPECT_EQ(runOnce(), "e7c");
  EXPECT_EQ(runOnce(), "edd");
  lines.mutableItems()[0] = line(Value::integer(0), block("{|| clTrace += \"f\", ASize( clLines, 1 ) }"), 1);
  EXPECT_EQ(runOnce(), "fdd");
  EXPECT_EQ(runOnce(), "f");
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, ArgumentsNoDeclarationTookStayForTheNextOne) {
  // A later declaration in the caller takes what the callee left, whether
  // the call passed a variable by reference or not; once all are taken it
  // gets NIL.
  struct Case {
    const char* call;
    double expected;
  } cases[] = {
      {"P1( 1, 2 )", 2},
      {"P1( @lv, 5 )", 5},
      {"P1( 1 )", -1},
      {"P1( 1, 2 ) + P1( 3, 4, 8 )", 4},
      {"P2( 1, 2 )", -1},  // the last call, P2's own, left nothing
  };
  for (const Case& c : cases) {
    std::string text = std::string("VX_PROC Main\nlv := 3\nx := ") + c.call +
                       "\nVX_Params( { \"q\" } )\nVX_SetReturn( IIF(q == NIL, -1, q) )\n"
                       "VX_PROC P1\nVX_LocalParams( { \"a\" } )\nVX_SetReturn( a )\n"
                       "VX_PROC P2\nVX_LocalParams( { \"a\" } )\nVX_SetReturn( P1( 7 ) )";
    EXPECT_EQ(num(run(text)), c.expected) << c.call;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, CallsFollowChangesToTheProcedureTable) {
  // A call finds its procedure by name every time, also when the table is
  // edited in place between runs or a module procedure of the name appears.
  Value table = compile("VX_PROC Main\nVX_SetReturn( Who() * 10 + Who() )\nVX_PROC Who\nVX_SetReturn( 1 )\n"
                        "VX_PROC Other\nVX_SetReturn( 2 )\nVX_PROC ModWho\nVX_SetReturn( 3 )");
  ASSERT_EQ(table.items().size(), 4u);
  auto runTable = [&] { return num(vx::execTable(table, Value(), 4, Value())); };
  auto rename = [&](size_t i, const char* name) { table.mutableItems()[i].mutableItems()[0] = Value::string(name); };
  EXPECT_EQ(runTable(), 11);
  rename(1, "NOBODY");
  rename(2, "WHO");
  EXPECT_EQ(runTable(), 22);
  std::swap(table.mutableItems()[1], table.mutableItems()[2]);
  EXPECT_EQ(runTable(), 22);
  table.mutableItems()[1] = table.mutableItems()[2];  // the same entry twice: the first wins
  rename(2, "WHO");
  EXPECT_EQ(runTable(), 11);
  vx::InterpState& st = vx::interpState();
  Value savedModule = st.cRunModule;
  st.cRunModule = Value::string("MOD");
  EXPECT_EQ(runTable(), 11);
  vx::noteModuleProcedure(xrt::intern("MODWHO"));
  EXPECT_EQ(runTable(), 33);
  st.cRunModule = savedModule;
  EXPECT_EQ(runTable(), 11);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, BlocksKeepTheLocalsTheyName) {
  // A callee evaluating the block changes the caller's LOCAL; a block a
  // function returns keeps that function's LOCAL alive, one per call.
  Value r = run(
      "VX_PROC Main\nVX_Locals( { \"n := 1\" } )\nApply( {|| n++} )\nb1 := Make()\nb2 := Make()\n"
      "Eval( b1 )\nVX_SetReturn( { n, Eval( b1 ), Eval( b2 ) } )\n"
      "VX_PROC Apply\nVX_LocalParams( { \"bb\" } )\nVX_Locals( { \"n := 99\" } )\nEval( bb )\n"
      "VX_PROC Make\nVX_Locals( { \"k := 10\" } )\nVX_SetReturn( {|| ++k} )");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(num(r.items()[0]), 2);
  EXPECT_EQ(num(r.items()[1]), 12);
  EXPECT_EQ(num(r.items()[2]), 11);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(xrt::boundNameCount(), 0u);
}

TEST_F(InterpTest, BreakOutOfABoundBlockGivesTheNamesBack) {
  // A BREAK raised inside a block that names a LOCAL lands in the caller's
  // BEGIN SEQUENCE with every name as it was.
  Value r = run(
      "VX_PROC Main\nVX_Locals( { \"n := 1\", \"x\" } )\nVX__SEQ\nRaise( {|| n := 5, Break( n ) } )\n"
      "VX__RECOVER x\nVX__ENDSEQ\nVX_SetReturn( { n, x } )\n"
      "VX_PROC Raise\nVX_LocalParams( { \"b\" } )\nVX_Locals( { \"n := 7\" } )\nEval( b )");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(num(r.items()[0]), 5);
  EXPECT_EQ(num(r.items()[1]), 5);
  EXPECT_EQ(xrt::boundNameCount(), 0u);
  EXPECT_EQ(vx::interpState().nOpenSequences, 0u);
}

TEST_F(InterpTest, DeepErrorsAndBreaksGiveEveryCallerItsNames) {
  // Forty activations, each with its own parameter, LOCAL and PRIVATE. An
  // error at the bottom ends that line only: every level still reads its
  // own values after its callee returns. A BREAK from the bottom lands in
  // Main with Main's names as they were.
  Value r = run(
      "VX_PROC Main\nVX_Locals( { \"d := 0\", \"x\" } )\nVX_Privates( { \"pv := 'main'\" } )\n"
      "VX_Publics( { \"divOk := .T.\" } )\nDive( 1, .F. )\nVX__SEQ\nDive( 1, .T. )\n"
      "VX__RECOVER x\nVX__ENDSEQ\nVX_SetReturn( { d, pv, x, divOk, Type( \"n\" ) } )\n"
      "VX_PROC Dive\nVX_LocalParams( { \"n\", \"lBreak\" } )\nVX_Locals( { \"d := n * 10\" } )\n"
      "VX_Privates( { \"pv := n\" } )\nVX__IF n < 40\nDive( n + 1, lBreak )\nVX__ELSEIF lBreak\nBreak( n )\n"
      "VX__ELSE\nd := noSuchVariable + 1\nVX__ENDIF\n"
      "VX__IF d != n * 10 .OR. pv != n\ndivOk := .F.\nVX__ENDIF");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(num(r.items()[0]), 0);
  EXPECT_EQ(r.items()[1].str(), "main");
  EXPECT_EQ(num(r.items()[2]), 40);
  EXPECT_TRUE(r.items()[3].isLogical() && r.items()[3].asLogical()) << "a level lost its own names";
  EXPECT_EQ(r.items()[4].str(), "U") << "a callee's parameter outlived its activation";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("NOSUCHVARIABLE"), std::string::npos) << messages[0];
  EXPECT_EQ(vx::interpState().nCallDepth, 0u);
  EXPECT_EQ(xrt::boundNameCount(), 0u);
}

TEST_F(InterpTest, AStaticLineRunUnderAnotherNameHasThatProceduresCell) {
  // The lines of one procedure run as a procedure of another name: the
  // STATIC is that name's own, and the first name keeps its own value.
  Value table = compile(
      "VX_PROC Counter\nVX_Statics( { \"stOwn := 100\" } )\nstOwn := stOwn + 1\nVX_SetReturn( stOwn )");
  ASSERT_EQ(table.items().size(), 1u);
  const Value& proc = table.items()[0];
  const Value other = Value::array({Value::string("OTHERCOUNTER"), proc.items()[1]});
  std::vector<double> seen;
  for (const Value* p : {&proc, &proc, &other, &proc, &other})
    seen.push_back(num(vx::execProcedure(*p)));
  EXPECT_EQ(seen, (std::vector<double>{101, 102, 101, 103, 102}));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(InterpTest, ChangedForLinesTakeEffectFromTheNextCall) {
  // A FOR loop's lines run as they were on entry; from the next call the
  // loop runs as changed: another step, another condition, a body that is
  // no longer plain statements, a jump back that goes elsewhere.
  Value table = compile("VX_PROC FLPROC\nVX__FOR fli:=1~TO~3~STEP~\nflTrace += Str(fli, 1)\nVX__NEXT");
  ASSERT_EQ(codes(table), "BBBB-");  // start, condition, body, step, jump back
  ASSERT_EQ(jumps(table), (std::vector<int>{0, 5, 0, 0, 1}));
  Value proc = table.items()[0];
  Value lines = proc.items()[1];
  auto block = [](const char* text) { return xrt::macro::compile(text); };
  auto setCode = [&](size_t line, Value code) { lines.mutableItems()[line - 1].mutableItems()[1] = std::move(code); };
  xrt::Symbol* trace = xrt::intern("FLTRACE");
  xrt::memvar::declarePublic(trace, Value::string(""));
  xrt::memvar::declarePublic(xrt::intern("FLLINES"), lines);
  auto runOnce = [&] {
    trace->memvar->v = Value::string("");
    vx::execProcedure(proc);
    return trace->memvar->v.str();
  };
  EXPECT_EQ(runOnce(), "123");
  setCode(4, block("{|| fli := fli + 2 }"));
  EXPECT_EQ(runOnce(), "13");
  // The body puts the old step back: this call still steps by two.
  setCode(3, block("{|| flTrace += Str(fli, 1), flLines[4][2] := {|| fli := fli + 1 } }"));
  EXPECT_EQ(runOnce(), "13");
  EXPECT_EQ(runOnce(), "123");
  setCode(2, block("{|| fli <= 2 }"));
  EXPECT_EQ(runOnce(), "12");
  // A body line that jumps (as an IF does) past the rest of the body.
  lines.mutableItems().insert(lines.mutableItems().begin() + 2,
                              Value::array(std::vector<Value>{Value::integer(4), block("{|| fli != 2 }"), Value::integer(3)}));
  lines.mutableItems()[1].mutableItems()[0] = Value::integer(6);
  setCode(4, block("{|| flTrace += Str(fli, 1) }"));
  setCode(5, block("{|| flTrace += \"x\", fli := fli + 1 }"));
  EXPECT_EQ(runOnce(), "1xx");
  // The jump back made a plain line: one pass, then on past the loop.
  lines.mutableItems()[5].mutableItems()[0] = Value::integer(0);
  EXPECT_EQ(runOnce(), "1x");
  EXPECT_TRUE(messages.empty());
}
