// Recursive-descent parser of the expression grammar with precedence
// climbing, name resolution of block parameters (with captures for nested
// blocks) and constant folding.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lexer.hpp"
#include "program.hpp"
#include "xrt/ops.hpp"

namespace xrt::macro {
namespace {

struct ParseError {
  std::string reason;
};

enum Prec : int { P_ASSIGN = 1, P_OR, P_AND, P_NOT, P_REL, P_ADD, P_MUL, P_POW, P_UNARY };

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

bool sameWord(std::string_view w, const char* kw) {
  size_t i = 0;
  for (; i < w.size() && kw[i]; ++i) {
    char c = w[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != kw[i]) return false;
  }
  return i == w.size() && kw[i] == 0;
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

class Parser {
 public:
  Parser(std::string_view text, Program& p) : lx_(text), p_(p) {
    size_t guess = text.size() / 3 + 4;
    if (guess > 256) guess = 256;
    p_.nodes.reserve(guess);
    p_.kids.reserve(guess);
    advance();
  }

  void parseProgram() {
    p_.blocks.emplace_back();
    if (tok_.kind == Tok::End) fail("empty expression");
    std::vector<uint32_t> items = parseList();
    if (tok_.kind != Tok::End) fail("unexpected text");
    p_.isBlockLiteral = items.size() == 1 && p_.nodes[items[0]].op == Op::BlockLit;
    p_.root = make(Op::List, items);
    p_.blocks[0].body = p_.root;
  }

 private:
  struct Scope {
    int block;
    std::vector<std::string> params;  // upper case
  };

  [[noreturn]] void fail(const char* why) { throw ParseError{why}; }

  void advance() {
    bool operand = endsOperand(tok_.kind);
    tok_ = lx_.next(operand);
    if (tok_.kind == Tok::Bad) fail("invalid token");
  }
  // True when the token after the current one is "->".
  bool peekArrow() {
    size_t keep = lx_.pos();
    Token t = lx_.next(true);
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
      if (p_.nodes[k].depth > depth) depth = p_.nodes[k].depth;
    if (depth + 1 > kMaxDepth) fail("expression too complex");
    Node& n = p_.nodes.emplace_back();
    n.op = op;
    n.kidStart = static_cast<uint32_t>(p_.kids.size());
    n.kidCount = static_cast<uint32_t>(kids.size());
    n.depth = static_cast<uint16_t>(depth + 1);
    p_.kids.insert(p_.kids.end(), kids.begin(), kids.end());
    return static_cast<uint32_t>(p_.nodes.size() - 1);
  }
  uint32_t makeConst(Value v) {
    uint32_t i = make(Op::Const);
    p_.nodes[i].k = std::move(v);
    return i;
  }
  Node& at(uint32_t i) { return p_.nodes[i]; }

  struct DepthGuard {
    Parser& p;
    explicit DepthGuard(Parser& q) : p(q) {
      if (++p.nesting_ > kMaxDepth) p.fail("nesting too deep");
    }
    ~DepthGuard() { --p.nesting_; }
  };

  std::vector<uint32_t> parseList() {
    std::vector<uint32_t> items;
    items.push_back(parseExpr(P_ASSIGN));
    while (tok_.kind == Tok::Comma) {
      advance();
      items.push_back(parseExpr(P_ASSIGN));
    }
    return items;
  }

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
        uint32_t right = parseExpr(P_ASSIGN);
        uint32_t n = make(k == Tok::Assign ? Op::Assign : Op::OpAssign, {left, right});
        at(n).aux = op;
        setterFor(n, left);
        left = n;
        continue;
      }
      uint32_t right = parseExpr(prec + 1);
      left = binary(op, left, right);
    }
  }

  // Assignments through a message send need the "_NAME" message.
  void setterFor(uint32_t n, uint32_t target) {
    if (at(target).op == Op::Send) at(n).sym = intern("_" + at(target).sym->name);
  }

  uint32_t binary(Op op, uint32_t l, uint32_t r) {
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
    if (!(d > -9.2e18 && d < 9.2e18)) return false;
    out = Value::integer(static_cast<int64_t>(d), constIntWidth(static_cast<int64_t>(d)));
    return true;
  }

  uint32_t parsePrefix() {
    switch (tok_.kind) {
      case Tok::Not: {
        advance();
        uint32_t e = parseExpr(P_NOT);
        if (at(e).op == Op::Const && at(e).k.isLogical()) return makeConst(Value::logical(!at(e).k.asLogical()));
        return make(Op::Not, {e});
      }
      case Tok::Minus: {
        advance();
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
    const bool asArgument = std::exchange(referenceArgument_, false);
    if (tok_.kind != Tok::Ident) fail("@ needs a name");
    std::string_view name = tok_.text;
    advance();
    if (tok_.kind == Tok::LParen) {
      advance();
      expect(Tok::RParen, "@name() takes no arguments");
      uint32_t n = make(Op::SymbolRef);
      at(n).sym = intern(name);
      return n;
    }
    uint32_t ref = asArgument ? variableReference(name) : 0;
    if (!asArgument || (tok_.kind != Tok::Comma && tok_.kind != Tok::RParen))
      fail("@variable is passed only as a whole argument");
    return ref;
  }

  uint32_t variableReference(std::string_view name) {
    if (tok_.kind == Tok::Arrow) {
      advance();
      if (!(sameWord(name, "M") || sameWord(name, "MEMVAR")) || tok_.kind != Tok::Ident) fail("@ needs a variable");
      name = tok_.text;
      advance();
      uint32_t n = make(Op::RefName);
      at(n).sym = intern(name);
      return n;
    }
    uint32_t v = resolveName(name, true);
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
    if (tok_.kind == Tok::MacroName) {
      // obj:&cMsg[(args)]: the message name comes from the macro's text
      uint32_t m = macroParts(tok_.text);
      at(m).slot = 1;
      advance();
      std::vector<uint32_t> kids{m, object};
      if (tok_.kind == Tok::LParen) {
        advance();
        parseArguments(kids);
      }
      return make(Op::MacroSend, kids);
    }
    if (tok_.kind != Tok::Ident) fail("message name expected");
    Symbol* msg = intern(tok_.text);
    advance();
    std::vector<uint32_t> kids{object};
    bool called = false;
    if (tok_.kind == Tok::LParen) {
      called = true;
      advance();
      parseArguments(kids);
    }
    uint32_t n = make(Op::Send, kids);
    at(n).sym = msg;
    at(n).slot = called ? 1 : 0;
    return n;
  }

  // Arguments after "(" up to and including ")"; empty ones are NIL.
  void parseArguments(std::vector<uint32_t>& kids) {
    if (tok_.kind == Tok::RParen) {
      advance();
      return;
    }
    for (;;) {
      if (tok_.kind == Tok::Comma || tok_.kind == Tok::RParen) kids.push_back(makeConst(Value()));
      else {
        referenceArgument_ = tok_.kind == Tok::At;
        kids.push_back(parseExpr(P_ASSIGN));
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
        Value v = tok_.number;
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
          at(n).op = Op::MacroString;
          p_.hasMacro = true;
        }
        return n;
      }
      case Tok::Ident: return parseName();
      case Tok::MacroName: return parseMacroName();
      case Tok::MacroOpen: {
        advance();
        uint32_t e = parseExpr(P_ASSIGN);
        expect(Tok::RParen, "missing )");
        p_.hasMacro = true;
        return make(Op::MacroExpr, {e});
      }
      case Tok::LParen: {
        advance();
        std::vector<uint32_t> items = parseList();
        expect(Tok::RParen, "missing )");
        uint32_t e = items.size() == 1 ? items[0] : make(Op::List, items);
        if (tok_.kind == Tok::Arrow) {
          advance();
          if (tok_.kind == Tok::LParen) return aliasEval(e);
          return aliasField(make(Op::AliasExpr, {e}));
        }
        return e;
      }
      case Tok::LBrace: {
        const auto open = static_cast<uint32_t>(tok_.text.data() - p_.text.data());
        advance();
        if (tok_.kind == Tok::Pipe) return parseBlock(open);
        std::vector<uint32_t> items;
        if (tok_.kind != Tok::RBrace) {
          for (;;) {
            if (tok_.kind == Tok::Comma || tok_.kind == Tok::RBrace) items.push_back(makeConst(Value()));
            else items.push_back(parseExpr(P_ASSIGN));
            if (tok_.kind != Tok::Comma) break;
            advance();
          }
        }
        expect(Tok::RBrace, "missing }");
        return make(Op::ArrayLit, items);
      }
      case Tok::DoubleColon: {
        advance();
        uint32_t self = make(Op::Call);
        at(self).sym = intern("QSELF");
        p_.calls.push_back(at(self).sym);
        return parseMessage(self);
      }
      default:
        fail("operand expected");
    }
  }

  // alias->( list ): the list evaluated with that work area selected.
  uint32_t aliasEval(uint32_t alias) {
    advance();
    std::vector<uint32_t> items = parseList();
    expect(Tok::RParen, "missing )");
    uint32_t list = make(Op::List, items);
    uint32_t n = make(Op::AliasEval, {alias, list});
    Symbol* select = intern("SELECT");
    Symbol* area = intern("DBSELECTAREA");
    p_.calls.push_back(select);
    p_.calls.push_back(area);
    return n;
  }

  uint32_t aliasField(uint32_t n) {
    if (tok_.kind != Tok::Ident) fail("field name expected after ->");
    at(n).sym = intern(tok_.text);
    advance();
    return n;
  }

  uint32_t parseName() {
    std::string_view name = tok_.text;
    advance();
    if (tok_.kind == Tok::LParen) {
      advance();
      std::vector<uint32_t> args;
      parseArguments(args);
      if ((sameWord(name, "IIF") || sameWord(name, "IF")) && args.size() == 3) return make(Op::Iif, args);
      // A pseudo-function: its arguments are checked, never evaluated.
      if (sameWord(name, "HB_SYMBOL_UNUSED")) return makeConst(Value());
      if (sameWord(name, "INT") && args.size() == 1 && at(args[0]).op == Op::Const) {
        Value folded;
        if (foldInt(at(args[0]).k, folded)) return makeConst(std::move(folded));
      }
      uint32_t n = make(Op::Call, args);
      at(n).sym = intern(name);
      p_.calls.push_back(at(n).sym);
      return n;
    }
    if (tok_.kind == Tok::Arrow) {
      advance();
      if (sameWord(name, "M") || sameWord(name, "MEMVAR")) return aliasField(make(Op::Memvar));
      if (sameWord(name, "FIELD") || sameWord(name, "_FIELD")) {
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
      if (tok_.kind == Tok::LParen) return aliasEval(makeConst(Value::string(upper(name))));
      uint32_t n = make(Op::AliasField);
      at(n).k = Value::string(upper(name));
      return aliasField(n);
    }
    if (sameWord(name, "NIL")) return makeConst(Value());
    return resolveName(name, false);
  }

  // &cName, n&cSuf., &a.b: literal parts and &variables.
  uint32_t parseMacroName() {
    uint32_t m = macroParts(tok_.text);
    advance();
    if (tok_.kind == Tok::LParen) {
      advance();
      std::vector<uint32_t> kids{m};
      parseArguments(kids);
      p_.calls.push_back(nullptr);
      return make(Op::MacroCall, kids);
    }
    if (tok_.kind == Tok::Arrow) {
      advance();
      at(m).slot = 1;  // the macro's text is the alias
      if (tok_.kind == Tok::LParen) return aliasEval(m);
      return aliasField(make(Op::AliasExpr, {m}));
    }
    return m;
  }

  // A Macro node of the literal parts and &variables of t (a token's text).
  uint32_t macroParts(std::string_view t) {
    uint32_t m = macroNode(t);
    const auto start = static_cast<uint32_t>(t.data() - p_.text.data());
    for (size_t s = 0; s < scopes_.size(); ++s)
      p_.blocks[scopes_[s].block].macros.push_back({start, start + static_cast<uint32_t>(t.size()), m});
    return m;
  }

  uint32_t macroNode(std::string_view t) {
    std::vector<Value> parts;
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '&') {
        size_t s = ++i;
        while (i < t.size() && isIdentChar(t[i])) ++i;
        parts.push_back(Value::symbol(intern(t.substr(s, i - s))));
        if (i < t.size() && t[i] == '.') ++i;
      } else {
        size_t s = i;
        while (i < t.size() && t[i] != '&') ++i;
        parts.push_back(Value::string(t.substr(s, i - s)));
      }
    }
    p_.hasMacro = true;
    uint32_t m = make(Op::Macro);
    at(m).k = Value::array(std::move(parts));
    return m;
  }

  uint32_t parseBlock(uint32_t open) {
    advance();  // the opening |
    int def = static_cast<int>(p_.blocks.size());
    p_.blocks.emplace_back();
    p_.blocks[def].textStart = open;
    Scope scope{def, {}};
    if (tok_.kind != Tok::Pipe) {
      for (;;) {
        if (tok_.kind != Tok::Ident) fail("parameter name expected");
        scope.params.push_back(upper(tok_.text));
        advance();
        if (tok_.kind != Tok::Comma) break;
        advance();
      }
    }
    expect(Tok::Pipe, "missing | after block parameters");
    p_.blocks[def].params = static_cast<int32_t>(scope.params.size());
    p_.blocks[def].celled.assign(scope.params.size(), false);
    scopes_.push_back(std::move(scope));
    std::vector<uint32_t> body;
    if (tok_.kind != Tok::RBrace) body = parseList();
    if (tok_.kind == Tok::RBrace) p_.blocks[def].textEnd = static_cast<uint32_t>(tok_.text.data() - p_.text.data()) + 1;
    expect(Tok::RBrace, "missing } after block");
    scopes_.pop_back();
    const std::vector<bool>& celled = p_.blocks[def].celled;
    p_.blocks[def].anyCelled = std::find(celled.begin(), celled.end(), true) != celled.end();
    uint32_t list = make(Op::List, body);
    p_.blocks[def].body = list;
    uint32_t n = make(Op::BlockLit, {list});
    at(n).slot = def;
    return n;
  }

  // A parameter of this block, one of an enclosing block (captured), or a
  // name resolved at run time.
  uint32_t resolveName(std::string_view name, bool byRef) {
    std::string key = upper(name);
    for (size_t s = scopes_.size(); s-- > 0;) {
      const auto& params = scopes_[s].params;
      for (size_t i = 0; i < params.size(); ++i) {
        if (params[i] != key) continue;
        if (s == scopes_.size() - 1) {
          if (byRef) p_.blocks[scopes_[s].block].celled[i] = true;
          uint32_t n = make(Op::Param);
          at(n).slot = static_cast<int32_t>(i);
          return n;
        }
        p_.blocks[scopes_[s].block].celled[i] = true;
        Capture from{true, static_cast<int32_t>(i)};
        for (size_t t = s + 1; t < scopes_.size(); ++t) {
          auto& caps = p_.blocks[scopes_[t].block].captures;
          int32_t found = -1;
          for (size_t c = 0; c < caps.size(); ++c)
            if (caps[c].fromParam == from.fromParam && caps[c].index == from.index) found = static_cast<int32_t>(c);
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
    Symbol* sym = intern(key);
    at(n).sym = sym;
    for (size_t s = 0; s < scopes_.size(); ++s) {
      auto& names = p_.blocks[scopes_[s].block].freeNames;
      if (std::find(names.begin(), names.end(), sym) == names.end()) names.push_back(sym);
    }
    return n;
  }

  Lexer lx_;
  Program& p_;
  Token tok_;
  std::vector<Scope> scopes_;  // the blocks being parsed, innermost last
  int nesting_ = 0;
  bool referenceArgument_ = false;  // the next @ starts an argument
};

}  // namespace

Rc<Program> parse(std::string_view text, std::string* error) {
  Rc<Program> prog = make<Program>();
  prog->text = std::string(text);
  try {
    Parser parser(prog->text, *prog);
    parser.parseProgram();
  } catch (ParseError& e) {
    if (error) *error = e.reason;
    return Rc<Program>();
  }
  link(*prog);
  return prog;
}

}  // namespace xrt::macro
