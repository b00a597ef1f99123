? "implied main runs first of the ordinary procedures"
Work()

INIT PROCEDURE Start()
   ? "init"
RETURN

EXIT PROCEDURE Bye()
   ? "exit"
RETURN

PROCEDURE Work()
   ? "counter:", Counter(), Counter(), Counter()
RETURN

PROCEDURE Never()
   ? "not run"
RETURN

FUNCTION Counter()
   STATIC nCount := 0
   nCount++
RETURN nCount
