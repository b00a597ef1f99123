// Blocks keep the LOCALs, parameters and STATICs they name.
PROCEDURE Main
   LOCAL n := 1, c1, c2, aBlocks := {}, i
   Apply( {|| n++ } )
   Apply( {|| n += 10 } )
   ? "n after Apply:", n
   ? "Adder:", Eval( Adder( 5 ), 1 ), Eval( Adder( 10 ), 1 )
   c1 := Counter()
   c2 := Counter()
   Eval( c1 )
   Eval( c1 )
   ? "counters:", Eval( c1 ), Eval( c2 )
   ? "static:", Eval( Tally() ), Eval( Tally() )
   FOR i := 1 TO 3
      AAdd( aBlocks, MakeShow( i * 10 ) )
   NEXT
   ? "made in a loop:"
   AEval( aBlocks, {|b| QQOut( " " + Eval( b ) ) } )
   ? "nested:", Eval( Eval( Outer( 3 ) ) )
   ? "the caller's n in a callee with its own:", Shadow( {|| n } )
   ? "by reference:", Twice( @n ), n
RETURN

PROCEDURE Apply( bBlock )
   Eval( bBlock )
RETURN

FUNCTION Adder( nBase )
RETURN {|x| x + nBase }

FUNCTION Counter()
   LOCAL nCount := 0
RETURN {|| ++nCount }

FUNCTION Tally()
   STATIC nCalls := 0
RETURN {|| ++nCalls }

FUNCTION MakeShow( nValue )
RETURN {|| LTrim( Str( nValue ) ) }

FUNCTION Outer( nDepth )
   LOCAL cTag := "deep"
RETURN {|| {|| cTag + Str( nDepth, 2 ) } }

FUNCTION Shadow( b )
   LOCAL n := "callee's own"
RETURN Eval( b )

FUNCTION Twice( x )
   LOCAL b := {|| x := x * 2 }
   Eval( b )
RETURN x
