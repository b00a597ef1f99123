// Counts the records of a table and those whose fields are intact.
PARAMETERS cTable
USE (cTable) SHARED
nA := nB := nBad := 0
GO TOP
DO WHILE !EOF()
  DO CASE
  CASE TRIM(who) == "A"
    nA++
  CASE TRIM(who) == "B"
    nB++
  CASE TRIM(who) == "crash" .AND. n == RECNO()
  OTHERWISE
    nBad++
  ENDCASE
  SKIP
ENDDO
? RECCOUNT(), nA, nB, nBad
GO 1
? n
CLOSE
