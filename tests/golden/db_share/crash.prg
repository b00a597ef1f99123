// Appends and commits until it is killed.
USE crash EXCLUSIVE
DO WHILE .T.
  APPEND BLANK
  _FIELD->n := RECNO()
  _FIELD->who := "crash"
  DBCOMMIT()
ENDDO
