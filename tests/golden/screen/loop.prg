// Runs until interrupted.
PROCEDURE Main()
   LOCAL n := 0
   SetCursor(0)
   CLS
   DO WHILE .T.
      @ 2, 2 SAY "working " + Str(n++ % 10, 1)
      Inkey(0.05)
   ENDDO
RETURN
