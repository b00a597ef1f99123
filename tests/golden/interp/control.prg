// Procedures, functions and every control statement.
PROCEDURE Main()
   LOCAL i, n := 0, a := { 3, 1, 2 }
   FOR i := 10 TO 1 STEP -3
      n += i
   NEXT
   ? "count down:", n
   FOR i := 1 TO 10 STEP -1
      ? "never"
   NEXT
   ? "bigger:", Bigger( 4, 9 ), Bigger( 9, 4 )
   ? "fact:", Fact( 10 )
   i := 0
   DO WHILE .T.
      i++
      IF i < 3
         LOOP
      ENDIF
      IF i >= 5
         EXIT
      ENDIF
      ?? " i=" + LTrim( Str( i ) )
   ENDDO
   ? Grade( 95 ), Grade( 75 ), Grade( 10 )
   ? "missing:", Three( 1 )
RETURN

FUNCTION Bigger( x, y )
   IF x > y
      RETURN x
   ENDIF
RETURN y

FUNCTION Fact( n )
   LOCAL nRes
   IF n <= 1
      nRes := 1
   ELSE
      nRes := n * Fact( n - 1 )
   ENDIF
RETURN nRes

FUNCTION Grade( n )
   DO CASE
   CASE n >= 90
      RETURN "A"
   CASE n >= 50
      RETURN "B"
   OTHERWISE
      RETURN "C"
   ENDCASE
RETURN "?"

FUNCTION Three( a, b, c )
RETURN ValType( a ) + ValType( b ) + ValType( c )
