// Arguments of native calls and of blocks run by AEVAL and ASCAN: what a
// block sees of its parameters and its frame, what stays unchanged in the
// array and in the caller, calls of every number of arguments, compound
// assignment of numbers and the remainder's decimals.
PROCEDURE Main
   LOCAL a := { 1, 2, 3 }, nSum := 0, nCount := 0, cList, b, oErr, n, x
   // A block that does not change its parameters, and its frame's view.
   AEval( a, {|x, i| QOut( "params:", x, i, PCount(), HB_APARAMS()[ 1 ], HB_APARAMS()[ 2 ] ) } )
   AEval( a, {|x| QOut( "levels:", ProcName( 0 ), ProcLine( 0 ), ProcName( 1 ), x ) } )
   // Blocks that change their parameters: one expression and a list; the
   // frame still shows the values as passed, the array is unchanged.
   AEval( a, {|x, i| QOut( "assign:", x := x * 10, i += 100, HB_APARAMS()[ 1 ], HB_APARAMS()[ 2 ] ) } )
   AEval( a, {|x| x++, QOut( "list:", x, HB_APARAMS()[ 1 ] ) } )
   AEval( a, {|x| QOut( "ref:", Bump( @x ), x, HB_APARAMS()[ 1 ] ) } )
   ? "array:", a[ 1 ], a[ 2 ], a[ 3 ]
   ? "scan:", AScan( a, {|x| x := x + 1, x == 3 } ), AScan( a, {|x, i| x * i == 9 } ), a[ 2 ]
   // EVAL: its arguments as the block's slots, or copies when it changes them.
   ? "eval:", Eval( {|x, y| x + y }, 1, 2 ), Eval( {|x, y| y }, 1 ), Eval( {|x| x }, 1, 2 ), ;
      Eval( {|x| Str( x := 5 ) + Str( HB_APARAMS()[ 1 ] ) }, 3 ), Eval( {|x| HB_APARAMS()[ 1 ] + PCount() }, 3 )
   n := 4
   ? "eval kept:", Eval( Eval( {|x| {|| x } }, 5 ) ), Eval( {|x| x }, @n ), Eval( {|x| Bump( @x ) }, @n ), n
   // A block with fewer parameters than AEVAL passes, one with more.
   AEval( a, {|| nCount++ } )
   AEval( a, {|x, i, z| QOut( "more:", x, i, z, PCount() ) } )
   ? "count:", nCount
   // Captured LOCALs changed by the block: integers, then decimals.
   AEval( a, {|x| nSum += x } )
   ? "sum:", nSum
   AEval( { 0.5, 0.25 }, {|x| nSum += x } )
   ? "sum dec:", nSum
   AEval( { 2, 1.5 }, {|x| nSum *= x } )
   ? "product:", nSum
   AEval( { 3, 0.125 }, {|x| nSum -= x } )
   ? "diff:", nSum
   n := 9223372036854775807
   AEval( { 1 }, {|x| n += x } )
   ? "overflow:", n
   // The block runs through an array that it changes, and a block that
   // replaces the array it walks.
   b := {|x, i| iif( i == 1, AAdd( a, 4 ), NIL ), QOut( "grow:", x, i ) }
   AEval( a, b )
   AEval( a, {|x, i| iif( i == 1, a := { 9 }, NIL ), QOut( "swap:", x, i, Len( a ) ) } )
   // Calls of 0 to 6 arguments, a macro list among them, an undefined one.
   cList := "1, 2, 3"
   ? "calls:", Time() == Time(), Len( "abc" ), Max( 3, 7 ), SubStr( "abcdef", 2, 3 ), ;
      StrTran( "a.b.c", ".", "-", 2, 1 ), Args( 1, 2, 3, 4, 5, 6 ), Args( &cList ), Args( 0, &cList )
   x := 1
   ? "order:", Args( x, x := 5, x ), x
   BEGIN SEQUENCE
      ErrorBlock( {|e| Break( e ) } )
      NoSuch( 1, "two" )
   RECOVER USING oErr
      ? "undefined:", oErr:subsystem, oErr:subCode, oErr:operation, Len( oErr:args ), oErr:args[ 2 ]
   END SEQUENCE
   BEGIN SEQUENCE
      AAdd( "not an array", 1 )
   RECOVER USING oErr
      ? "aadd:", oErr:subsystem, oErr:subCode, oErr:operation, Len( oErr:args )
   END SEQUENCE
   // The remainder of variables has SET DECIMALS decimals; a constant one not.
   n := 7
   ? "mod:", n % 3, 7 % 3, ( n * 7919 ) % 500, -n % 3
   SET DECIMALS TO 4
   ? "mod 4:", n % 3, n * 1.5
   SET DECIMALS TO 2
RETURN

FUNCTION Bump( v )
   v += 1
RETURN v

FUNCTION Args( p1, p2, p3, p4, p5, p6 )
   LOCAL i, c
   c := LTrim( Str( PCount() ) ) + ":"
   FOR i := 1 TO PCount()
      c += " " + LTrim( Str( HB_APARAMS()[ i ] ) )
   NEXT
RETURN c
