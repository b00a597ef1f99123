// Message sends on an instance of a class built through TClass, driven by
// macro-compiled blocks that each hold 100 sends (the python3 peer unrolls
// its loop the same way), evaluated 10,000 times:
//   inline method: o:Inc( 1 )                    1,000,000 sends
//   data:          o:nTotal := o:nTotal + 1      1,000,000 reads and writes
// Then the class system alone, without the macro evaluator: the same counts
// sent from C++ to an inline method whose body is C++ (names end "_native").
// Prints one line per figure: "<name> <seconds>".
#include <chrono>
#include <cstdio>

#include "xrt/xrt.hpp"

using namespace xrt;

namespace {

constexpr int kUnroll = 100;
constexpr int kCount = 1000000 / kUnroll;

// "{|o| <expr>, <expr>, ... }" with kUnroll copies of expr.
Value unrolled(const std::string& expr) {
  std::string text = "{|o| ";
  for (int i = 0; i < kUnroll; ++i) text += (i ? ", " : "") + expr;
  return macro::compile(text + "}");
}

template <class F>
double best(F&& f) {
  double bestSeconds = 1e9;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < bestSeconds) bestSeconds = s;
  }
  return bestSeconds;
}

Value counterInstance() {
  Value c = send(call("TCLASS", {}), "NEW", {Value::string("TCounter"), call("__CLS_PARAM", {})});
  ArgList data{Value::string("NUMERIC"), Value::integer(0), Value::integer(SCOPE_EXPORTED),
               Value::array({Value::string("nTotal")}), Value::logical(false)};
  Args da = data.args();
  send(c, intern("ADDMULTIDATA"), da);
  send(c, "ADDINLINE", {Value::string("Inc"), macro::compile("{|Self, n| n + 1}"), Value::integer(SCOPE_EXPORTED)});
  send(c, "CREATE");
  return send(c, "INSTANCE");
}

}  // namespace

int main() {
  Value old = setErrorBlock(nativeBlock([](Args& a) -> Value { throw Break{a[0]}; }));
  Value o = counterInstance();
  Value sendBlock = unrolled("o:Inc( 1 )");
  Value dataBlock = unrolled("o:nTotal := o:nTotal + 1");
  if (!sendBlock.isBlock() || !dataBlock.isBlock() || !o.isObject()) {
    std::fprintf(stderr, "classes_send: setup failed\n");
    return 1;
  }
  Value arg[1] = {o};
  Args a(arg, 1);
  double sendSeconds = best([&] {
    for (int i = 0; i < kCount; ++i) evalBlock(sendBlock, a);
  });
  double dataSeconds = best([&] {
    for (int i = 0; i < kCount; ++i) evalBlock(dataBlock, a);
  });
  // The class system alone.
  Value native = counterInstance();
  ClassDef* cls = native.obj().cls;
  addBlockMethod(cls, "INCNATIVE", nativeBlock([](Args& b) { return Value::integer(b[1].toInt() + 1); }));
  Symbol* incNative = intern("INCNATIVE");
  Symbol* get = intern("NTOTAL");
  Symbol* put = intern("_NTOTAL");
  Value one[1] = {Value::integer(1)};
  Args oneArg(one, 1);
  Args none;
  double sendNative = best([&] {
    for (int i = 0; i < kCount * kUnroll; ++i) send(native, incNative, oneArg);
  });
  double dataNative = best([&] {
    for (int i = 0; i < kCount * kUnroll; ++i) {
      Value v[1] = {Value::integer(send(native, get, none).asInteger() + 1)};
      Args va(v, 1);
      send(native, put, va);
    }
  });
  int64_t total = send(o, "NTOTAL").toInt();
  setErrorBlock(old);
  if (total != 5LL * kCount * kUnroll) {
    std::fprintf(stderr, "classes_send: nTotal is %lld\n", static_cast<long long>(total));
    return 1;
  }
  std::printf("inline_send %.6f\n", sendSeconds);
  std::printf("data_read_write %.6f\n", dataSeconds);
  std::printf("inline_send_native %.6f\n", sendNative);
  std::printf("data_read_write_native %.6f\n", dataNative);
  return 0;
}
