// Shows each mouse event with the mouse position until q.
PROCEDURE Main()
   LOCAL k := 0
   CLS
   @ 1, 0 SAY "mouse " + IIF(MPresent(), "present", "absent")
   DO WHILE k != 113
      k := Inkey(0, 255)
      @ 0, 0 SAY "ev " + LTrim(Str(k)) + " at " + LTrim(Str(MRow())) + "," + LTrim(Str(MCol())) + ;
         " left " + IIF(MLeftDown(), "down", "up") + "   "
   ENDDO
RETURN
