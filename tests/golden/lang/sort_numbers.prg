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
RETURN
