// Table checks: each row { expression text, what the language prints for
// its value }. The expression runs through the macro compiler. Prints one
// line per failed row and a count per group. Included at the end of a
// script, so that its Main() stays the first procedure.
FUNCTION Check( cGroup, aRows )
   LOCAL i, cGot, nFail := 0
   FOR i := 1 TO Len( aRows )
      cGot := Shown( aRows[ i, 1 ] )
      IF !( cGot == aRows[ i, 2 ] )
         ? "FAIL " + aRows[ i, 1 ] + " gave [" + cGot + "], expected [" + aRows[ i, 2 ] + "]"
         nFail++
      ENDIF
   NEXT
   ? cGroup + ": " + LTrim( Str( Len( aRows ) ) ) + " cases, " + LTrim( Str( nFail ) ) + " failed"
RETURN nFail

// A run-time error substitutes "Error <subsystem>/<subcode>" for the
// failing operation's value (calls of script functions, which reach the
// engine through the undefined-function error, go to the engine's block).
FUNCTION Shown( cExpr )
   LOCAL xVal, bOld := ErrorBlock()
   ErrorBlock( {| e | IIf( e:genCode == 12, Eval( bOld, e ), "Error " + e:subSystem + "/" + LTrim( Str( e:subCode ) ) ) } )
   xVal := &( cExpr )
   ErrorBlock( bOld )
RETURN ValText( xVal )

// A value as ? prints it; arrays as {n}.
FUNCTION ValText( x )
   IF ValType( x ) == "A"
      RETURN "{" + LTrim( Str( Len( x ) ) ) + "}"
   ENDIF
RETURN HB_ValToStr( x )

// Rows { value, expected value, name }: constants as the preprocessor
// left them.
FUNCTION CheckValues( cGroup, aRows )
   LOCAL i, nFail := 0
   FOR i := 1 TO Len( aRows )
      IF !( ValType( aRows[ i, 1 ] ) == ValType( aRows[ i, 2 ] ) ) .OR. !( aRows[ i, 1 ] == aRows[ i, 2 ] )
         ? "FAIL " + aRows[ i, 3 ] + " is [" + ValText( aRows[ i, 1 ] ) + "], expected [" + ValText( aRows[ i, 2 ] ) + "]"
         nFail++
      ENDIF
   NEXT
   ? cGroup + ": " + LTrim( Str( Len( aRows ) ) ) + " cases, " + LTrim( Str( nFail ) ) + " failed"
RETURN nFail
