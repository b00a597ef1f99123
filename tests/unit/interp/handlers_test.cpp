/*
 * Checks the text vx::argumentText builds from an argument list, one table row for each shape of
 * input.
 */
#include "interp/handlers.hpp"

#include "interp_fixture.hpp"

using xrt::Value;

// NIL gives no text, while an empty array still gives the heading. Numbers keep their padding: the
// 1 fills ten columns.
TEST(ArgumentText, EachTypeHasItsForm) {
  struct Case {
    Value args;
    const char* text;
  } cases[] = {
      {Value(), ""},
      {Value::newArray(), " - Arguments"},
      {Value::array({Value::string("ab"), Value::integer(1)}), " - Arguments: \"ab\";          1"},
      {Value::array({Value(), Value::logical(true), Value::logical(false), Value::newArray()}),
       " - Arguments: NIL; .T.; .F.; {}"},
      {Value::array({xrt::nativeBlock([](xrt::Args&) { return Value(); }), xrt::call("ERRORNEW", {})}),
       " - Arguments: {|| }; {o}"},
      {Value::array({Value::symbol(xrt::intern("LEN"))}), " - Arguments: [S]"},
  };
  for (const Case& c : cases) EXPECT_EQ(vx::argumentText(c.args), c.text);
}
