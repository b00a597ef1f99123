// 200,000 macro texts, each compiled and evaluated with &.
PROCEDURE Main
   LOCAL i, nSum := 0, cExpr
   FOR i := 1 TO 200000
      cExpr := "i * 2 + " + LTrim( Str( i ) )
      nSum += &cExpr
   NEXT
   QOut( LTrim( Str( nSum ) ) )
RETURN
