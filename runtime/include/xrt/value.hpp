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

  Value() noexcept : type_(Type::Nil) { u_.i = 0; }
  Value(const Value& o) noexcept {
    copyBits(o);
    if (isHeap()) retain(u_.h);
  }
  Value(Value&& o) noexcept {
    copyBits(o);
    o.type_ = Type::Nil;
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
      o.type_ = Type::Nil;
    }
    return *this;
  }
  // Becomes NIL, releasing what it held.
  void reset() noexcept {
    if (isHeap()) release(u_.h);
    copyBits(Value());
  }

  // ---- construction ----
  static Value nil() { return Value(); }
  static Value logical(bool b) { Value v; v.type_ = Type::Logical; v.u_.b = b; return v; }
  // Integer with the runtime's default width: 10, or 20 beyond ten digits.
  static Value integer(int64_t i) { return integer(i, defaultIntWidth(i)); }
  static Value integer(int64_t i, int width) {
    Value v; v.type_ = Type::Integer; v.width_ = clampWidth(width); v.u_.i = i; return v;
  }
  // Double with the default width and SET DECIMALS decimals.
  static Value number(double d);
  static Value number(double d, int width, int decimals) {
    Value v; v.type_ = Type::Double; v.width_ = clampWidth(width); v.dec_ = clampWidth(decimals); v.u_.d = d; return v;
  }
  // Double with the default width and the given decimals.
  static Value numberDec(double d, int decimals) { return number(d, defaultDblWidth(d), decimals); }
  static Value string(std::string s) {
    Value v; v.type_ = Type::String; v.u_.h = new StringData(std::move(s)); retain(v.u_.h); return v;
  }
  static Value string(std::string_view s) { return string(std::string(s)); }
  static Value string(const char* s) { return string(std::string(s)); }
  static Value date(int32_t day) { Value v; v.type_ = Type::Date; v.u_.date = day; return v; }
  static Value array(Rc<ArrayData> a);
  static Value array(std::vector<Value> items);
  static Value newArray(size_t n = 0);
  static Value block(Rc<BlockData> b) { return fromHeap(Type::Block, b.get()); }
  static Value object(Rc<ObjectData> o);
  static Value symbol(Symbol* s) { Value v; v.type_ = Type::Symbol; v.u_.sym = s; return v; }
  static Value ref(Rc<VarCell> c);

  static int defaultIntWidth(int64_t i) { return (i <= -1000000000LL || i >= 10000000000LL) ? 20 : 10; }
  static int defaultDblWidth(double d) { return (d <= -1000000000.0 || d >= 10000000000.0) ? 20 : 10; }

  // ---- inspection ----
  Type type() const { return type_; }
  bool isNil() const { return type_ == Type::Nil; }
  bool isLogical() const { return type_ == Type::Logical; }
  bool isInteger() const { return type_ == Type::Integer; }
  bool isDouble() const { return type_ == Type::Double; }
  bool isNumber() const { return type_ == Type::Integer || type_ == Type::Double; }
  bool isString() const { return type_ == Type::String; }
  bool isDate() const { return type_ == Type::Date; }
  bool isArray() const { return type_ == Type::Array; }
  bool isBlock() const { return type_ == Type::Block; }
  bool isObject() const { return type_ == Type::Object; }
  bool isSymbol() const { return type_ == Type::Symbol; }
  bool isRef() const { return type_ == Type::Ref; }
  bool isMemo() const { return type_ == Type::String && (flags_ & kMemo); }

  bool asLogical() const { return u_.b; }
  int64_t asInteger() const { return u_.i; }
  double asDoubleRaw() const { return u_.d; }
  // Number as double whether it is stored as an integer or a double.
  double asDouble() const { return type_ == Type::Integer ? static_cast<double>(u_.i) : u_.d; }
  // Number truncated to an integer (non-numbers give 0).
  int64_t toInt() const;
  int32_t asDate() const { return u_.date; }
  int width() const { return width_; }
  int decimals() const { return type_ == Type::Double ? dec_ : 0; }
  void setWidth(int w, int d) { width_ = clampWidth(w); dec_ = clampWidth(d); }
  uint8_t flags() const { return flags_; }
  void setMemo(bool m) { flags_ = m ? (flags_ | kMemo) : (flags_ & ~kMemo); }
  void setTextWidth(bool t) { flags_ = t ? (flags_ | kTextWidth) : (flags_ & ~kTextWidth); }

  const std::string& str() const { return static_cast<StringData*>(u_.h)->bytes; }
  std::string_view view() const { return str(); }
  // Unshared, writable string bytes (copies when shared).
  std::string& mutableStr();

  ArrayData& arr() const;
  std::vector<Value>& items() const;
  BlockData& blk() const { return *static_cast<BlockData*>(u_.h); }
  ObjectData& obj() const;
  Symbol* sym() const { return u_.sym; }
  VarCell& cell() const;
  HeapObj* heap() const { return isHeap() ? u_.h : nullptr; }
  Rc<ArrayData> arrayRc() const;
  Rc<BlockData> blockRc() const { return Rc<BlockData>(&blk()); }
  Rc<ObjectData> objectRc() const;
  Rc<VarCell> cellRc() const;

  // The value itself, or what a by-reference item points to.
  const Value& deref() const;

  // The language's type letter: "U", "L", "N", "C", "M", "D", "A", "B", "O", "S".
  char typeLetter() const;

 private:
  static uint8_t clampWidth(int w) { return static_cast<uint8_t>(w < 0 ? 0 : (w > 255 ? 255 : w)); }
  static Value fromHeap(Type t, HeapObj* h) {
    Value v; v.type_ = t; v.u_.h = h; if (h) retain(h); else v.type_ = Type::Nil; return v;
  }
  static constexpr unsigned kHeapTypes =
      1u << unsigned(Type::String) | 1u << unsigned(Type::Array) | 1u << unsigned(Type::Block) |
      1u << unsigned(Type::Object) | 1u << unsigned(Type::Ref);
  bool isHeap() const { return (kHeapTypes >> static_cast<unsigned>(type_)) & 1u; }
  // The whole item, tag and payload, as two words.
  void copyBits(const Value& o) noexcept { std::memcpy(static_cast<void*>(this), static_cast<const void*>(&o), sizeof(Value)); }

  Type type_;
  uint8_t width_ = 0;
  uint8_t dec_ = 0;
  uint8_t flags_ = 0;
  union Payload {
    bool b;
    int64_t i;
    double d;
    int32_t date;
    HeapObj* h;
    Symbol* sym;
  } u_;
};

static_assert(sizeof(Value) == 16, "Value must stay two words");

// A variable that can be shared: a memory variable, a block parameter that an
// inner block captured, or the target of a by-reference argument.
struct VarCell : HeapObj {
  Value v;
  VarCell() = default;
  explicit VarCell(Value x) : v(std::move(x)) {}
};
struct ArrayData : HeapObj {
  std::vector<Value> items;
  ArrayData() = default;
  explicit ArrayData(std::vector<Value> v) : items(std::move(v)) {}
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
inline std::vector<Value>& Value::items() const { return arr().items; }
inline ObjectData& Value::obj() const { return *static_cast<ObjectData*>(u_.h); }
inline Rc<ArrayData> Value::arrayRc() const { return Rc<ArrayData>(&arr()); }
inline Rc<ObjectData> Value::objectRc() const { return Rc<ObjectData>(&obj()); }

inline Value Value::ref(Rc<VarCell> c) { return fromHeap(Type::Ref, c.get()); }
inline VarCell& Value::cell() const { return *static_cast<VarCell*>(u_.h); }
inline Rc<VarCell> Value::cellRc() const { return Rc<VarCell>(&cell()); }

inline const Value& Value::deref() const {
  return type_ == Type::Ref ? cell().v : *this;
}

inline Value Value::array(std::vector<Value> items) { return array(make<ArrayData>(std::move(items))); }
inline Value Value::newArray(size_t n) { return array(make<ArrayData>(std::vector<Value>(n))); }

// A fresh cell holding v.
inline Rc<VarCell> makeCell(Value v = Value()) {
  return make<VarCell>(std::move(v));
}

}  // namespace xrt
