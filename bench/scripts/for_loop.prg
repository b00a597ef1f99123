// A FOR loop of 5,000,000 iterations with two additions.
PROCEDURE Main
   LOCAL i, nSum := 0, nCount := 0
   FOR i := 1 TO 5000000
      nSum := nSum + i
      nCount := nCount + 2
   NEXT
   QOut( LTrim( Str( nSum ) ) + " " + LTrim( Str( nCount ) ) )
RETURN
