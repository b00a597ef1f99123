// A small full-screen program: a coloured menu in a box, moved with the
// arrow keys; Enter opens a window over the screen, Esc ends.
//   build/bin/vx examples/screen.prg -R
PROCEDURE Main()
   LOCAL aItems := {"Customers", "Invoices", "Reports", "Quit"}
   LOCAL nChoice := 1, nKey, i, cUnder

   SetColor("W/B")
   CLS
   @ 0, 0 SAY PadC("vx full-screen sample", MaxCol() + 1) COLOR "N/W"
   @ 3, 10, 10, 40 BOX Replicate(Chr(205), 8) + " " COLOR "W+/B"
   @ 3, 10 TO 10, 40 DOUBLE COLOR "GR+/B"
   @ MaxRow(), 0 SAY PadR(" " + Chr(24) + Chr(25) + " move   Enter choose   Esc quit", MaxCol() + 1) COLOR "N/BG"
   DO WHILE .T.
      DispBegin()
      FOR i := 1 TO Len(aItems)
         @ 4 + i, 14 SAY PadR(aItems[i], 22) COLOR IIF(i == nChoice, "N/W", "W+/B")
      NEXT
      @ 12, 10 SAY "Today is " + DToC(Date()) + ", " + Time()
      DispEnd()
      nKey := Inkey(1)
      DO CASE
      CASE nKey == 5                       // Up
         nChoice := IIF(nChoice > 1, nChoice - 1, Len(aItems))
      CASE nKey == 24                      // Down
         nChoice := IIF(nChoice < Len(aItems), nChoice + 1, 1)
      CASE nKey == 27 .OR. (nKey == 13 .AND. nChoice == Len(aItems))
         EXIT
      CASE nKey == 13
         cUnder := SaveScreen(8, 20, 14, 60)
         @ 8, 20 CLEAR TO 14, 60
         @ 8, 20 TO 14, 60 COLOR "W+/R"
         @ 10, 23 SAY "You chose " + aItems[nChoice] COLOR "GR+/R"
         @ 12, 23 SAY "Press any key" COLOR "W/R"
         Inkey(0)
         RestScreen(8, 20, 14, 60, cUnder)
      ENDCASE
   ENDDO
   SetColor("")
   CLS
RETURN
