// One of two writers: appends 10,000 records to a shared table.
PARAMETERS cWho
USE shared SHARED
FOR i := 1 TO 10000
  APPEND BLANK
  DO WHILE NETERR()
    APPEND BLANK
  ENDDO
  _FIELD->who := cWho
  _FIELD->n := i
  DBUNLOCK()
NEXT
CLOSE
