// Builds a text of nCount short pieces, then scans it with At and
// changes it with Upper and StrTran.
// sizes: 200000 400000
PROCEDURE Main( cCount )
   LOCAL nCount := Val( cCount ), cText := "", i, nAt := 0, nFound := 0, cUpper, cSwapped
   FOR i := 1 TO nCount
      cText += "item" + Str( i % 100, 2 ) + ";"
   NEXT
   DO WHILE ( nAt := At( "item 7;", cText, nAt + 1 ) ) > 0
      nFound++
   ENDDO
   cUpper := Upper( cText )
   cSwapped := StrTran( cUpper, "ITEM", "x" )
   QOut( LTrim( Str( Len( cText ) ) ) + " " + LTrim( Str( nFound ) ) + " " + LTrim( Str( Len( cSwapped ) ) ) )
RETURN
