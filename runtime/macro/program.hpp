// The compiled form of a macro text: a flat tree of nodes with resolved
// symbols and folded constants, shared by every block made from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "xrt/object.hpp"
#include "xrt/symbol.hpp"

namespace xrt::macro {

enum class Op : uint8_t {
  Const,        // k
  MacroString,  // k: string literal with &name parts expanded at run time
  Name,         // sym: field of the current work area, else memory variable
  Memvar,       // sym: M-> / MEMVAR->
  Field,        // sym: FIELD-> / _FIELD->
  AliasField,   // sym: field; k: alias name
  AliasExpr,    // sym: field; kid 0: alias expression
  AliasEval,    // kids: alias (constant, expression or macro text), list: alias->( list )
  Param,        // slot: parameter of the running block
  Upvalue,      // slot: parameter of an enclosing block (captured cell)
  Macro,        // k: array of parts (strings literal, symbols = &name)
  MacroExpr,    // kid 0: &( expr )
  Call,         // sym; kids: arguments
  MacroCall,    // kid 0: macro giving the name; kids 1..: arguments
  Iif,          // kids: condition, then, else
  And, Or,      // kids: left, right
  Not, Negate,  // kid 0
  Plus, Minus, Mult, Divide, Modulus, Power,
  Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains,
  Assign,       // kids: target, value
  OpAssign,     // aux: arithmetic Op; kids: target, value
  PreInc, PreDec, PostInc, PostDec,  // kid 0: target
  Index,        // kids: container, index
  Send,         // sym: message; kids: object, arguments...
  MacroSend,    // kids: macro giving the message, object, arguments...
  ArrayLit,     // kids: elements
  BlockLit,     // slot: block definition index
  RefName,      // sym: @memvar
  RefParam,     // slot
  RefUpvalue,   // slot
  SymbolRef,    // sym: @func()
  List,         // kids: expressions, value of the last
};

struct Node;
struct Ctx;
// Evaluates a node; chosen for each node when its text is compiled.
using Handler = Value (*)(const Node& n, Ctx& c);

struct Node {
  Op op;
  Op aux = Op::Const;   // OpAssign: the arithmetic operator
  uint16_t depth = 1;   // height of the subtree (bounded at compile time)
  uint32_t kidCount = 0;
  uint32_t kidStart = 0;  // index into Program::kids
  int32_t slot = 0;
  Symbol* sym = nullptr;
  Value k;
  mutable SendCache cache;  // Send, and Assign to a send: the last lookup
  Handler run = nullptr;    // set by link()
  // The first two kids, set by link(): the hot handlers reach them without
  // going through Program::kids.
  const Node* first = nullptr;
  const Node* second = nullptr;
};

// Where an inner block takes a captured cell from when it is made.
struct Capture {
  bool fromParam;  // true: a parameter slot of the enclosing block; false: its upvalue
  int32_t index;
};

// The arrays of a Program (and of its BlockDefs) lie in the program's own
// allocation, behind it.
struct BlockDef {
  int32_t params = 0;
  std::span<const bool> celled;       // parameter lives in a cell (captured or @)
  bool anyCelled = false;             // some parameter does
  // The body may change a parameter slot (assigns one, passes it by
  // reference, or holds macros), set by link(): a block that never does
  // may run on its caller's disposable values as they lie.
  bool writesParams = true;
  std::span<const Capture> captures;  // upvalues of the block, in slot order
  // Names the block (or a block inside it) uses as variables: those that
  // stand for a LOCAL or STATIC when the block is made are bound to it.
  std::span<Symbol* const> freeNames;
  // The block's text in Program::text, and its &name macros (nested blocks'
  // too): the block is compiled from its text with those expanded when it
  // is made.
  uint32_t textStart = 0, textEnd = 0;
  struct MacroSpan {
    uint32_t start, end;  // in Program::text
    uint32_t node;        // the Macro node of the parts
  };
  std::span<const MacroSpan> macros;
  uint32_t body = 0;              // List node
  const Node* only = nullptr;     // the body's item when it has one (set by link())
};

// A compiled text in one allocation: the Program, then its nodes, kids,
// block definitions, called symbols and a copy of the text. Made by parse();
// a Program is only ever released, never made or copied otherwise.
struct Program : HeapObj {
  std::string_view text;
  std::span<Node> nodes;
  std::span<uint32_t> kids;
  std::span<BlockDef> blocks;    // blocks[0]: the text itself
  std::span<Symbol* const> calls;  // every function the text names in a call
  bool hasMacro = false;         // contains & (run-time compiled parts)
  bool isBlockLiteral = false;   // the whole text is one {|...| ...}
  uint32_t root = 0;             // List node of blocks[0]
  size_t countedText = 0;        // bytes counted as live run-time text (cachedProgram)

  ~Program() override;
  // The allocation holds the arrays too: freed as the one block it is.
  static void operator delete(void* p) { ::operator delete(p); }

  const Node& node(uint32_t i) const { return nodes[i]; }
  uint32_t index(const Node& n) const { return static_cast<uint32_t>(&n - nodes.data()); }
  uint32_t kid(const Node& n, uint32_t k) const { return kids[n.kidStart + k]; }
};

// Parses text; on failure returns null and sets *error (a short reason).
Rc<Program> parse(std::string_view text, std::string* error);
// Chooses the handler of every node of a parsed program.
void link(Program& p);

// Nesting bound of the parser and of a compiled tree.
constexpr int kMaxDepth = 400;

}  // namespace xrt::macro
