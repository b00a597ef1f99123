// One table and its bag open twice (two work areas, each with its own view
// of the file): what one area appends and changes, the other's tags find.
RDDSETDEFAULT("DBFCDX")
DBCREATE("s", {{"K","C",6,0}, {"N","N",4,0}})
USE s EXCLUSIVE
INDEX ON k TAG k
INDEX ON n TAG n DESCENDING
CLOSE
USE s SHARED ALIAS one NEW
USE s SHARED ALIAS two NEW
? "open:", one->(ORDCOUNT()), two->(ORDCOUNT()), one->(INDEXORD())
nMiss := 0
FOR i := 1 TO 150
   SELECT IIF(i % 2 == 0, "one", "two")
   APPEND BLANK
   REPLACE k WITH "k" + STRZERO(i * 7 % 150, 4), n WITH i
   DBCOMMIT()
   DBUNLOCK()
   SELECT IIF(i % 2 == 0, "two", "one")
   ORDSETFOCUS("k")
   IF !DBSEEK("k" + STRZERO(i * 7 % 150, 4))
      nMiss++
   ENDIF
NEXT
? "appended:", one->(RECCOUNT()), two->(RECCOUNT()), "not found:", nMiss
SELECT one
GO 20
RLOCK()
REPLACE k WITH "a00020"
DBCOMMIT()
DBUNLOCK()
SELECT two
ORDSETFOCUS("k")
GO TOP
? "changed seen:", k, RECNO(), ORDKEYCOUNT()
ORDSETFOCUS("n")
GO TOP
? "desc top:", n
CLOSE ALL
