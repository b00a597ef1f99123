// Every class and object function, and every TClass message, called with
// arguments of every type: an error or a result, never a crash.
#include <gtest/gtest.h>

#include <random>

#include "helpers.hpp"

using namespace xrt;
using namespace classtest;

namespace {

// Calls runtime functions and sends messages with randomly drawn names, receivers and arguments,
// to see that the process survives whatever they answer. sampleValues makes the pool of arguments,
// from NIL and plain values to an object, its class handle, a class built on it, a block and a
// symbol. The test draws from that pool and runs each call inside errorOf, so a raised error ends
// that call and not the loop. At the end it checks that no method context was left behind.
std::vector<Value> sampleValues() {
  ClassDef* cls = newClass("CT_RANDOM_TARGET");
  addData(cls, "NA", num(1));
  addNativeMethod(cls, "M", [](const Value&, Args&) { return num(2); });
  Value obj = instantiate(cls);
  Value view = send(call("TCLASS", {}), "NEW", {str("CT_RANDOM_SUB"), arr({obj})});
  // The strings NA, _NA and M match members of the target class, so some draws get past the name
  // lookup.
  return {
      Value(),
      num(0),
      num(1),
      num(-7),
      num(1 << 30),
      Value::number(2.5),
      str(""),
      str("NA"),
      str("_NA"),
      str("M"),
      str("TObject"),
      Value::logical(true),
      Value::date(1),
      Value::newArray(0),
      arr({str("NA"), num(1)}),
      arr({arr({str("NA"), num(5)})}),
      obj,
      send(obj, "CLASSH"),
      view,
      nativeBlock([](Args&) { return num(3); }),
      Value::symbol(intern("CT_RANDOM_FN")),
  };
}

}  // namespace

XRT_FUNC(CT_RANDOM_FN) { return call("QSELF", {}); }

TEST(RandomArguments, NoFunctionCrashes) {
  const char* functions[] = {
      "__CLSNEW", "__CLSADDMSG", "__CLSDELMSG", "__CLSMODMSG", "__CLSINST", "__CLSPARENT",
      "__CLS_CNTCLSDATA", "__CLS_CNTDATA", "__CLS_DECDATA", "__CLS_INCDATA", "__CLASSNEW",
      "__CLASSINSTANCE", "__CLASSADD", "__CLASSNAME", "__CLASSSEL", "__OBJGETCLSNAME", "__OBJHASMSG",
      "__OBJCLONE", "__OBJSENDMSG", "__OBJHASDATA", "__OBJHASMETHOD", "__OBJGETMSGLIST",
      "__OBJGETMETHODLIST", "__OBJGETVALUELIST", "__OBJSETVALUELIST", "__OBJADDMETHOD", "__OBJADDINLINE",
      "__OBJADDDATA", "__OBJMODMETHOD", "__OBJMODINLINE", "__OBJDELMETHOD", "__OBJDELINLINE",
      "__OBJDELDATA", "__OBJDERIVEDFROM", "__CLS_PARAM", "QSELF", "__SENDER", "__GETMESSAGE",
  };
  const char* messages[] = {
      "NEW", "ADDDATA", "ADDMULTIDATA", "ADDCLASSDATA", "ADDMULTICLSDATA", "ADDMETHOD", "ADDCLSMTHDS",
      "ADDINLINE", "ADDVIRTUAL", "SETONERROR", "CREATE", "INSTANCE", "NA", "_NA", "M", "SUPER",
      "CLASSNAME", "CLASSH", "CLASSSEL", "ISKINDOF", "EVAL", "ERROR", "MSGNOTFOUND",
  };
  std::vector<Value> values = sampleValues();
  // The fixed seed gives the same sequence in every run, so a failing round can be reached again.
  std::mt19937 rng(12345);
  auto pick = [&] { return values[rng() % values.size()]; };
  for (int round = 0; round < 10000; ++round) {
    std::vector<Value> args;
    // Gives 0 to 6 arguments, so calls with too few and with too many both occur.
    int n = static_cast<int>(rng() % 7);
    for (int i = 0; i < n; ++i) args.push_back(pick());
    bool useFunction = rng() % 2 == 0;
    const char* name = useFunction ? functions[rng() % std::size(functions)] : messages[rng() % std::size(messages)];
    SCOPED_TRACE(name);
    // About one draw in three takes a fresh TCLASS object, so the class-building messages often
    // meet a receiver meant for them.
    Value target = rng() % 3 == 0 ? call("TCLASS", {}) : pick();
    // The outcome is dropped on purpose: a result and an error are equally acceptable here.
    errorOf([&] {
      if (useFunction) {
        callWith(name, args);
      } else {
        sendWith(target, name, args);
      }
    });
  }
  // QSELF answers NIL when no method runs. Anything else would mean that some call, perhaps one
  // ended by an error, did not restore the context.
  EXPECT_TRUE(call("QSELF", {}).isNil());
}
