// Call frames seen through native calls and blocks: PROCNAME/PROCLINE at
// each level, the call stack an error shows, runaway nesting, and
// by-reference arguments passed on through a block.
PROCEDURE Main
   LOCAL aLevels, nCount := 0, b, oErr, bDefault := ErrorBlock()
   // Inside a block that AEVAL runs, and in a function that block calls.
   AEval( { 1 }, {|x| QOut( "block:", Levels( 4 ) ) } )
   AEval( { 1 }, {|x| Probe( x ) } )
   ? "nested:", Eval( {|| Eval( {|| Levels( 3 ) } ) } )
   ? "sort block:", ASort( { 2, 1 },,, {|a, b| Probe( a ), a < b } )[ 1 ]
   // An error inside a native call inside a block: the stack the error
   // block sees, then the message the run reports.
   BEGIN SEQUENCE
      ErrorBlock( {|e| Break( { e, Levels( 6 ) } ) } )
      AEval( { 1 }, {|x| Str( x, "w" ) } )
   RECOVER USING oErr
      ? "caught:", oErr[ 1 ]:subsystem, oErr[ 1 ]:subCode, oErr[ 1 ]:operation
      ? "stack:", oErr[ 2 ]
   END SEQUENCE
   ErrorBlock( {|e| Break( e ) } )
   BEGIN SEQUENCE
      AScan( { 1 }, {|x| x + "a" } )
   RECOVER USING oErr
      ? "scan:", oErr:subsystem, oErr:subCode, oErr:operation, oErr:genCode
   END SEQUENCE
   // Runaway nesting through EVAL and through AEVAL.
   b := {|n| Eval( b, n + 1 ) }
   BEGIN SEQUENCE
      Eval( b, 1 )
   RECOVER USING oErr
      ? "eval runaway:", oErr:subsystem, oErr:subCode, oErr:description
   END SEQUENCE
   b := {|n| AEval( { n }, b ) }
   BEGIN SEQUENCE
      Eval( b, 1 )
   RECOVER USING oErr
      ? "aeval runaway:", oErr:subsystem, oErr:subCode, oErr:description
   END SEQUENCE
   ? "after:", ProcName(), ProcLine()
   // By reference through a block to a function and to a native call.
   AEval( { 1, 2, 3 }, {|x| Bump( @nCount, x ) } )
   ? "by ref:", nCount
   aLevels := {}
   AEval( { 1, 2 }, {|x| AAdd( aLevels, ProcName( 1 ) + "/" + LTrim( Str( x ) ) ) } )
   ? "aadd:", aLevels[ 1 ], aLevels[ 2 ]
   // Unhandled: the run reports it with the line and goes on.
   ErrorBlock( bDefault )
   AEval( { 1 }, {|x| Fails( x ) } )
   AEval( { 1 }, {|x| SubStr( "abc", x, "n" ) + 1 } )
   ? "end"
RETURN

FUNCTION Fails( x )
   ? "fails:", x + "z"
RETURN x

FUNCTION Levels( nDepth )
   LOCAL cOut := "", i
   FOR i := 1 TO nDepth
      cOut += ProcName( i ) + "(" + LTrim( Str( ProcLine( i ) ) ) + ") "
   NEXT
RETURN RTrim( cOut )

FUNCTION Probe( x )
   ? "probe:", x, ProcName(), ProcLine(), Levels( 5 )
RETURN x

FUNCTION Bump( n, x )
   n += x
RETURN n
