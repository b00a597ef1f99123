// Compile and run-time errors: each abandons only its own line.
PROCEDURE Main()
   LOCAL n := 1
   ? "before"
   Misspeled( "text", 42 )
   ? "after"
   n := ((
   ? "n is", n
   n := "a" + 1
   ? "still running"
   ENDIF
   ? Sum( 1, 2 )
RETURN

FUNCTION Sum( a, b )
   LOCAL a
RETURN a + b
