// 500,000 AAdd, then ASort, AEval and AScan over the array.
PROCEDURE Main
   LOCAL a := {}, i, nSum := 0, nAt
   FOR i := 1 TO 500000
      AAdd( a, ( i * 7919 ) % 500000 )
   NEXT
   ASort( a )
   AEval( a, {|x| nSum += x } )
   nAt := AScan( a, 499999 )
   QOut( LTrim( Str( Len( a ) ) ) + " " + LTrim( Str( nSum, 20, 0 ) ) + " " + LTrim( Str( nAt ) ) )
RETURN
