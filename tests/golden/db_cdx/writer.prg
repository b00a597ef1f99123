// Appends 150 records with keys of its own to a shared table.
PARAMETERS cWho
LOCAL i
RDDSETDEFAULT("DBFCDX")
USE s SHARED
FOR i := 1 TO 150
   DO WHILE .T.
      APPEND BLANK
      IF !NETERR()
         EXIT
      ENDIF
   ENDDO
   REPLACE k WITH cWho + STRZERO(i, 4), n WITH i
   DBCOMMIT()
   DBUNLOCK()
NEXT
CLOSE
