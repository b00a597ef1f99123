nWhile := 0
DO WHILE nWhile < 3
   nWhile++
ENDDO
? "while from line 1:", nWhile
Loops()

PROCEDURE Loops()
   LOCAL i, j, nStep := -2, cOut := ""
   FOR i = 1 TO 3
      cOut += Str( i, 1 )
   NEXT i
   ? "= form:", cOut
   cOut := ""
   FOR i := 9 TO 1 STEP nStep
      cOut += Str( i, 1 )
   NEXT
   ? "step in a variable:", cOut
   cOut := ""
   FOR i := 1 TO 3
      FOR j := 1 TO 3
         IF j == 2
            LOOP
         ENDIF
         IF i == 3
            EXIT
         ENDIF
         cOut += Str( i, 1 ) + Str( j, 1 ) + " "
      NEXT
   NEXT
   ? "nested:", cOut, i, j
   i := 0
   WHILE .T.
      IF ++i > 4
         EXIT
      END
   END
   ? "END closes:", i
   cOut := ""
   FOR i := 1 TO 3
      cOut += Str( i, 1 )
   ENDDO
   ? "ENDDO closing FOR:", cOut
RETURN
