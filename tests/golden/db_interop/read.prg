// Reads a table another program wrote.
USE pymade
? RECCOUNT(), FCOUNT(), HEADER(), RECSIZE()
GO TOP
DO WHILE !EOF()
  ? RECNO(), "[" + name + "]", qty, price, DTOS(day), ok, LEN(note), "[" + LEFT(note, 20) + "]"
  SKIP
ENDDO
APPEND BLANK
_FIELD->name := "added by vx"
_FIELD->note := "memo added by vx"
CLOSE
