// After two writers: every key of both is in the tag, in order.
LOCAL i, nMiss := 0, cPrev := "", lOrder := .T.
RDDSETDEFAULT("DBFCDX")
USE s EXCLUSIVE
ORDSETFOCUS("k")
FOR i := 1 TO 150
   IF !DBSEEK("x" + STRZERO(i, 4)) .OR. !DBSEEK("y" + STRZERO(i, 4))
      nMiss++
   ENDIF
NEXT
GO TOP
DO WHILE !EOF()
   lOrder := lOrder .AND. (EMPTY(cPrev) .OR. k > cPrev)
   cPrev := k
   SKIP
ENDDO
? "two writers:", RECCOUNT(), ORDKEYCOUNT(), "missing:", nMiss, "in order:", lOrder
