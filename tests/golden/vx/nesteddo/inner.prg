PROCEDURE InnerMain()
   ? "inner main", Thrice(3)
RETURN

INIT PROCEDURE InnerInit()
   ? "inner init"
RETURN

EXIT PROCEDURE InnerExit()
   ? "inner exit"
RETURN

STATIC FUNCTION Thrice(n)
RETURN n * 3
