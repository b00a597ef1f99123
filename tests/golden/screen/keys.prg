// Shows the code of each key until q.
PROCEDURE Main()
   LOCAL k := 0
   CLS
   @ 0, 0 SAY "ready"
   DO WHILE k != 113
      k := Inkey(0)
      @ 0, 0 SAY "key " + LTrim(Str(k)) + ".   "
   ENDDO
RETURN
