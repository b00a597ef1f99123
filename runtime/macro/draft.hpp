// The parser's work space: the tree of a text as it is being parsed, kept
// and reused from one parse to the next, and laid out as one Program
// allocation when the parse succeeds.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "lexer.hpp"
#include "program.hpp"

namespace xrt::macro {

// A block definition while its text is parsed (BlockDef with its arrays).
struct DraftBlock {
  int32_t params = 0;
  std::vector<bool> celled;
  bool anyCelled = false;
  std::vector<Capture> captures;
  std::vector<Symbol*> freeNames;
  uint32_t textStart = 0, textEnd = 0;
  std::vector<BlockDef::MacroSpan> macros;
  uint32_t body = 0;
  // Empties the block for reuse, keeping the capacity.
  void clear();
};

// A block being parsed: its definition, and where its parameters' names
// begin in Draft::params (they run to the next scope's, or the end).
struct DraftScope {
  uint32_t block;
  uint32_t paramStart;
};

struct Draft {
  // The nodes as parsed (op, kids, slot, symbol, constant); the rest of
  // each is set when the program is laid out and linked.
  std::vector<Node> nodes;
  std::vector<uint32_t> kids;
  // Kids being gathered (list items, arguments) by the calls in progress,
  // innermost last.
  std::vector<uint32_t> items;
  std::vector<Symbol*> calls;
  std::vector<DraftBlock> blocks;  // the first blockCount are in use
  uint32_t blockCount = 0;
  std::vector<std::string_view> params;  // of the open scopes, in the text's letter case
  std::vector<DraftScope> scopes;        // the blocks being parsed, innermost last
  bool hasMacro = false;
  bool isBlockLiteral = false;
  uint32_t root = 0;

  // A new block definition; returns its index.
  uint32_t newBlock();
  // The symbol of an Ident token, through a cache of the names met before
  // (a name the cache holds costs no look-up in the symbol table).
  Symbol* symbolOf(const Token& ident);
  // Empties the tree (constants released), keeping the capacity.
  void reset();

  // The shared draft for one parse, empty before and reset after; a parse
  // that starts while it is in use gets a fresh one.
  class Lease {
   public:
    Lease();
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Draft& operator*() const { return *d_; }

   private:
    std::unique_ptr<Draft> own_;
    Draft* d_;
  };

 private:
  static constexpr size_t kNameSlots = 512;  // power of two
  Symbol* names_[kNameSlots] = {};
  bool busy_ = false;
};

// The program of a parsed draft: one allocation holding the Program, its
// nodes (moved out of the draft, their first two kids set), kids, blocks,
// calls and a copy of text. The handlers are not chosen yet (link()).
Rc<Program> layOut(Draft& d, std::string_view text);

}  // namespace xrt::macro
