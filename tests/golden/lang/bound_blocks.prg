// Blocks that captured LOCALs, run again and again: from the procedure that
// declared them, from one with LOCALs of the same names, and calling a
// procedure that must not see them; compound assignment and comparisons of
// values read in place.
PROCEDURE Main
   LOCAL nSum := 0, a := { 1, 2, 3, 4 }, bCount, nCount := 100, n, c
   AEval( a, {|x| nSum += x } )
   QOut( "sum", nSum )
   bCount := Counter()
   AEval( a, {|| Eval( bCount ) } )
   QOut( "own nCount", nCount, "counter", Eval( bCount ) )
   QOut( "same names", SameNames( bCount ) )
   AEval( a, {|x| nSum -= Peek( x ) } )
   QOut( "after peek", nSum )
   n := 4611686018427387904
   n += 4611686018427387904
   QOut( "overflow", n > 9000000000000000000, n - 4611686018427387904 > 0 )
   n := 1.5
   n += 2
   QOut( "float", n )
   c := "ab  "
   c -= "x"
   QOut( "string", "[" + c + "]" )
   c := "ab"
   c += "cd"
   QOut( "append", c )
   n := 5
   QOut( "compare", n < 6, n <= 5, n > 5.5, n >= 4.9, n == 5, n != 5, "a" < "b", "abc" = "ab", "b" $ "abc" )
   QOut( "minus", n - 2, n + 0.25, n - 7 )
RETURN

FUNCTION Counter()
   LOCAL nCount := 0
RETURN {|| ++nCount }

FUNCTION SameNames( bCount )
   LOCAL nCount := -1, nSum := -2
   AEval( { 1, 2 }, {|| Eval( bCount ) } )
RETURN Str( nCount, 2 ) + Str( nSum, 3 ) + Str( Eval( bCount ), 3 )

FUNCTION Peek( x )
RETURN iif( Type( "nSum" ) == "U", x, 1000 )
