// Text files longer than the piece they are read in: a CR LF split between
// two pieces, lines cut at a piece's end, a line longer than a piece, and a
// last line without a line end.
PROCEDURE Main
  LOCAL cNl := CHR(13) + CHR(10), cText, i, nSum := 0, lOrder := .T.
  DBCREATE("t", {{"NAME","C",10,0},{"N","N",8,0}})
  USE t EXCLUSIVE
  // Lines of 64 bytes after a first one of 65: the CR of the line of
  // record 16384 is the last byte of the first megabyte, its LF the next one.
  cText := PADR("first", 10) + STR(0, 8) + REPLICATE("x", 45) + cNl
  FOR i := 1 TO 20000
    cText += PADR("n" + LTRIM(STR(i)), 10) + STR(i, 8) + REPLICATE("x", 44) + cNl
  NEXT
  ? "CR at the end of the first megabyte:", SUBSTR(cText, 1048576, 2) == cNl
  cText += REPLICATE("y", 1500000) + cNl + "last"
  MEMOWRIT("big.txt", cText)
  APPEND FROM big SDF
  ? "records:", RECCOUNT()
  GO TOP
  DO WHILE RECNO() <= 20001 .AND. !EOF()
    nSum += FIELD->n
    lOrder := lOrder .AND. FIELD->n == RECNO() - 1
    SKIP
  ENDDO
  ? "sum:", nSum, "in order:", lOrder
  FOR i := 16383 TO 16385
    GO i
    ?? " [" + FIELD->name + "]", FIELD->n
  NEXT
  GO 20002
  ? "[" + FIELD->name + "]", FIELD->n
  GO 20003
  ? "[" + FIELD->name + "]", FIELD->n
  ZAP
  APPEND FROM big SDF FOR "9999" $ name
  ? "FOR:", RECCOUNT(), TRIM(FIELD->name)
  CLOSE
  RETURN
