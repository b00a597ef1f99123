// A menu moved with the arrow keys, in colours, with a box, a SAY with a
// picture and SAVE/RESTORE SCREEN around a help window.
PROCEDURE Main()
   LOCAL aItems := {"Open", "Save", "Quit"}, n := 1, k := 0, i, cScreen
   SetColor("W/N")
   CLS
   @ 1, 1 TO 5, 20 DOUBLE COLOR "W+/B"
   @ 7, 1 SAY 1234.5 PICTURE "@E 9,999.99"
   @ 8, 1 SAY "Ctl:" + Chr(1) + Chr(7)
   DO WHILE .T.
      FOR i := 1 TO 3
         @ 1 + i, 3 SAY PadR(aItems[i], 10) COLOR IIF(i == n, "N/W", "W+/B")
      NEXT
      k := Inkey(0)
      DO CASE
      CASE k == 24
         n := IIF(n < 3, n + 1, 1)
      CASE k == 5
         n := IIF(n > 1, n - 1, 3)
      CASE k == 28
         SAVE SCREEN TO cScreen
         @ 10, 10 CLEAR TO 14, 40
         @ 10, 10 TO 14, 40 COLOR "GR+/R"
         @ 12, 12 SAY "Help: arrows move" COLOR "GR+/R"
         Inkey(0)
         RESTORE SCREEN FROM cScreen
      CASE k == 13
         EXIT
      ENDCASE
   ENDDO
   @ 20, 1 SAY "Chose " + aItems[n]
   WAIT
RETURN
