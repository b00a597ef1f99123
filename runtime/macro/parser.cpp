// Recursive-descent parser of the expression grammar with precedence
// climbing, name resolution of block parameters (with captures for nested
// blocks) and constant folding. It builds in reused work space and lays the
// result out as one Program allocation (draft.cpp).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "draft.hpp"
#include "lexer.hpp"
#include "program.hpp"
#include "xrt/ops.hpp"

namespace xrt::macro {
namespace {

// Thrown by fail() and caught in parse(). It keeps only the pointer, so a reason must be a string
// literal or live at least as long as one parse.
struct ParseError {
  const char* reason;
};

// Higher values bind tighter. Zero is left free because binaryPrec() returns it for a token that
// is no binary operator. P_NOT and P_UNARY belong to no binary operator either; they only set how
// much a prefix operator takes in.
enum Prec : int { P_ASSIGN = 1, P_OR, P_AND, P_NOT, P_REL, P_ADD, P_MUL, P_POW, P_UNARY };

// Judged by the token just read: "[" after one of these opens an index, after anything else a
// string. "++" and "--" are here for their postfix form.
bool endsOperand(Tok k) {
  switch (k) {
    case Tok::Number: case Tok::String: case Tok::Date: case Tok::True: case Tok::False:
    case Tok::Ident: case Tok::MacroName: case Tok::RParen: case Tok::RBracket: case Tok::RBrace:
    case Tok::Inc: case Tok::Dec:
      return true;
    default:
      return false;
  }
}

char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// w is the upper-case word kw, in any letter case.
bool sameWord(std::string_view w, std::string_view kw) {
  if (w.size() != kw.size()) return false;
  for (size_t i = 0; i < w.size(); ++i)
    if (upperChar(w[i]) != kw[i]) return false;
  return true;
}

// Two names alike but for letter case.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperChar(a[i]) != upperChar(b[i])) return false;
  return true;
}

bool assignable(Op op) {
  switch (op) {
    case Op::Name: case Op::Memvar: case Op::Field: case Op::AliasField: case Op::AliasExpr:
    case Op::Param: case Op::Upvalue: case Op::Macro: case Op::MacroExpr: case Op::Index: case Op::Send:
      return true;
    default:
      return false;
  }
}

// Reads with one current token, tok_, and writes nodes, items and blocks into the draft. Nodes are
// named by index, and at() is called again after a make() instead of keeping a reference across
// it. A parse method leaves tok_ on the first token it did not use. The first failure throws, so
// nothing tries to recover.
class Parser {
 public:
  // tok_ starts as End, which ends no operand, so a "[" at the very start opens a string. Reading
  // the first token can already throw.
  Parser(std::string_view text, Draft& d) : text_(text), lx_(text), d_(d) { advance(); }

  void parseProgram() {
    d_.newBlock();
    if (tok_.kind == Tok::End) fail("empty expression");
    const size_t items = parseList();
    if (tok_.kind != Tok::End) fail("unexpected text");
    // Tested before makeFromItems() takes the items off the stack. True for {|x| x} alone, false
    // for 1, {|x| x}; compile() relies on it to find the block in the root's first kid.
    d_.isBlockLiteral = d_.items.size() - items == 1 && at(d_.items[items]).op == Op::BlockLit;
    d_.root = makeFromItems(Op::List, items);
    d_.blocks[0].body = d_.root;
  }

 private:
  [[noreturn]] void fail(const char* why) { throw ParseError{why}; }

  void advance() {
    lx_.next(tok_, endsOperand(tok_.kind));
    if (tok_.kind == Tok::Bad) fail("invalid token");
  }
  // True when the token after the current one is "->".
  bool peekArrow() {
    size_t keep = lx_.pos();
    Token t;
    lx_.next(t, true);
    lx_.reset(keep);
    return t.kind == Tok::Arrow;
  }
  void expect(Tok k, const char* why) {
    if (tok_.kind != k) fail(why);
    advance();
  }

  uint32_t make(Op op, std::initializer_list<uint32_t> kids = {}) {
    return make(op, std::span<const uint32_t>(kids.begin(), kids.size()));
  }
  uint32_t make(Op op, std::span<const uint32_t> kids) {
    int depth = 0;
    for (uint32_t k : kids)
      if (d_.nodes[k].depth > depth) depth = d_.nodes[k].depth;
    // nesting_ does not see this depth: in a + b + c the recursion returns after each operand, yet
    // each operator puts the tree one level deeper, a + b at 2 and the whole at 3.
    if (depth + 1 > kMaxDepth) fail("expression too complex");
    Node& n = d_.nodes.emplace_back();
    n.op = op;
    n.kidStart = static_cast<uint32_t>(d_.kids.size());
    n.kidCount = static_cast<uint32_t>(kids.size());
    n.depth = static_cast<uint16_t>(depth + 1);
    for (uint32_t k : kids) d_.kids.push_back(k);
    return static_cast<uint32_t>(d_.nodes.size() - 1);
  }
  // A node of the items gathered on the item stack from `base` on, which
  // leave the stack.
  uint32_t makeFromItems(Op op, size_t base) {
    // make() copies the kids out of the stack, so the stack may shrink only afterwards.
    const uint32_t n = make(op, std::span<const uint32_t>(d_.items).subspan(base));
    d_.items.resize(base);
    return n;
  }
  uint32_t makeConst(Value&& v) {
    uint32_t i = make(Op::Const);
    d_.nodes[i].k = std::move(v);
    return i;
  }
  Node& at(uint32_t i) { return d_.nodes[i]; }

  struct DepthGuard {
    Parser& p;
    explicit DepthGuard(Parser& q) : p(q) {
      // parseExpr() and parsePrimary() both hold a guard, so each pair of parentheses counts
      // twice. If fail() throws here the destructor does not run and the count stays raised, but
      // the parser is given up then anyway.
      if (++p.nesting_ > kMaxDepth) p.fail("nesting too deep");
    }
    ~DepthGuard() { --p.nesting_; }
  };

  // The items of a comma list, pushed on the item stack; returns where they start.
  size_t parseList() {
    // Nested lists share this stack. An inner list's items are taken off before the next item is
    // pushed here, so those from base on are this list's alone. Unlike arguments, a list may not
    // have empty items: 1,,2 fails in parsePrimary().
    const size_t base = d_.items.size();
    d_.items.push_back(parseExpr(P_ASSIGN));
    while (tok_.kind == Tok::Comma) {
      advance();
      d_.items.push_back(parseExpr(P_ASSIGN));
    }
    return base;
  }

  // Compound assignments return the arithmetic operation with P_ASSIGN, so += gives Plus and only
  // the precedence tells it from +. With a return of 0, op is left unset.
  static int binaryPrec(Tok k, Op& op) {
    switch (k) {
      case Tok::Assign: op = Op::Assign; return P_ASSIGN;
      case Tok::PlusAssign: op = Op::Plus; return P_ASSIGN;
      case Tok::MinusAssign: op = Op::Minus; return P_ASSIGN;
      case Tok::MultAssign: op = Op::Mult; return P_ASSIGN;
      case Tok::DivAssign: op = Op::Divide; return P_ASSIGN;
      case Tok::ModAssign: op = Op::Modulus; return P_ASSIGN;
      case Tok::PowAssign: op = Op::Power; return P_ASSIGN;
      case Tok::Or: op = Op::Or; return P_OR;
      case Tok::And: op = Op::And; return P_AND;
      case Tok::Equal: op = Op::Equal; return P_REL;
      case Tok::ExactEqual: op = Op::ExactEqual; return P_REL;
      case Tok::NotEqual: op = Op::NotEqual; return P_REL;
      case Tok::Less: op = Op::Less; return P_REL;
      case Tok::LessEqual: op = Op::LessEqual; return P_REL;
      case Tok::Greater: op = Op::Greater; return P_REL;
      case Tok::GreaterEqual: op = Op::GreaterEqual; return P_REL;
      case Tok::Dollar: op = Op::Contains; return P_REL;
      case Tok::Plus: op = Op::Plus; return P_ADD;
      case Tok::Minus: op = Op::Minus; return P_ADD;
      case Tok::Star: op = Op::Mult; return P_MUL;
      case Tok::Slash: op = Op::Divide; return P_MUL;
      case Tok::Percent: op = Op::Modulus; return P_MUL;
      case Tok::Power: op = Op::Power; return P_POW;
      default: return 0;
    }
  }

  // Precedence climbing: takes a prefix operand, then operators as long as they bind at least as
  // tightly as minPrec, and leaves the first weaker one to the caller. In a + b * c the call for
  // the right side starts at P_MUL and takes b * c whole.
  uint32_t parseExpr(int minPrec) {
    DepthGuard guard(*this);
    uint32_t left = parsePrefix();
    for (;;) {
      Op op;
      Tok k = tok_.kind;
      int prec = binaryPrec(k, op);
      if (prec == 0 || prec < minPrec) return left;
      advance();
      if (prec == P_ASSIGN) {
        if (!assignable(at(left).op)) fail("assignment to a value");
        // The same precedence again groups to the right: a := b := 1 is a := (b := 1).
        uint32_t right = parseExpr(P_ASSIGN);
        uint32_t n = make(k == Tok::Assign ? Op::Assign : Op::OpAssign, {left, right});
        at(n).aux = op;
        setterFor(n, left);
        left = n;
        continue;
      }
      // One level higher groups equal operators to the left: a - b - c is (a - b) - c, and 2 ^ 3 ^
      // 2 is (2 ^ 3) ^ 2.
      uint32_t right = parseExpr(prec + 1);
      left = binary(op, left, right);
    }
  }

  // Assignments through a message send need the "_NAME" message.
  void setterFor(uint32_t n, uint32_t target) {
    // The target stays a Send node for reading, and the setter's symbol sits on the assigning
    // node. Other targets get none.
    if (at(target).op == Op::Send) at(n).sym = intern("_" + at(target).sym->name);
  }

  uint32_t binary(Op op, uint32_t l, uint32_t r) {
    // Both sides must be Const, so 1 + 2 + a becomes 3 + a while a + 1 + 2 stays as it is.
    if (at(l).op == Op::Const && at(r).op == Op::Const) {
      Value folded;
      if (fold(op, at(l).k, at(r).k, folded)) return makeConst(std::move(folded));
    }
    return make(op, {l, r});
  }

  // Constant folding as the compiler does it: integer results of + - * %
  // and exact / are constants with a constant's width.
  static bool fold(Op op, const Value& a, const Value& b, Value& out) {
    if (!a.isNumber() || !b.isNumber()) return false;
    if (a.isInteger() && b.isInteger()) {
      int64_t x = a.asInteger(), y = b.asInteger(), r = 0;
      bool overflow = false;
      switch (op) {
        case Op::Plus: overflow = __builtin_add_overflow(x, y, &r); break;
        case Op::Minus: overflow = __builtin_sub_overflow(x, y, &r); break;
        case Op::Mult: overflow = __builtin_mul_overflow(x, y, &r); break;
        case Op::Divide:
          // Zero divisors and inexact quotients are left to run time: 6 / 3 folds to 2, 7 / 2 does
          // not. The INT64_MIN by -1 test must come before x % y, which is undefined for that
          // pair.
          if (y == 0 || (y == -1 && x == INT64_MIN) || x % y != 0) return false;
          r = x / y;
          break;
        case Op::Modulus:
          if (y == 0) return false;
          r = y == -1 ? 0 : x % y;
          break;
        default: return false;
      }
      if (!overflow) {
        out = Value::integer(r, constIntWidth(r));
        return true;
      }
    }
    // Reached with a double on either side or after an integer overflow, where the shared
    // operators give the result instead. Other operations stay unfolded.
    switch (op) {
      case Op::Plus: out = ops::plus(a, b); return true;
      case Op::Minus: out = ops::minus(a, b); return true;
      case Op::Mult: out = ops::mult(a, b); return true;
      default: return false;
    }
  }

  // INT() of a numeric constant is a constant: a whole number that fits is
  // an integer with a constant's width.
  static bool foldInt(const Value& a, Value& out) {
    if (a.isInteger()) {
      out = Value::integer(a.asInteger(), constIntWidth(a.asInteger()));
      return true;
    }
    if (!a.isDouble()) return false;
    const double d = std::trunc(a.asDouble());
    // The bounds lie just inside the range of int64_t, so the casts are defined. Written as a
    // negated test it also turns away NaN, for which both comparisons are false.
    if (!(d > -9.2e18 && d < 9.2e18)) return false;
    out = Value::integer(static_cast<int64_t>(d), constIntWidth(static_cast<int64_t>(d)));
    return true;
  }

  uint32_t parsePrefix() {
    switch (tok_.kind) {
      case Tok::Not: {
        advance();
        // P_NOT takes in comparisons but not .AND. or .OR.: .NOT. a = b .AND. c is (.NOT. (a = b))
        // .AND. c.
        uint32_t e = parseExpr(P_NOT);
        if (at(e).op == Op::Const && at(e).k.isLogical()) return makeConst(Value::logical(!at(e).k.asLogical()));
        return make(Op::Not, {e});
      }
      case Tok::Minus: {
        advance();
        // No binary operator reaches P_UNARY, so the sign takes only its operand: -a ^ b is (-a) ^
        // b.
        uint32_t e = parseExpr(P_UNARY);
        if (at(e).op == Op::Const && at(e).k.isNumber()) return makeConst(ops::negate(at(e).k));
        return make(Op::Negate, {e});
      }
      case Tok::Plus:
        advance();
        return parseExpr(P_UNARY);
      case Tok::Inc:
      case Tok::Dec: {
        Op op = tok_.kind == Tok::Inc ? Op::PreInc : Op::PreDec;
        advance();
        // Postfix parts come first, so ++a[1] increments the element. In ++a++ the inner result is
        // a PostInc, which is not assignable, and the parse fails.
        uint32_t t = parsePostfix(parsePrimary());
        if (!assignable(at(t).op)) fail("++ or -- needs a variable");
        uint32_t n = make(op, {t});
        setterFor(n, t);
        return n;
      }
      case Tok::At:
        advance();
        return parseReference();
      default:
        return parsePostfix(parsePrimary());
    }
  }

  // @name() anywhere: the function's symbol. @variable only as a whole
  // argument (parseArguments), so that a reference never lands in a
  // variable or an expression.
  uint32_t parseReference() {
    // Taken and cleared at once, so the permission covers this one "@" and none met later.
    const bool asArgument = std::exchange(referenceArgument_, false);
    if (tok_.kind != Tok::Ident) fail("@ needs a name");
    const Token name = tok_;
    advance();
    if (tok_.kind == Tok::LParen) {
      advance();
      expect(Tok::RParen, "@name() takes no arguments");
      uint32_t n = make(Op::SymbolRef);
      at(n).sym = d_.symbolOf(name);
      return n;
    }
    uint32_t ref = asArgument ? variableReference(name) : 0;
    // f(@a) and f(@a, 1) pass; f(@a + 1) fails on the "+", and x := @a fails because no argument
    // was announced.
    if (!asArgument || (tok_.kind != Tok::Comma && tok_.kind != Tok::RParen))
      fail("@variable is passed only as a whole argument");
    return ref;
  }

  uint32_t variableReference(const Token& name) {
    if (tok_.kind == Tok::Arrow) {
      advance();
      if (!(sameWord(name.text, "M") || sameWord(name.text, "MEMVAR")) || tok_.kind != Tok::Ident)
        fail("@ needs a variable");
      const Token var = tok_;
      advance();
      uint32_t n = make(Op::RefName);
      at(n).sym = d_.symbolOf(var);
      return n;
    }
    uint32_t v = resolveName(name, true);
    // resolveName() has just made this node and nothing else refers to it, so its op can be
    // changed in place. Passing true has marked a block's own parameter as celled.
    Node& n = at(v);
    if (n.op == Op::Param) n.op = Op::RefParam;
    else if (n.op == Op::Upvalue) n.op = Op::RefUpvalue;
    else n.op = Op::RefName;
    return v;
  }

  uint32_t parsePostfix(uint32_t left) {
    for (;;) {
      switch (tok_.kind) {
        case Tok::LBracket: {
          advance();
          for (;;) {
            uint32_t idx = parseExpr(P_ASSIGN);
            // Each further subscript wraps the node so far, so a[1, 2] gives the same tree as
            // a[1][2].
            left = make(Op::Index, {left, idx});
            if (tok_.kind != Tok::Comma) break;
            advance();
          }
          expect(Tok::RBracket, "missing ]");
          break;
        }
        case Tok::Colon:
          advance();
          left = parseMessage(left);
          break;
        case Tok::Inc:
        case Tok::Dec: {
          // The token is left unread rather than refused here; 5++ then ends in parseProgram()
          // with unexpected text.
          if (!assignable(at(left).op)) return left;
          Op op = tok_.kind == Tok::Inc ? Op::PostInc : Op::PostDec;
          advance();
          uint32_t n = make(op, {left});
          setterFor(n, left);
          left = n;
          break;
        }
        default:
          return left;
      }
    }
  }

  uint32_t parseMessage(uint32_t object) {
    const size_t base = d_.items.size();
    if (tok_.kind == Tok::MacroName) {
      // obj:&cMsg[(args)]: the message name comes from the macro's text
      uint32_t m = macroParts(tok_.text);
      // Slot 1 on a Macro node says that its text is the message name; parseMacroName() sets it
      // likewise when the text is an alias.
      at(m).slot = 1;
      advance();
      d_.items.push_back(m);
      d_.items.push_back(object);
      if (tok_.kind == Tok::LParen) {
        advance();
        parseArguments();
      }
      return makeFromItems(Op::MacroSend, base);
    }
    if (tok_.kind != Tok::Ident) fail("message name expected");
    Symbol* msg = d_.symbolOf(tok_);
    advance();
    // The object goes on before the arguments and so becomes the first kid; in a MacroSend it is
    // the second, after the macro.
    d_.items.push_back(object);
    bool called = false;
    if (tok_.kind == Tok::LParen) {
      called = true;
      advance();
      parseArguments();
    }
    uint32_t n = makeFromItems(Op::Send, base);
    at(n).sym = msg;
    // Tells obj:x() from obj:x, which otherwise give equal nodes.
    at(n).slot = called ? 1 : 0;
    return n;
  }

  // Arguments after "(" up to and including ")", pushed on the item stack;
  // empty ones are NIL.
  void parseArguments() {
    if (tok_.kind == Tok::RParen) {
      advance();
      return;
    }
    for (;;) {
      // The test comes before each item, so a trailing comma counts as well: f(,) passes two NILs
      // and f(a,) passes a and NIL, while f() returned above with none.
      if (tok_.kind == Tok::Comma || tok_.kind == Tok::RParen) {
        d_.items.push_back(makeConst(Value()));
      } else {
        referenceArgument_ = tok_.kind == Tok::At;
        d_.items.push_back(parseExpr(P_ASSIGN));
      }
      if (tok_.kind == Tok::Comma) {
        advance();
        continue;
      }
      expect(Tok::RParen, "missing )");
      return;
    }
  }

  uint32_t parsePrimary() {
    DepthGuard guard(*this);
    switch (tok_.kind) {
      case Tok::Number:
      case Tok::Date: {
        Value v = tok_.value();
        advance();
        if (tok_.kind == Tok::Arrow && v.isNumber()) {
          // n->field and n->( list ): the work area of that number.
          advance();
          Value area = Value::string(std::to_string(v.toInt()));
          if (tok_.kind == Tok::LParen) return aliasEval(makeConst(std::move(area)));
          uint32_t n = make(Op::AliasField);
          at(n).k = std::move(area);
          return aliasField(n);
        }
        return makeConst(std::move(v));
      }
      case Tok::True:
      case Tok::False: {
        bool b = tok_.kind == Tok::True;
        advance();
        return makeConst(Value::logical(b));
      }
      case Tok::String: {
        bool macro = tok_.hasMacro;
        Value v = Value::string(tok_.text);
        advance();
        uint32_t n = makeConst(std::move(v));
        if (macro) {
          // With the op changed the node is no longer a Const, so folding passes it over.
          at(n).op = Op::MacroString;
          d_.hasMacro = true;
        }
        return n;
      }
      case Tok::Ident: return parseName();
      case Tok::MacroName: return parseMacroName();
      case Tok::MacroOpen: {
        advance();
        uint32_t e = parseExpr(P_ASSIGN);
        expect(Tok::RParen, "missing )");
        d_.hasMacro = true;
        return make(Op::MacroExpr, {e});
      }
      case Tok::LParen: {
        advance();
        const size_t items = parseList();
        expect(Tok::RParen, "missing )");
        uint32_t e;
        // A lone item is returned bare, so (a)[1] and (a) := 1 work on a itself; only several
        // items need a List.
        if (d_.items.size() - items == 1) {
          e = d_.items[items];
          d_.items.resize(items);
        } else {
          e = makeFromItems(Op::List, items);
        }
        if (tok_.kind == Tok::Arrow) {
          advance();
          if (tok_.kind == Tok::LParen) return aliasEval(e);
          return aliasField(make(Op::AliasExpr, {e}));
        }
        return e;
      }
      case Tok::LBrace: {
        const auto open = offsetOf(tok_.text);
        advance();
        if (tok_.kind == Tok::Pipe) return parseBlock(open);
        const size_t base = d_.items.size();
        if (tok_.kind != Tok::RBrace) {
          // {} has no elements, {1,,2} has three with NIL in the middle, and {1,} has two, the
          // last one NIL.
          for (;;) {
            if (tok_.kind == Tok::Comma || tok_.kind == Tok::RBrace) d_.items.push_back(makeConst(Value()));
            else d_.items.push_back(parseExpr(P_ASSIGN));
            if (tok_.kind != Tok::Comma) break;
            advance();
          }
        }
        expect(Tok::RBrace, "missing }");
        return makeFromItems(Op::ArrayLit, base);
      }
      case Tok::DoubleColon: {
        advance();
        // ::name is read as QSELF():name, and the call is listed like one written out.
        uint32_t self = make(Op::Call);
        at(self).sym = intern("QSELF");
        d_.calls.push_back(at(self).sym);
        return parseMessage(self);
      }
      default:
        fail("operand expected");
    }
  }

  // alias->( list ): the list evaluated with that work area selected.
  uint32_t aliasEval(uint32_t alias) {
    advance();
    const size_t items = parseList();
    expect(Tok::RParen, "missing )");
    uint32_t list = makeFromItems(Op::List, items);
    uint32_t n = make(Op::AliasEval, {alias, list});
    Symbol* select = intern("SELECT");
    Symbol* area = intern("DBSELECTAREA");
    d_.calls.push_back(select);
    d_.calls.push_back(area);
    return n;
  }

  uint32_t aliasField(uint32_t n) {
    if (tok_.kind != Tok::Ident) fail("field name expected after ->");
    at(n).sym = d_.symbolOf(tok_);
    advance();
    return n;
  }

  uint32_t parseName() {
    const Token name = tok_;
    advance();
    if (tok_.kind == Tok::LParen) {
      advance();
      const size_t args = d_.items.size();
      parseArguments();
      const size_t count = d_.items.size() - args;
      if ((sameWord(name.text, "IIF") || sameWord(name.text, "IF")) && count == 3) return makeFromItems(Op::Iif, args);
      // A pseudo-function: its arguments are checked, never evaluated.
      if (sameWord(name.text, "HB_SYMBOL_UNUSED")) {
        d_.items.resize(args);
        return makeConst(Value());
      }
      // INT(3.7) becomes 3, but INT(7 / 2) stays a call, since fold() leaves 7 / 2 alone.
      if (count == 1 && sameWord(name.text, "INT") && at(d_.items[args]).op == Op::Const) {
        Value folded;
        if (foldInt(at(d_.items[args]).k, folded)) {
          d_.items.resize(args);
          return makeConst(std::move(folded));
        }
      }
      uint32_t n = makeFromItems(Op::Call, args);
      at(n).sym = d_.symbolOf(name);
      d_.calls.push_back(at(n).sym);
      return n;
    }
    if (tok_.kind == Tok::Arrow) {
      advance();
      if (sameWord(name.text, "M") || sameWord(name.text, "MEMVAR")) return aliasField(make(Op::Memvar));
      if (sameWord(name.text, "FIELD") || sameWord(name.text, "_FIELD")) {
        // FIELD->alias->name is alias->name.
        if (tok_.kind == Tok::Ident && peekArrow()) {
          uint32_t n = make(Op::AliasField);
          at(n).k = Value::string(upper(tok_.text));
          advance();
          advance();
          return aliasField(n);
        }
        return aliasField(make(Op::Field));
      }
      if (tok_.kind == Tok::LParen) return aliasEval(makeConst(Value::string(upper(name.text))));
      uint32_t n = make(Op::AliasField);
      at(n).k = Value::string(upper(name.text));
      return aliasField(n);
    }
    // Tested last, so NIL followed by "(" is a call and followed by "->" an alias.
    if (sameWord(name.text, "NIL")) return makeConst(Value());
    return resolveName(name, false);
  }

  // &cName, n&cSuf., &a.b: literal parts and &variables.
  uint32_t parseMacroName() {
    uint32_t m = macroParts(tok_.text);
    advance();
    if (tok_.kind == Tok::LParen) {
      advance();
      const size_t base = d_.items.size();
      d_.items.push_back(m);
      parseArguments();
      d_.calls.push_back(nullptr);
      return makeFromItems(Op::MacroCall, base);
    }
    if (tok_.kind == Tok::Arrow) {
      advance();
      at(m).slot = 1;  // the macro's text is the alias
      if (tok_.kind == Tok::LParen) return aliasEval(m);
      return aliasField(make(Op::AliasExpr, {m}));
    }
    return m;
  }

  // t must be a view into text_, as token texts are; for any other string the subtraction has no
  // meaning.
  uint32_t offsetOf(std::string_view t) const { return static_cast<uint32_t>(t.data() - text_.data()); }

  // A Macro node of the literal parts and &variables of t (a token's text).
  uint32_t macroParts(std::string_view t) {
    uint32_t m = macroNode(t);
    const uint32_t start = offsetOf(t);
    // Each open block gets the entry, outermost first, with offsets counted from the start of the
    // whole text and not of the block.
    for (const DraftScope& scope : d_.scopes)
      d_.blocks[scope.block].macros.push_back({start, start + static_cast<uint32_t>(t.size()), m});
    return m;
  }

  uint32_t macroNode(std::string_view t) {
    std::vector<Value> parts;
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '&') {
        size_t s = ++i;
        while (i < t.size() && isIdentChar(t[i])) ++i;
        // Variables are stored as symbols and literal parts as strings, which keeps them apart:
        // n&cSuf.x gives "n", cSuf and "x", and the dot is dropped.
        parts.push_back(Value::symbol(intern(t.substr(s, i - s))));
        if (i < t.size() && t[i] == '.') ++i;
      } else {
        size_t s = i;
        while (i < t.size() && t[i] != '&') ++i;
        parts.push_back(Value::string(t.substr(s, i - s)));
      }
    }
    d_.hasMacro = true;
    uint32_t m = make(Op::Macro);
    at(m).k = Value::array(std::move(parts));
    return m;
  }

  uint32_t parseBlock(uint32_t open) {
    advance();  // the opening |
    // Blocks are numbered as they open, so an enclosing block has a lower number than those inside
    // it. def is an index, looked up afresh each time, because nested blocks add to d_.blocks
    // meanwhile.
    const uint32_t def = d_.newBlock();
    d_.blocks[def].textStart = open;
    DraftScope scope{def, static_cast<uint32_t>(d_.params.size())};
    if (tok_.kind != Tok::Pipe) {
      for (;;) {
        if (tok_.kind != Tok::Ident) fail("parameter name expected");
        d_.params.push_back(tok_.text);
        advance();
        if (tok_.kind != Tok::Comma) break;
        advance();
      }
    }
    expect(Tok::Pipe, "missing | after block parameters");
    const size_t params = d_.params.size() - scope.paramStart;
    d_.blocks[def].params = static_cast<int32_t>(params);
    d_.blocks[def].celled.assign(params, false);
    d_.scopes.push_back(scope);
    const size_t body = d_.items.size();
    if (tok_.kind != Tok::RBrace) parseList();
    // Taken before expect() moves past the brace; the 1 makes the end include it.
    if (tok_.kind == Tok::RBrace) d_.blocks[def].textEnd = offsetOf(tok_.text) + 1;
    expect(Tok::RBrace, "missing } after block");
    d_.scopes.pop_back();
    d_.params.resize(scope.paramStart);
    const auto& celled = d_.blocks[def].celled;
    // Known only now, as the body and the blocks inside it set the flags.
    d_.blocks[def].anyCelled = std::find(celled.begin(), celled.end(), true) != celled.end();
    uint32_t list = makeFromItems(Op::List, body);
    d_.blocks[def].body = list;
    uint32_t n = make(Op::BlockLit, {list});
    at(n).slot = static_cast<int32_t>(def);
    return n;
  }

  // A parameter of this block, one of an enclosing block (captured), or a
  // name resolved at run time.
  uint32_t resolveName(const Token& name, bool byRef) {
    for (size_t s = d_.scopes.size(); s-- > 0;) {
      const DraftScope& scope = d_.scopes[s];
      // The scopes keep their parameters on one stack, so a scope's names end where the next one's
      // begin. Going from the innermost scope outwards lets an inner name hide an outer one.
      const size_t end = s + 1 < d_.scopes.size() ? d_.scopes[s + 1].paramStart : d_.params.size();
      for (size_t i = 0; scope.paramStart + i < end; ++i) {
        if (!sameName(d_.params[scope.paramStart + i], name.text)) continue;
        if (s == d_.scopes.size() - 1) {
          if (byRef) d_.blocks[scope.block].celled[i] = true;
          uint32_t n = make(Op::Param);
          at(n).slot = static_cast<int32_t>(i);
          return n;
        }
        // Capturing marks the parameter in the block that declares it, whether or not it is passed
        // by reference.
        d_.blocks[scope.block].celled[i] = true;
        Capture from{true, static_cast<int32_t>(i)};
        // Hands the parameter down one block at a time. For x in {|x| {|| {|| x }}} the middle
        // block captures parameter 0 of the outer one, and the inner block captures entry 0 of the
        // middle block's captures; the Upvalue's slot then indexes the innermost list.
        for (size_t t = s + 1; t < d_.scopes.size(); ++t) {
          auto& caps = d_.blocks[d_.scopes[t].block].captures;
          int32_t found = -1;
          for (size_t c = 0; c < caps.size(); ++c)
            if (caps[c].fromParam == from.fromParam && caps[c].index == from.index) found = static_cast<int32_t>(c);
          // A variable used twice is captured once, and both uses share the entry.
          if (found < 0) {
            caps.push_back(from);
            found = static_cast<int32_t>(caps.size() - 1);
          }
          from = Capture{false, found};
        }
        uint32_t n = make(Op::Upvalue);
        at(n).slot = from.index;
        return n;
      }
    }
    uint32_t n = make(Op::Name);
    Symbol* sym = d_.symbolOf(name);
    at(n).sym = sym;
    for (const DraftScope& scope : d_.scopes) {
      auto& names = d_.blocks[scope.block].freeNames;
      if (std::find(names.begin(), names.end(), sym) == names.end()) names.push_back(sym);
    }
    return n;
  }

  std::string_view text_;
  Lexer lx_;
  Draft& d_;
  Token tok_;
  int nesting_ = 0;
  bool referenceArgument_ = false;  // the next @ starts an argument
};

}  // namespace

Rc<Program> parse(std::string_view text, std::string* error) {
  Draft::Lease draft;
  try {
    // Inside the try because the constructor reads the first token and may throw.
    Parser parser(text, *draft);
    parser.parseProgram();
  } catch (ParseError& e) {
    // error may be null; a null program is then the only sign of failure. Only ParseError is
    // turned into that, other exceptions pass through.
    if (error) *error = e.reason;
    return Rc<Program>();
  }
  Rc<Program> prog = layOut(*draft, text);
  link(*prog);
  return prog;
}

}  // namespace xrt::macro
