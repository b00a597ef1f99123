// One of two writers: appends 3,000 records to a shared table with its index open.
PARAMETERS cWho
USE sh SHARED INDEX shn
FOR i := 1 TO 3000
  APPEND BLANK
  DO WHILE NETERR()
    APPEND BLANK
  ENDDO
  _FIELD->who := cWho
  _FIELD->n := i
  DBUNLOCK()
NEXT
CLOSE
