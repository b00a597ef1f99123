// The GET class: what the READ functions (get_read.cpp) need of it.
#pragma once

#include "xrt/object.hpp"
#include "xrt/value.hpp"

namespace xrt::rtl {

// Exit states of a GET (getexit.ch).
enum GetExit : int {
  GE_NOEXIT = 0, GE_UP, GE_DOWN, GE_TOP, GE_BOTTOM, GE_ENTER, GE_WRITE, GE_ESCAPE, GE_WHEN,
  GE_SHORTCUT, GE_MOUSEHIT,
};

// Slots of the GET class, in message order.
enum GetSlot : int {
  G_BLOCK, G_BUFFER, G_CARGO, G_CHANGED, G_CLEAR, G_COL, G_COLORSPEC, G_DECPOS, G_EXITSTATE,
  G_HASFOCUS, G_MINUS, G_NAME, G_ORIGINAL, G_PICTURE, G_POS, G_POSTBLOCK, G_PREBLOCK, G_READER,
  G_REJECTED, G_ROW, G_SUBSCRIPT, G_TYPE, G_TYPEOUT,
  G_TEMPLATE,  // hidden: the edit template under the buffer
  G_COUNT
};

ClassDef* getClass();
bool isGet(const Value& v);
// A new GET at row, col (GETNEW()).
Value newGet(const Value& row, const Value& col, const Value& block, const Value& name, const Value& picture,
             const Value& colorSpec);

// Sets the GET's type from its variable.
void noteType(const Value& get);

}  // namespace xrt::rtl
