// One of two writers: increments record 1's counter 1,000 times under RLOCK.
USE shared SHARED
FOR i := 1 TO 1000
  GO 1
  DO WHILE !RLOCK()
  ENDDO
  _FIELD->n := n + 1
  DBUNLOCK()
NEXT
CLOSE
