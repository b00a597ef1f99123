// Shows the screen size until Esc; the size follows the window.
PROCEDURE Main()
   CLS
   DO WHILE Inkey(0.05) != 27
      @ 0, 0 SAY "size " + LTrim(Str(MaxRow())) + "x" + LTrim(Str(MaxCol())) + "  "
   ENDDO
RETURN
