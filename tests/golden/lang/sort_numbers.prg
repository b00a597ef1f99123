// ASort of numbers: integers, decimals and mixtures, negatives, zeros of
// both signs, huge magnitudes; equal values keep their order (2 before
// 2.00 before 2.0 shows it), and long arrays sort as short ones do.
PROCEDURE Main
   LOCAL aCases := {}, a, i, k, n, cLine, aBig, lSorted, nTies
   AAdd( aCases, { 3, -1, 2, 0, -7, 5, 2, 9223372036854775807, -9223372036854775807 } )
   AAdd( aCases, { 2.5, -0.25, 10 ^ 300, -( 10 ^ 300 ), 0.0, 3, -3.75, 10 ^ -300 } )
   AAdd( aCases, { 2, 2.00, 1, 2.0, -2, 1.00, 0, -0.0, 0.00, -( 0.0 ) } )
   AAdd( aCases, { 9007199254740993, 9007199254740992.0, 3.0, -9007199254740993, 1, 3 } )
   AAdd( aCases, { -4, 1, 2.0, 2, 3.00 } )
   AAdd( aCases, { 5 } )
   AAdd( aCases, {} )
   FOR k := 1 TO Len( aCases )
      a := aCases[ k ]
      ASort( a )
      cLine := ""
      FOR i := 1 TO Len( a )
         cLine += LTrim( Str( a[ i ] ) ) + " "
      NEXT
      QOut( cLine )
   NEXT
   // A long mixed array: in order, and each value's integer copy (the
   // earlier one) before its decimal copy.
   aBig := {}
   FOR i := 1 TO 3000
      n := ( i * 7919 ) % 1000 - 500
      AAdd( aBig, iif( i % 2 == 0, Int( n ), n + 0.00 ) )
   NEXT
   ASort( aBig )
   lSorted := .T.
   nTies := 0
   FOR i := 2 TO Len( aBig )
      IF aBig[ i - 1 ] > aBig[ i ]
         lSorted := .F.
      ENDIF
      IF aBig[ i - 1 ] == aBig[ i ]
         nTies++
      ENDIF
   NEXT
   QOut( Len( aBig ), lSorted, nTies, aBig[ 1 ], aBig[ 1500 ], aBig[ 3000 ] )
   // Wide spreads (several passes over the keys), then the sorted result
   // sorted again.
   aBig := {}
   FOR i := 1 TO 3000
      AAdd( aBig, ( ( i * 7919 ) % 3001 - 1500 ) * 1000000007 + iif( i % 3 == 0, 0.00, 0 ) )
   NEXT
   FOR k := 1 TO 2
      ASort( aBig )
      lSorted := .T.
      FOR i := 2 TO Len( aBig )
         IF aBig[ i - 1 ] > aBig[ i ]
            lSorted := .F.
         ENDIF
      NEXT
      QOut( lSorted, aBig[ 1 ], aBig[ 2 ], aBig[ 3000 ] )
   NEXT
   // Arrays of one kind of number (the same width and decimals): each
   // value comes back with its own width and decimals; a -0 or a value of
   // another width among them keeps its own too.
   aCases := {}
   AAdd( aCases, Uniform( {|i| Int( ( i * 7919 ) % 1000 ) - 500 } ) )
   AAdd( aCases, Uniform( {|i| ( i * 7919 ) % 1000 } ) )
   AAdd( aCases, Uniform( {|i| ( ( i * 7919 ) % 1000 ) / 7 - 70 } ) )
   a := Uniform( {|i| ( i * 7919 ) % 1000 + 0.5 } )
   a[ 17 ] := -0.0
   AAdd( aCases, a )
   a := Uniform( {|i| Int( ( i * 7919 ) % 1000 ) } )
   a[ 5 ] := 12345678901234
   a[ 9 ] := Val( "77" )
   AAdd( aCases, a )
   FOR k := 1 TO Len( aCases )
      a := aCases[ k ]
      ASort( a )
      lSorted := .T.
      FOR i := 2 TO Len( a )
         IF a[ i - 1 ] > a[ i ]
            lSorted := .F.
         ENDIF
      NEXT
      QOut( lSorted, "[" + Str( a[ 1 ] ) + "]", "[" + Str( a[ 2 ] ) + "]", "[" + Str( a[ 600 ] ) + "]", ;
         "[" + Str( a[ 1200 ] ) + "]" )
      n := Max( AScan( a, 77 ), 1 )
      QOut( "[" + Str( a[ Len( a ) ] ) + "]", Len( a ), n, "[" + Str( a[ n ] ) + "]", "[" + Str( a[ n + 1 ] ) + "]" )
   NEXT
RETURN

// 1,200 numbers made by bMake from 1, 2, ...
STATIC FUNCTION Uniform( bMake )
   LOCAL a := {}, i
   FOR i := 1 TO 1200
      AAdd( a, Eval( bMake, i ) )
   NEXT
RETURN a
