/*
 * Drives the script interpreter both as a C++ object and as a class that answers messages, from
 * taking in text to running it and reading back the preprocessed output. Text comes first, then
 * compile, which refreshes that output, then run. The last tests go around the object and hand
 * tables and lines straight to the functions beneath it. The fixture records messages, so an empty
 * list there stands for a quiet run, and public variables carry results from scripts back to the
 * tests.
 */
#include "interp/interpreter.hpp"

#include "interp_fixture.hpp"
#include "xrt/object.hpp"

using xrt::Value;

TEST_F(InterpTest, InterpreterClassShape) {
  Value obj = xrt::call("TINTERPRETER", {});
  ASSERT_TRUE(obj.isObject());
  EXPECT_EQ(obj.obj().cls->name, "TINTERPRETER");
  // All data NIL until New.
  for (const char* data : {"CTEXT", "ACPPED", "CPPED", "ACOMPILEDPROCS", "AINITEXIT", "NPROCS"})
    EXPECT_TRUE(xrt::send(obj, data).isNil()) << data;
  // New sets the text, the procedure count and the two-element list, but leaves CPPED at NIL.
  xrt::send(obj, "NEW");
  EXPECT_EQ(xrt::send(obj, "CTEXT").str(), "");
  EXPECT_EQ(xrt::send(obj, "NPROCS").toInt(), 0);
  EXPECT_TRUE(xrt::send(obj, "CPPED").isNil());
  EXPECT_EQ(xrt::send(obj, "AINITEXIT").items().size(), 2u);
  // Lookups of the data and methods ignore letter case.
  EXPECT_EQ(xrt::send(obj, "addLine", {Value::string("x := 1")}).str(), "x := 1\n");
  // The answer is the whole text so far, with each added line closed by a line feed.
  EXPECT_EQ(xrt::send(obj, "AddLine", {Value::string("y := 2")}).str(), "x := 1\ny := 2\n");
}

TEST_F(InterpTest, InterpreterEmptyTextCompilesToNothing) {
  vx::Interpreter in;
  in.setScript("");
  // Nothing to compile gives false and a NIL run, yet the output is now an empty string instead of
  // NIL.
  EXPECT_FALSE(in.compile());
  EXPECT_TRUE(in.run().isNil());
  ASSERT_TRUE(in.getPPO().isString());
  EXPECT_EQ(in.getPPO().str(), "");
}

TEST_F(InterpTest, InterpreterCompileTwiceAndRunAgain) {
  vx::Interpreter in;
  in.setScript("PROCEDURE Main\nnRuns++\nRETURN nRuns\n");
  // The script only increments nRuns, so the variable has to exist and hold a number beforehand.
  xrt::memvar::declarePublic(xrt::intern("NRUNS"), Value::integer(0));
  EXPECT_TRUE(in.compile());
  EXPECT_TRUE(in.compile());
  // The public variable outlives a run, so one execution of Main per run gives 1 and then 2,
  // despite the double compile.
  EXPECT_EQ(num(in.run()), 1);
  EXPECT_EQ(num(in.run()), 2);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InterpTest, InterpreterGetPPOKeepsThePreviousOutputUntilCompiled) {
  vx::Interpreter in;
  in.setScript("? 1");
  EXPECT_TRUE(in.getPPO().isNil());
  in.compile();
  Value first = in.getPPO();
  ASSERT_TRUE(first.isString());
  in.setScript("? 2");
  EXPECT_EQ(in.getPPO().str(), first.str());
  in.compile();
  EXPECT_NE(in.getPPO().str(), first.str());
}

TEST_F(InterpTest, InterpreterLineEndsAndEmptyLines) {
  vx::Interpreter lf, crlf;
  lf.setScript("a := 1\n\nb := 2\n");
  crlf.setScript("a := 1\r\n\r\nb := 2\r\n");
  lf.compile();
  crlf.compile();
  EXPECT_EQ(lf.getPPO().str(), crlf.getPPO().str());
  // Three lines, the middle one empty: two separators in a row.
  EXPECT_NE(lf.getPPO().str().find(";;"), std::string::npos) << lf.getPPO().str();
  // The final line feed ends the third line and does not open a fourth.
  EXPECT_EQ(xrt::send(lf.object(), "ACPPED").items().size(), 3u);
}

TEST_F(InterpTest, InterpreterRunPassesArguments) {
  vx::Interpreter in;
  in.setScript("PROCEDURE Main( a, b )\nRETURN a * b\n");
  // No compile call comes first: run has to compile the pending text itself, and 6 * 7 gives 42.
  EXPECT_EQ(num(in.run({Value::integer(6), Value::integer(7)})), 42);
}

TEST_F(InterpTest, RunInitRejectsNonArrays) {
  xrt::call("VX_RUNINIT", {Value::integer(1), Value()});
  EXPECT_EQ(messages, (std::vector<std::string>{"Invalid parameters to: VX_RUNINIT must be Arrays!"}));
}

TEST_F(InterpTest, CompileLineByNameUpdatesTheCounter) {
  xrt::Symbol* counter = xrt::intern("CLCOUNT");
  xrt::memvar::declarePublic(counter, Value::integer(0));
  xrt::memvar::declarePublic(xrt::intern("CLTABLE"), Value::newArray());
  xrt::memvar::declarePublic(xrt::intern("CLPAIR"), vx::newInitExit());
  // The counter goes in by reference, so opening procedure One must raise the caller's clCount
  // from 0 to 1.
  Value r = xrt::macro::evaluate("VX_CompileLine( 'VX_PROC One ; x := 1', 1, clTable, clPair, @clCount )");
  ASSERT_TRUE(r.isArray());
  EXPECT_EQ(r.items().size(), 1u);
  EXPECT_EQ(counter->memvar->v.toInt(), 1);
}

TEST_F(InterpTest, JunkTablesAndLinesDoNotCrash) {
  // A table whose entries are not procedures, lines that are not lines.
  Value junk = Value::array({Value::integer(1), Value::string("x")});
  Value pair = Value::integer(3);
  int counter = 2;
  // The counter names entry 2 as the current procedure, but that entry is the string "x"; it must
  // become an array while the counter stays at 2.
  vx::compileLine("y := 1 ; VX__IF .T. ; VX__ENDIF", 1, junk, pair, counter);
  EXPECT_EQ(counter, 2);
  ASSERT_TRUE(junk.items()[1].isArray());
  // The first line is a number and the second holds a string where a block belongs. Execution has
  // to pass over both and still reach the assignment in the third.
  Value proc = Value::array({Value::string("P"), Value::array({Value::integer(5), Value::array({Value::integer(0),
                                                                                                Value::string("no")}),
                                                                Value::array({Value::integer(-4),
                                                                              vx::compileStatement("jt := 1")})})});
  xrt::memvar::declarePublic(xrt::intern("JT"), Value());
  xrt::call("VX_EXECPROCEDURE", {proc});
  EXPECT_EQ(num(var("JT")), 1);
  xrt::call("VX_EXECPROCEDURE", {Value::string("not a procedure")});
  xrt::call("VX_EXEC", {Value::array({Value::integer(1)}), Value::string("?"), Value::integer(5)});
  EXPECT_TRUE(messages.empty());
}
