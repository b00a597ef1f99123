// Walks the shared index: its key count, the keys in order, a seek.
USE sh SHARED INDEX shn
? RECCOUNT(), ORDKEYCOUNT()
nWalk := 0
prev := ""
bad := 0
GO TOP
DO WHILE !EOF()
  k := STR(_FIELD->n, 10) + who
  IF k < prev
    bad++
  ENDIF
  prev := k
  nWalk++
  SKIP
ENDDO
? nWalk, bad
SEEK STR(1500, 10) + "B"
? FOUND(), who, _FIELD->n
CLOSE
