#define GREETING "Hello"
#command SHOUT <x> => QOut(Upper(<x>))
PROCEDURE Main
   LOCAL i
   FOR i := 1 TO 3
      ?? Str(i, 2)
   NEXT
   ? GREETING + ", " + Twice("host")
   SHOUT "from a procedure"
RETURN

FUNCTION Twice(c)
RETURN c + c
