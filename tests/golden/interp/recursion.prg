// Runaway recursion is stopped with an error; the script goes on.
PROCEDURE Main()
   ? "start"
   ? Deep( 1 )
   ? "survived"
RETURN

FUNCTION Deep( n )
RETURN Deep( n + 1 )
