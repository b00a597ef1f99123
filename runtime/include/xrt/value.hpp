// Runtime values: the item every layer passes around.
//
// A Value is 16 bytes: a type tag, a display width and decimals for numbers,
// a flag byte, and an 8-byte payload. Strings, arrays, blocks, objects and
// references live on the heap behind an intrusive reference count; numbers,
// logicals, dates, NIL and symbol references are held inline, so evaluating
// numeric code allocates nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xrt {

struct Symbol;
struct ClassDef;
class Value;

enum class Type : uint8_t {
  Nil,
  Logical,
  Integer,  // int64 with a display width
  Double,   // double with a display width and decimals
  String,   // 8-bit bytes, copy on write
  Date,     // day number (0 = empty date)
  Array,    // shared reference
  Block,    // code block
  Object,   // instance of a runtime class
  Symbol,   // function reference @name()
  Ref,      // by-reference item @var
};

// Base of every heap payload. Single-threaded: a plain counter.
struct HeapObj {
  int32_t refs = 0;
  HeapObj() = default;
  HeapObj(const HeapObj&) = delete;
  HeapObj& operator=(const HeapObj&) = delete;
  virtual ~HeapObj() = default;
};

inline void retain(HeapObj* h) noexcept { ++h->refs; }
inline void release(HeapObj* h) noexcept {
  if (--h->refs == 0) delete h;
}

// Intrusive smart pointer for heap payloads.
template <class T>
class Rc {
 public:
  Rc() = default;
  explicit Rc(T* p) : p_(p) { if (p_) retain(p_); }
  Rc(const Rc& o) : p_(o.p_) { if (p_) retain(p_); }
  Rc(Rc&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Rc(const Rc<U>& o) : p_(o.get()) { if (p_) retain(p_); }
  ~Rc() { if (p_) release(p_); }
  Rc& operator=(Rc o) noexcept { std::swap(p_, o.p_); return *this; }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
 private:
  T* p_ = nullptr;
};

template <class T, class... A>
Rc<T> make(A&&... a) { return Rc<T>(new T(std::forward<A>(a)...)); }

struct StringData : HeapObj {
  std::string bytes;
  explicit StringData(std::string s) : bytes(std::move(s)) {}
  explicit StringData(std::string_view s) : bytes(s) {}
};

struct ArrayData;

struct VarCell;

class Args;
// A code block. The macro compiler and native code each provide a subclass.
struct BlockData : HeapObj {
  virtual Value eval(Args& args) = 0;
  // Runs the block as an inline method: self, then args as passed, under a
  // block frame of its own. The default copies them into one list for eval().
  virtual Value evalMethod(const Value& self, Args& args);
  // eval() of arguments the caller made for this call alone and drops after
  // it (AEVAL's element and index): the block may take them as its
  // parameter slots, changing them where they lie.
  virtual Value evalDisposable(Args& args);
  // The function in which the block was made: PROCNAME() reports "(b)" + this.
  Symbol* owner = nullptr;
  // Tells a subclass's own fast paths its blocks apart (the macro compiler
  // marks its blocks); 0 for any other block.
  uint8_t kind = 0;
};

struct ObjectData;

class Value {
 public:
  static constexpr uint8_t kMemo = 1;       // string came from a memo field
  static constexpr uint8_t kTextWidth = 2;  // number whose width came from text (VAL): SET FIXED leaves it alone

  Value() noexcept : head_(head(Type::Nil)) { u_.i = 0; }
  Value(const Value& o) noexcept {
    copyBits(o);
    if (isHeap()) retain(u_.h);
  }
  Value(Value&& o) noexcept {
    copyBits(o);
    o.head_ = head(Type::Nil);
  }
  ~Value() { if (isHeap()) release(u_.h); }
  Value& operator=(const Value& o) noexcept {
    if (o.isHeap()) retain(o.u_.h);
    if (isHeap()) release(u_.h);
    copyBits(o);
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      if (isHeap()) release(u_.h);
      copyBits(o);
      o.head_ = head(Type::Nil);
    }
    return *this;
  }
  // Becomes NIL, releasing what it held.
  void reset() noexcept {
    if (isHeap()) release(u_.h);
    head_ = head(Type::Nil);
    u_.i = 0;
  }

  // ---- construction ----
  static Value nil() { return Value(); }
  static Value logical(bool b) { return Value(head(Type::Logical), b ? 1 : 0); }
  // Integer with the runtime's default width: 10, or 20 beyond ten digits.
  static Value integer(int64_t i) { return integer(i, defaultIntWidth(i)); }
  static Value integer(int64_t i, int width) {
    return Value(head(Type::Integer, clampWidth(width)), i);
  }
  // Double with the default width and SET DECIMALS decimals.
  static Value number(double d);
  static Value number(double d, int width, int decimals) {
    Value v(head(Type::Double, clampWidth(width), clampWidth(decimals)), 0); v.u_.d = d; return v;
  }
  // Double with the default width and the given decimals.
  static Value numberDec(double d, int decimals) { return number(d, defaultDblWidth(d), decimals); }
  static Value string(std::string s) {
    return fromHeap(Type::String, new StringData(std::move(s)));
  }
  static Value string(std::string_view s) { return fromHeap(Type::String, new StringData(s)); }
  static Value string(const char* s) { return string(std::string(s)); }
  static Value date(int32_t day) { return Value(head(Type::Date), day); }
  static Value array(Rc<ArrayData> a);
  static Value array(std::vector<Value> items);
  static Value newArray(size_t n = 0);
  static Value block(Rc<BlockData> b) { return fromHeap(Type::Block, b.get()); }
  static Value object(Rc<ObjectData> o);
  static Value symbol(Symbol* s) { Value v(head(Type::Symbol), 0); v.u_.sym = s; return v; }
  static Value ref(Rc<VarCell> c);

  static int defaultIntWidth(int64_t i) { return (i <= -1000000000LL || i >= 10000000000LL) ? 20 : 10; }
  static int defaultDblWidth(double d) { return (d <= -1000000000.0 || d >= 10000000000.0) ? 20 : 10; }

  // ---- inspection ----
  Type type() const { return tag(); }
  bool isNil() const { return tag() == Type::Nil; }
  bool isLogical() const { return tag() == Type::Logical; }
  bool isInteger() const { return tag() == Type::Integer; }
  bool isDouble() const { return tag() == Type::Double; }
  bool isNumber() const { return tag() == Type::Integer || tag() == Type::Double; }
  bool isString() const { return tag() == Type::String; }
  bool isDate() const { return tag() == Type::Date; }
  bool isArray() const { return tag() == Type::Array; }
  bool isBlock() const { return tag() == Type::Block; }
  bool isObject() const { return tag() == Type::Object; }
  bool isSymbol() const { return tag() == Type::Symbol; }
  bool isRef() const { return tag() == Type::Ref; }
  bool isMemo() const { return tag() == Type::String && (flags() & kMemo); }

  bool asLogical() const { return u_.i != 0; }
  int64_t asInteger() const { return u_.i; }
  double asDoubleRaw() const { return u_.d; }
  // Number as double whether it is stored as an integer or a double.
  double asDouble() const { return tag() == Type::Integer ? static_cast<double>(u_.i) : u_.d; }
  // Number truncated to an integer (non-numbers give 0).
  int64_t toInt() const;
  int32_t asDate() const { return static_cast<int32_t>(u_.i); }
  int width() const { return field(kWidthShift); }
  int decimals() const { return tag() == Type::Double ? field(kDecShift) : 0; }
  void setWidth(int w, int d) { head_ = head(tag(), clampWidth(w), clampWidth(d), flags()); }
  uint8_t flags() const { return field(kFlagShift); }
  void setMemo(bool m) { setFlag(kMemo, m); }
  void setTextWidth(bool t) { setFlag(kTextWidth, t); }

  const std::string& str() const { return static_cast<StringData*>(u_.h)->bytes; }
  std::string_view view() const { return str(); }
  // Unshared, writable string bytes (copies when shared).
  std::string& mutableStr();

  ArrayData& arr() const;
  const std::vector<Value>& items() const;
  // The array's items for writing (counted as a change of an array).
  std::vector<Value>& mutableItems() const;
  BlockData& blk() const { return *static_cast<BlockData*>(u_.h); }
  ObjectData& obj() const;
  Symbol* sym() const { return u_.sym; }
  VarCell& cell() const;
  HeapObj* heap() const { return isHeap() ? u_.h : nullptr; }
  Rc<ArrayData> arrayRc() const;
  Rc<BlockData> blockRc() const { return Rc<BlockData>(&blk()); }
  Rc<ObjectData> objectRc() const;
  Rc<VarCell> cellRc() const;

  // The very same item: equal tag word and payload (for heap values, the
  // same payload object).
  bool sameItem(const Value& o) const { return head_ == o.head_ && u_.i == o.u_.i; }

  // The value itself, or what a by-reference item points to.
  const Value& deref() const;

  // The language's type letter: "U", "L", "N", "C", "M", "D", "A", "B", "O", "S".
  char typeLetter() const;

 private:
  static uint8_t clampWidth(int w) { return static_cast<uint8_t>(w < 0 ? 0 : (w > 255 ? 255 : w)); }
  static Value fromHeap(Type t, HeapObj* h) {
    if (!h) return Value();
    retain(h);
    Value v(head(t), 0);
    v.u_.h = h;
    return v;
  }
  static constexpr unsigned kHeapTypes =
      1u << unsigned(Type::String) | 1u << unsigned(Type::Array) | 1u << unsigned(Type::Block) |
      1u << unsigned(Type::Object) | 1u << unsigned(Type::Ref);
  bool isHeap() const { return (kHeapTypes >> static_cast<unsigned>(tag())) & 1u; }
  // The tag word: type | width << 8 | decimals << 16 | flags << 24. Every
  // item is written as its tag word and its payload word, one store each.
  static constexpr int kWidthShift = 8, kDecShift = 16, kFlagShift = 24;
  static constexpr uint64_t head(Type t, uint64_t width = 0, uint64_t dec = 0, uint64_t flags = 0) {
    return static_cast<uint64_t>(t) | width << kWidthShift | dec << kDecShift | flags << kFlagShift;
  }
  Value(uint64_t h, int64_t payload) noexcept : head_(h) { u_.i = payload; }
  Type tag() const { return static_cast<Type>(head_ & 0xff); }
  uint8_t field(int shift) const { return static_cast<uint8_t>(head_ >> shift); }
  void setFlag(uint8_t f, bool on) {
    const uint64_t bit = uint64_t{f} << kFlagShift;
    head_ = on ? (head_ | bit) : (head_ & ~bit);
  }
  // The whole item as two word moves. They go through registers: a 16-byte
  // load of an item just written by two 8-byte stores would wait for both
  // stores to retire instead of taking their data from the store buffer.
  void copyBits(const Value& o) noexcept {
    uint64_t h = o.head_;
    int64_t p = o.u_.i;
    asm("" : "+r"(h), "+r"(p));
    head_ = h;
    u_.i = p;
  }

  uint64_t head_;
  union Payload {
    int64_t i;
    double d;
    HeapObj* h;
    Symbol* sym;
  } u_;
};

static_assert(sizeof(Value) == 16, "Value must stay two words");

// A variable that can be shared: a memory variable, a block parameter that an
// inner block captured, or the target of a by-reference argument.
struct VarCell : HeapObj {
  // A LOCAL, parameter or STATIC of a script procedure: a code block made
  // while this cell is its name's visible variable keeps the cell.
  bool lexical = false;
  Value v;
  VarCell() = default;
  explicit VarCell(Value x) : v(std::move(x)) {}
};
// Counts the changes of arrays: every write access and every array that
// ends. While it stands still, no array reads other than it did.
inline uint64_t arrayChanges = 0;

struct ArrayData : HeapObj {
  ArrayData() = default;
  explicit ArrayData(std::vector<Value> v) : items_(std::move(v)) {}
  ~ArrayData() override { ++arrayChanges; }
  const std::vector<Value>& items() const { return items_; }
  std::vector<Value>& mutableItems() {
    ++arrayChanges;
    return items_;
  }

 private:
  std::vector<Value> items_;
};

// An instance of a runtime class; the class system defines ClassDef.
struct ObjectData : HeapObj {
  ClassDef* cls;
  std::vector<Value> slots;
  explicit ObjectData(ClassDef* c) : cls(c) {}
};

inline Value Value::array(Rc<ArrayData> a) { return fromHeap(Type::Array, a.get()); }
inline Value Value::object(Rc<ObjectData> o) { return fromHeap(Type::Object, o.get()); }
inline ArrayData& Value::arr() const { return *static_cast<ArrayData*>(u_.h); }
inline const std::vector<Value>& Value::items() const { return arr().items(); }
inline std::vector<Value>& Value::mutableItems() const { return arr().mutableItems(); }
inline ObjectData& Value::obj() const { return *static_cast<ObjectData*>(u_.h); }
inline Rc<ArrayData> Value::arrayRc() const { return Rc<ArrayData>(&arr()); }
inline Rc<ObjectData> Value::objectRc() const { return Rc<ObjectData>(&obj()); }

inline Value Value::ref(Rc<VarCell> c) { return fromHeap(Type::Ref, c.get()); }
inline VarCell& Value::cell() const { return *static_cast<VarCell*>(u_.h); }
inline Rc<VarCell> Value::cellRc() const { return Rc<VarCell>(&cell()); }

inline const Value& Value::deref() const {
  return tag() == Type::Ref ? cell().v : *this;
}

inline Value Value::array(std::vector<Value> items) { return array(make<ArrayData>(std::move(items))); }
inline Value Value::newArray(size_t n) { return array(make<ArrayData>(std::vector<Value>(n))); }

// A fresh cell holding v.
inline Rc<VarCell> makeCell(Value v = Value()) {
  return make<VarCell>(std::move(v));
}

}  // namespace xrt
