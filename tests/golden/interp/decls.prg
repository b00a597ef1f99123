// Every declaration, and a method body run through VX_ExecMethod.
STATIC sFile := "file-wide"
MEMVAR mUndeclared

PROCEDURE Main()
   LOCAL aLoc[3], nTyped AS NUMERIC := 4
   PRIVATE aPriv[2, 2]
   DECLARE aDecl[2]
   PUBLIC lPub
   STATIC sInner
   EXTERNAL Len
   ? "arrays:", Len( aLoc ), Len( aPriv ), Len( aPriv[1] ), Len( aDecl ), ValType( aLoc[1] )
   ? "typed:", nTyped, "public:", lPub, "static:", sInner, sFile
   ? "method:", Eval( {|Self, p1| VX_QSelf( Self ), VX_ExecMethod( "Double", p1 ) }, ErrorNew(), 21 )
   ? "self:", ValType( QSelf() )
   ? "missing method:", VX_ExecMethod( "NoSuchMethod" )
RETURN

FUNCTION Double( n )
RETURN n * 2
