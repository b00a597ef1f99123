// Variable scopes across calls: an assignment by the callee to a PRIVATE of
// the caller stays; a PRIVATE or LOCAL of the callee with the same name is
// undone when it returns; PUBLIC keeps every change; LOCALs of the same name
// are separate variables.
PROCEDURE Main()
   PRIVATE cShared := "main", cOwn := "main", cLoc := "main"
   PUBLIC nPub := 1
   LOCAL nMine := 10
   Callee( 5 )
   ? "after callee:", cShared, cOwn, cLoc, nPub, nMine
   ? "procname:", Who()
   ? "too deep:", "[" + ProcName( 5 ) + "]", ProcLine( 5 )
   ? "params:", Params( "one" )
RETURN

PROCEDURE Callee( nMine )
   PRIVATE cOwn := "callee"
   LOCAL cLoc := "callee"
   ? "in callee:", cShared, cOwn, cLoc, nMine
   cShared := "changed"
   cOwn := "callee2"
   nPub := 2
   Deeper()
   ? "after deeper:", cShared, cOwn
RETURN

PROCEDURE Deeper()
   // sees the variables of the nearest caller
   ? "in deeper:", cShared, cOwn, cLoc
   cOwn := "deeper"
RETURN

FUNCTION Who()
RETURN ProcName( 1 ) + "/" + ProcName() + "/" + LTrim( Str( ProcLine() ) )

FUNCTION Params()
   PARAMETERS p1, p2
RETURN p1 + "," + ValType( p2 )
