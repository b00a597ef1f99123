// Memory files: SAVE TO / RESTORE FROM (__MSAVE, __MVSAVE, __MRESTORE,
// __MVRESTORE) in the language's .mem layout, and __MVDBGINFO.
//
// A .mem file is a list of records, each a 32-byte header followed by the
// value, and ends with one Chr(26):
//   0..10  name, upper case, at most 10 bytes, NUL padded
//   11     type: 'C', 'N', 'D' or 'L' with the high bit set
//   12..15 zero
//   16,17  C: length including a closing NUL (little endian);
//          N: width (integer digits + decimals + 1 when there are decimals)
//             and decimals; D: 1, 0; L: 1, 0
//   18..31 zero
// Values: C the bytes and a NUL, N and D an IEEE double (little endian; a
// date as its Julian day number), L one byte 0 or 1.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "file_support.hpp"
#include "xrt/error.hpp"
#include "xrt/vminfo.hpp"
#include "xrt/memvar.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace files;

constexpr size_t kRecordSize = 32;
constexpr size_t kNameBytes = 10;
constexpr size_t kMaxString = 0xFFFF;  // including the closing NUL
constexpr unsigned char kTypeBit = 0x80;

bool internalVar(const Symbol* s) {
  auto hook = introspectHooks().internalMemvar;
  return hook && hook(s);
}

static_assert(std::endian::native == std::endian::little, "the .mem layout is little endian");

void putDouble(std::string& out, double d) {
  char b[8];
  std::memcpy(b, &d, 8);
  out.append(b, 8);
}

double getDouble(const unsigned char* p) {
  double d;
  std::memcpy(&d, p, 8);
  return d;
}

// Appends the record of one variable; false for types a .mem file cannot hold.
bool encodeRecord(std::string& out, const std::string& name, const Value& v) {
  unsigned char head[kRecordSize] = {};
  std::memcpy(head, name.data(), std::min(name.size(), kNameBytes));
  std::string body;
  if (v.isString()) {
    size_t len = std::min(v.str().size() + 1, kMaxString);
    head[11] = 'C' | kTypeBit;
    head[16] = static_cast<unsigned char>(len & 0xFF);
    head[17] = static_cast<unsigned char>(len >> 8);
    body.assign(v.str(), 0, len - 1);
    body.push_back('\0');
  } else if (v.isNumber()) {
    int dec = v.decimals();
    int width = v.width() + (dec > 0 ? dec + 1 : 0);
    head[11] = 'N' | kTypeBit;
    head[16] = static_cast<unsigned char>(std::min(width, 255));
    head[17] = static_cast<unsigned char>(dec);
    putDouble(body, v.asDouble());
  } else if (v.isDate()) {
    head[11] = 'D' | kTypeBit;
    head[16] = 1;
    putDouble(body, static_cast<double>(v.asDate()));
  } else if (v.isLogical()) {
    head[11] = 'L' | kTypeBit;
    head[16] = 1;
    body.push_back(v.asLogical() ? '\1' : '\0');
  } else {
    return false;
  }
  out.append(reinterpret_cast<const char*>(head), kRecordSize);
  out += body;
  return true;
}

struct Record {
  std::string name;
  Value value;
  bool known = false;
};

Value numberFromFile(double d, int width, int dec) {
  if (dec > 0) width -= dec + 1;
  if (width < 1) width = 10;
  if (dec == 0 && std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
    return Value::integer(static_cast<int64_t>(d), width);
  return Value::number(d, width, dec);
}

// Cuts records from the file image; stops at the end-of-file byte or at a
// record the image does not hold completely.
std::vector<Record> decodeRecords(std::string_view img) {
  std::vector<Record> out;
  size_t pos = 0;
  while (img.size() - pos >= kRecordSize) {
    const auto* h = reinterpret_cast<const unsigned char*>(img.data() + pos);
    pos += kRecordSize;
    size_t nameLen = 0;
    while (nameLen <= kNameBytes && h[nameLen] != 0) ++nameLen;
    Record r;
    r.name = upper(std::string_view(reinterpret_cast<const char*>(h), std::min(nameLen, kNameBytes)));
    unsigned width = h[16], dec = h[17];
    size_t need;
    switch (h[11]) {
      case 'C' | kTypeBit: need = width | (dec << 8); break;
      case 'N' | kTypeBit: case 'D' | kTypeBit: need = 8; break;
      case 'L' | kTypeBit: need = 1; break;
      default: need = width | (dec << 8); break;  // unknown: skip its bytes
    }
    if (img.size() - pos < need) break;
    const auto* body = reinterpret_cast<const unsigned char*>(img.data() + pos);
    pos += need;
    r.known = true;
    switch (h[11]) {
      case 'C' | kTypeBit: {
        std::string_view s(reinterpret_cast<const char*>(body), need);
        if (!s.empty()) s.remove_suffix(1);  // the closing NUL
        r.value = Value::string(s);
        break;
      }
      case 'N' | kTypeBit:
        r.value = numberFromFile(getDouble(body), static_cast<int>(width), static_cast<int>(dec));
        break;
      case 'D' | kTypeBit: {
        double d = getDouble(body);
        r.value = Value::date(std::isfinite(d) && d > 0 && d < 1e8 ? static_cast<int32_t>(d) : 0);
        break;
      }
      case 'L' | kTypeBit: r.value = Value::logical(body[0] != 0); break;
      default: r.known = false; break;
    }
    if (r.known && !r.name.empty()) out.push_back(std::move(r));
  }
  return out;
}

// The file name with SET DEFAULT and the ".mem" extension when it has none.
std::string memFileName(const std::string& given) {
  std::string dir, base;
  splitDir(given, dir, base);
  std::string name = given;
  if (base.find('.') == std::string::npos) name += ".mem";
  return withDefault(name);
}

bool skeletonSelects(const Value& mask, const Value& include, const std::string& name) {
  std::string pattern = mask.isString() ? mask.str() : std::string("*");
  while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
  if (pattern.empty()) pattern = "*";
  bool inc = !include.isLogical() || include.asLogical();
  return wildMatch(pattern, name, true) == inc;
}

// Raises a retryable file error; true when the error block asks for a retry.
bool memFileError(int genCode, int subCode, const char* operation, const std::string& file) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.operation = operation;
  e.filename = file;
  e.osCode = fileState().nFError;
  e.canDefault = true;
  e.canRetry = true;
  return raise(e).how == Recovery::Retry;
}

Value saveMemvars(Args& args, const char* operation) {
  if (!args[0].isString()) return argError(2008, operation, args.toArray());
  std::vector<Symbol*> vars;
  for (size_t i = 0, n = symbolCount(); i < n; ++i) {
    Symbol* s = symbolAt(i);
    if (s->memvar && !internalVar(s) && skeletonSelects(args[1], args[2], s->name)) vars.push_back(s);
  }
  std::sort(vars.begin(), vars.end(), [](Symbol* a, Symbol* b) { return a->name < b->name; });
  std::string img;
  for (Symbol* s : vars) encodeRecord(img, s->name, s->memvar->v);
  img.push_back('\x1A');
  std::string path = memFileName(args[0].str());
  if (rejectedName(path)) {
    memFileError(EG_CREATE, 2006, operation, path);
    return Value();
  }
  for (;;) {
    int fd = openNoWait(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd >= 0) {
      size_t done = 0;
      while (done < img.size()) {
        ssize_t w = ::write(fd, img.data() + done, img.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
      }
      bool ok = done == img.size();
      if (!ok) setFErrorFromErrno();
      if (::close(fd) != 0) ok = false;
      if (ok) {
        setFError(kOk);
        return Value();
      }
      if (!memFileError(EG_WRITE, 2006, operation, path)) return Value();
      continue;
    }
    setFErrorForPath(path);
    if (!memFileError(EG_CREATE, 2006, operation, path)) return Value();
  }
}

// Releases every public and private variable (RESTORE without ADDITIVE).
void clearAllMemvars() {
  if (!introspectHooks().internalMemvar) {
    memvar::releasePrivatesAbove(0);
    for (size_t i = 0, n = symbolCount(); i < n; ++i) {
      Symbol* s = symbolAt(i);
      s->memvar = Rc<VarCell>();
      s->memvarScope = 0;
    }
    CallStack& cs = CallStack::instance();
    for (size_t level = 0; level < cs.depth(); ++level) cs.at(level)->privateBase = 0;
    return;
  }
  // Keep the compiling layer's own variables: the others' visible cells go
  // (a private's hidden variable comes back when that private ends).
  for (size_t i = 0, n = symbolCount(); i < n; ++i) {
    Symbol* s = symbolAt(i);
    if (s->memvar && !internalVar(s)) {
      s->memvar = Rc<VarCell>();
      s->memvarScope = 0;
    }
  }
}

Value restoreMemvars(Args& args, const char* operation) {
  if (!args[0].isString()) return argError(2007, operation, args.toArray());
  bool additive = args[1].isLogical() && args[1].asLogical();
  std::string path = memFileName(args[0].str());
  std::optional<std::string> img;
  for (;;) {
    img = readWholeFile(path);
    if (img) break;
    if (!memFileError(EG_OPEN, 2005, operation, path)) return Value();
  }
  if (!additive) clearAllMemvars();
  Value last;
  for (Record& r : decodeRecords(*img)) {
    if (!skeletonSelects(args[2], args[3], r.name)) continue;
    Symbol* s = intern(r.name);
    if (internalVar(s)) continue;
    last = r.value;
    if (s->memvar) s->memvar->v = std::move(r.value);
    else memvar::declarePrivate(s, std::move(r.value));
  }
  // New variables belong to the procedure that restored them.
  memvar::keepPrivatesForCaller();
  return last;
}

}  // namespace

// __MSAVE(file, skeleton, lLike): SAVE [ALL LIKE|EXCEPT skeleton] TO file.
XRT_FUNC(__MSAVE) { return saveMemvars(args, "__MSAVE"); }
XRT_FUNC(__MVSAVE) { return saveMemvars(args, "__MVSAVE"); }

// __MRESTORE(file, lAdditive, skeleton, lLike): RESTORE FROM file.
XRT_FUNC(__MRESTORE) { return restoreMemvars(args, "__MRESTORE"); }
XRT_FUNC(__MVRESTORE) { return restoreMemvars(args, "__MVRESTORE"); }

namespace {

struct DebugVar {
  Symbol* sym;
  const Value* value;
};

// Variables of a __MVSCOPE kind: public, private created by the running
// procedure's callers (global) or by the procedure itself (local).
std::vector<DebugVar> debugVars(int scope) {
  const auto& stack = memvar::privateStack();
  // The cell of private i: hidden by the next private of the same name, if any.
  auto privateCell = [&](size_t i) -> VarCell* {
    for (size_t j = i + 1; j < stack.size(); ++j)
      if (stack[j].sym == stack[i].sym) return stack[j].hidden.get();
    return stack[i].sym->memvar.get();
  };
  std::vector<DebugVar> out;
  if (scope & memvar::Public) {
    for (size_t i = 0, n = symbolCount(); i < n; ++i) {
      Symbol* s = symbolAt(i);
      if (s->memvar && s->memvarScope == memvar::Public && !internalVar(s)) out.push_back({s, &s->memvar->v});
    }
    for (const auto& e : stack)
      if (e.hidden && e.hiddenScope == memvar::Public && !internalVar(e.sym)) out.push_back({e.sym, &e.hidden->v});
  }
  size_t base = 0;
  CallStack& cs = CallStack::instance();
  for (size_t level = 1; level < cs.depth(); ++level) {
    Frame* f = cs.at(level);
    if (!f->isBlock) {
      base = f->privateBase;
      break;
    }
  }
  for (size_t i = 0; i < stack.size(); ++i) {
    bool local = i >= base;
    if ((local && (scope & memvar::PrivateLocal)) || (!local && (scope & memvar::PrivateGlobal)))
      if (VarCell* c = privateCell(i); c && !internalVar(stack[i].sym)) out.push_back({stack[i].sym, &c->v});
  }
  return out;
}

}  // namespace

// __MVDBGINFO(scope): the number of variables of that scope;
// __MVDBGINFO(scope, n, @name): the value and name of the n-th ("?" when
// there is none).
XRT_FUNC(__MVDBGINFO) {
  int scope = args[0].isNumber() ? static_cast<int>(args[0].toInt()) : 0;
  auto vars = debugVars(scope);
  if (args.count() < 2) return Value::integer(static_cast<int64_t>(vars.size()));
  int64_t n = args[1].isNumber() ? args[1].toInt() : 0;
  if (n < 1 || static_cast<size_t>(n) > vars.size()) {
    args.assignRef(2, Value::string("?"));
    return Value::string("?");
  }
  const DebugVar& d = vars[static_cast<size_t>(n - 1)];
  args.assignRef(2, Value::string(d.sym->name));
  return *d.value;
}

}  // namespace xrt
