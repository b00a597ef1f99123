PROCEDURE Main()
   ? "outer main"
   DO inner.PRG
   ? "back in outer:", Twice(21)
   x := 1 / 0
   ? "after error"
RETURN

INIT PROCEDURE OuterInit()
   ? "outer init"
RETURN

EXIT PROCEDURE OuterExit()
   ? "outer exit"
RETURN

FUNCTION Twice(n)
RETURN n * 2
