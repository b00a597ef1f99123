// Calls whose names start like declaration keywords are calls.
PROCEDURE Main
   Decl()
   Stat()
   Memv()
   Publ()
   Priv()
   Para()
   Loca()
   Decl( 1 )
   StatusLine()
   PRIVATE p := "declared"
   ? p
RETURN

FUNCTION Decl( x )
   ? "Decl", x
RETURN NIL

FUNCTION Stat()
   ? "Stat"
RETURN NIL

FUNCTION Memv()
   ? "Memv"
RETURN NIL

FUNCTION Publ()
   ? "Publ"
RETURN NIL

FUNCTION Priv()
   ? "Priv"
RETURN NIL

FUNCTION Para()
   ? "Para"
RETURN NIL

FUNCTION Loca()
   ? "Loca"
RETURN NIL

FUNCTION StatusLine()
   ? "StatusLine"
RETURN NIL
