/*
 * Lends out the work space for a parse and packs the finished tree into one Program allocation. A
 * Lease takes the process-wide draft, or a private one when that is busy, and empties it on the
 * way out. In between, the tree lives in growing vectors whose entries refer to each other by
 * index, so growth breaks no link. layOut() then measures every array, allocates once and fills
 * the arrays in. It moves the nodes out, so it can run just once per parse, before the Lease ends.
 */
#include "draft.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

namespace xrt::macro {
namespace {

// The shared work space; lives for the process and holds no value between
// parses.
Draft& sharedDraft() {
  static Draft d;
  return d;
}

// sym's name (upper case) is the token's text in some letter case.
bool names(const Symbol& sym, std::string_view text) {
  const std::string& n = sym.name;
  if (n.size() != text.size()) return false;
  // Only ASCII a to z are folded; any other byte must match exactly.
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != n[i]) return false;
  }
  return true;
}

// Offsets of the arrays behind a Program, each aligned for its type.
class Layout {
 public:
  template <class T>
  size_t place(size_t count) {
    // Rounds the offset up to T's alignment: with 61 bytes used and alignment 8, (61 + 7) / 8 * 8
    // gives 64.
    size_ = (size_ + alignof(T) - 1) / alignof(T) * alignof(T);
    const size_t at = size_;
    size_ += count * sizeof(T);
    return at;
  }
  size_t size() const { return size_; }

 private:
  size_t size_ = sizeof(Program);
};

template <class T>
T* arrayAt(char* base, size_t offset) {
  return reinterpret_cast<T*>(base + offset);
}

// Copies items to next, moves next past them; the span of the copies.
template <class Items, class T>
std::span<const T> placeAt(const Items& items, T*& next) {
  // As next is advanced by reference, successive blocks get adjoining runs: 2 captures, then 3,
  // take entries 0-1 and 2-4. For celled, the copy also unpacks vector<bool> bits into real bools
  // a span can cover.
  T* at = next;
  next = std::copy(items.begin(), items.end(), next);
  return {at, items.size()};
}

}  // namespace

void DraftBlock::clear() {
  params = 0;
  celled.clear();
  anyCelled = false;
  captures.clear();
  freeNames.clear();
  textStart = textEnd = 0;
  macros.clear();
  body = 0;
}

uint32_t Draft::newBlock() {
  // reset() only zeroes blockCount, so a reused block still holds its old contents until cleared
  // here. Growing may move the blocks, hence callers get an index.
  if (blockCount == blocks.size()) blocks.emplace_back();
  else blocks[blockCount].clear();
  return blockCount++;
}

Symbol* Draft::symbolOf(const Token& ident) {
  // One slot per hash value modulo 512: hashes 1 and 513 share slot 1, so the name is compared
  // before a hit, and a miss overwrites the slot. Entries outlive reset().
  Symbol*& slot = names_[ident.hash & (kNameSlots - 1)];
  if (slot && names(*slot, ident.text)) return slot;
  slot = intern(ident.text);
  return slot;
}

void Draft::reset() {
  nodes.clear();
  kids.clear();
  items.clear();
  calls.clear();
  blockCount = 0;
  params.clear();
  scopes.clear();
  hasMacro = false;
  isBlockLiteral = false;
  root = 0;
}

Draft::Lease::Lease() : d_(&sharedDraft()) {
  if (d_->busy_) [[unlikely]] {
    own_ = std::make_unique<Draft>();
    d_ = own_.get();
  }
  d_->busy_ = true;
}

Draft::Lease::~Lease() {
  d_->reset();
  // Cleared last, so a parse begun while reset() releases constants would still get its own draft.
  d_->busy_ = false;
}

Rc<Program> layOut(Draft& d, std::string_view text) {
  size_t celled = 0, captures = 0, freeNames = 0, macros = 0;
  for (uint32_t b = 0; b < d.blockCount; ++b) {
    const DraftBlock& db = d.blocks[b];
    celled += db.celled.size();
    captures += db.captures.size();
    freeNames += db.freeNames.size();
    macros += db.macros.size();
  }
  Layout layout;
  const size_t nodesAt = layout.place<Node>(d.nodes.size());
  const size_t blocksAt = layout.place<BlockDef>(d.blockCount);
  const size_t callsAt = layout.place<Symbol*>(d.calls.size());
  const size_t freeNamesAt = layout.place<Symbol*>(freeNames);
  const size_t capturesAt = layout.place<Capture>(captures);
  const size_t macrosAt = layout.place<BlockDef::MacroSpan>(macros);
  const size_t kidsAt = layout.place<uint32_t>(d.kids.size());
  const size_t celledAt = layout.place<bool>(celled);
  const size_t textAt = layout.place<char>(text.size());

  char* base = static_cast<char*>(::operator new(layout.size()));
  Rc<Program> prog(new (base) Program());
  Program& p = *prog;

  // Kids are copied before the nodes because the loop below looks up first and second through
  // them.
  uint32_t* kids = arrayAt<uint32_t>(base, kidsAt);
  std::copy(d.kids.begin(), d.kids.end(), kids);
  p.kids = {kids, d.kids.size()};

  Node* nodes = arrayAt<Node>(base, nodesAt);
  for (size_t i = 0; i < d.nodes.size(); ++i) {
    Node* n = new (nodes + i) Node(std::move(d.nodes[i]));
    // Kids come before their parent: these are in place already.
    if (n->kidCount > 0) n->first = nodes + kids[n->kidStart];
    if (n->kidCount > 1) n->second = nodes + kids[n->kidStart + 1];
  }
  p.nodes = {nodes, d.nodes.size()};

  Symbol** calls = arrayAt<Symbol*>(base, callsAt);
  std::copy(d.calls.begin(), d.calls.end(), calls);
  p.calls = {calls, d.calls.size()};

  BlockDef* blocks = arrayAt<BlockDef>(base, blocksAt);
  Symbol** nextFree = arrayAt<Symbol*>(base, freeNamesAt);
  Capture* nextCapture = arrayAt<Capture>(base, capturesAt);
  BlockDef::MacroSpan* nextMacro = arrayAt<BlockDef::MacroSpan>(base, macrosAt);
  bool* nextCelled = arrayAt<bool>(base, celledAt);
  for (uint32_t b = 0; b < d.blockCount; ++b) {
    const DraftBlock& db = d.blocks[b];
    BlockDef* bd = new (blocks + b) BlockDef();
    bd->params = db.params;
    bd->anyCelled = db.anyCelled;
    bd->textStart = db.textStart;
    // These offsets stay valid as they are, since the whole text is copied below.
    bd->textEnd = db.textEnd;
    bd->body = db.body;
    bd->celled = placeAt(db.celled, nextCelled);
    bd->captures = placeAt(db.captures, nextCapture);
    bd->freeNames = placeAt(db.freeNames, nextFree);
    bd->macros = placeAt(db.macros, nextMacro);
  }
  p.blocks = {blocks, d.blockCount};

  char* chars = arrayAt<char>(base, textAt);
  // An empty view may have a null data(), which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(chars, text.data(), text.size());
  p.text = {chars, text.size()};
  p.hasMacro = d.hasMacro;
  p.isBlockLiteral = d.isBlockLiteral;
  p.root = d.root;
  return prog;
}

}  // namespace xrt::macro
