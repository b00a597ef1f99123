PROCEDURE Main()
   ? "before"
   ErrorLevel(3)
   QUIT
   ? "after"
RETURN
