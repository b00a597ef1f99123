// A loop that fails on the same line over and over is ended after 100
// errors in a row.
PROCEDURE Main
   ? "before"
   DO WHILE .T.
      NoSuchFunction()
   ENDDO
   ? "not reached"
RETURN
