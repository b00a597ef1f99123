// Recursive Fib(25) through a FUNCTION with a LOCAL.
PROCEDURE Main
   QOut( LTrim( Str( Fib( 25 ) ) ) )
RETURN

FUNCTION Fib( n )
   LOCAL nResult
   IF n < 2
      nResult := n
   ELSE
      nResult := Fib( n - 1 ) + Fib( n - 2 )
   ENDIF
RETURN nResult
