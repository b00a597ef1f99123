#include "hbclass.ch"
CLASS TPoint
   DATA nX INIT 0
   METHOD Move( nDx )
ENDCLASS

METHOD Move( nDx ) CLASS TPoint
   ::nX += nDx
RETURN Self
