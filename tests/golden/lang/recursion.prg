// Recursion reaches thousands of levels; a runaway one reports one
// stack overflow and the script goes on.
PROCEDURE Main
   ? Depth( 1 )
   ? Fact( 20 )
   ? Runaway( 1 )
   ? "after the runaway"
RETURN

FUNCTION Depth( n )
   IF n < 5000
      RETURN Depth( n + 1 )
   ENDIF
RETURN n

FUNCTION Fact( n )
RETURN IIF( n <= 1, 1, n * Fact( n - 1 ) )

FUNCTION Runaway( n )
   LOCAL x := n
   x := Runaway( n + 1 ) + 1
RETURN x
