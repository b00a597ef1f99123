// Script calls in the steady state allocate nothing: a run that makes
// thousands of calls more than another allocates no more than it.
#include <atomic>
#include <cstdlib>
#include <new>

#include "interp/interp_fixture.hpp"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation of the program goes through malloc and is counted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using xrt::Value;

class SteadyCalls : public InterpTest {
 protected:
  // Allocations made by a run of text with Main's parameter n.
  long allocationsOfRun(const std::string& text, int n, Value& result) {
    Value args = Value::array({Value::integer(n)});
    long before = allocations.load();
    result = run(text, args);
    return allocations.load() - before;
  }
};

TEST_F(SteadyCalls, CallsAllocateNothingPerCall) {
  struct Case {
    const char* what;
    const char* text;
    int few, many;
    double fewResult, manyResult;
  } cases[] = {
      {"recursion with a parameter and a LOCAL",
       "VX_PROC Main\nVX_LocalParams( { \"n\" } )\nVX_SetReturn( Fib( n ) )\n"
       "VX_PROC Fib\nVX_LocalParams( { \"k\" } )\nVX_Locals( { \"r\" } )\nVX__IF k < 2\nr := k\nVX__ELSE\n"
       "r := Fib( k - 1 ) + Fib( k - 2 )\nVX__ENDIF\nVX_SetReturn( r )",
       10, 18, 55, 2584},
      {"PRIVATE, STATIC, a by-reference argument and arguments no declaration takes",
       "VX_PROC Main\nVX_LocalParams( { \"n\" } )\nVX_Locals( { \"i\", \"t := 0\" } )\n"
       "VX__FOR i:=1~TO~n~STEP~\nt := t + Step( i, @t, 3, 4 )\nVX__NEXT\nVX_SetReturn( t )\n"
       "VX_PROC Step\nVX_LocalParams( { \"a\", \"b\" } )\nVX_Privates( { \"p := a\" } )\n"
       "VX_Statics( { \"s := 0\" } )\ns := s + 1\nVX_SetReturn( p - b + b )",
       100, 5000, 5050, 12502500},
      {"a method's procedure run by name",
       "VX_PROC Main\nVX_LocalParams( { \"n\" } )\nVX_Locals( { \"i\", \"t := 0\" } )\n"
       "VX__FOR i:=1~TO~n~STEP~\nt := VX_ExecMethod( \"Twice\", t, i )\nVX__NEXT\nVX_SetReturn( t )\n"
       "VX_PROC TWICE\nVX_LocalParams( { \"a\", \"b\" } )\nVX_SetReturn( a + b * 2 )",
       100, 5000, 10100, 25005000},
  };
  for (const Case& c : cases) {
    Value result;
    // The first run makes the frames and caches a run of that depth needs.
    allocationsOfRun(c.text, c.many, result);
    long few = allocationsOfRun(c.text, c.few, result);
    EXPECT_EQ(num(result), c.fewResult) << c.what;
    long many = allocationsOfRun(c.text, c.many, result);
    EXPECT_EQ(num(result), c.manyResult) << c.what;
    // Thousands of calls more, and (within a few) no more allocations.
    EXPECT_LE(many - few, 4) << c.what << ": " << few << " allocations with the few calls, " << many
                             << " with the many";
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
