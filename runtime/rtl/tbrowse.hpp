// The TBrowse and TBColumn classes: what their files share.
#pragma once

#include "xrt/object.hpp"
#include "xrt/value.hpp"

namespace xrt::rtl {

// Slots of TBCOLUMN, in message order.
enum ColumnSlot : int {
  C_BLOCK, C_CARGO, C_COLORBLOCK, C_COLSEP, C_DEFCOLOR, C_FOOTING, C_FOOTSEP, C_HEADING, C_HEADSEP,
  C_PICTURE, C_WIDTH, C_COUNT
};

// Slots of TBROWSE, in message order; B_COLUMNS is hidden.
enum BrowseSlot : int {
  B_AUTOLITE, B_CARGO, B_COLORSPEC, B_COLPOS, B_COLSEP, B_FOOTSEP, B_FREEZE, B_GOBOTTOMBLOCK,
  B_GOTOPBLOCK, B_HEADSEP, B_HITBOTTOM, B_HITTOP, B_LEFTVISIBLE, B_NBOTTOM, B_NLEFT, B_NRIGHT,
  B_NTOP, B_RIGHTVISIBLE, B_ROWCOUNT, B_ROWPOS, B_SKIPBLOCK, B_STABLE,
  B_COLUMNS, B_COLORRECTS, B_CURRENT, B_COUNT
};

ClassDef* columnClass();
ClassDef* browseClass();
Value newColumn(const Value& heading, const Value& block);
Value newBrowse(const Value& top, const Value& left, const Value& bottom, const Value& right);

// Draws the whole browse and highlights the current cell (tbrowse_draw.cpp).
void stabilizeBrowse(const Value& browse);
// Shows the current cell lit or plain.
void paintCurrent(const Value& browse, bool lit);

}  // namespace xrt::rtl
