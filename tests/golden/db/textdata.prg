// Awkward text data through APPEND FROM / COPY TO, __DBOPENSDF, and bulk
// output that fails part way (nothing half-written is left).
PROCEDURE Main
  LOCAL cNl := CHR(13) + CHR(10), oErr, i, aRows, aSorted, lSame
  SET DATE ANSI
  DBCREATE("t", {{"NAME","C",10,0},{"N","N",7,2},{"D","D",8,0},{"L","L",1,0}})
  USE t
  // Delimited: commas and quotes inside values, missing trailing fields,
  // LF and CR LF lines, decimals, an empty date, no line end at the end.
  MEMOWRIT("d.txt", '"a, b",1.25,20240229,T' + cNl + ;
                    '"say "hi"",-3,,F' + CHR(10) + ;
                    '"short"' + cNl + ;
                    'bare,1234.678,19991231,Y,extra,fields' + cNl + ;
                    '"",,' + cNl + ;
                    '"last",0.5')
  APPEND FROM d DELIMITED
  Dump()
  ZAP
  // SDF: short and long lines, an empty date, LF only, no final line end.
  MEMOWRIT("s.txt", "Ann          1.5020240101T" + CHR(10) + ;
                    "Bo" + cNl + ;
                    "Cy        -12.25        F and more text past the record" + cNl + ;
                    "Di           7.00")
  APPEND FROM s SDF
  Dump()
  // Round trip: out and back in, unchanged.
  COPY TO r SDF
  COPY TO r2 DELIMITED WITH |
  ZAP
  APPEND FROM r SDF
  APPEND FROM r2 DELIMITED WITH |
  Dump()
  // FOR, WHILE and NEXT are taken in the text's records.
  ZAP
  APPEND FROM s SDF FOR n > 0
  ? "FOR n > 0:", RECCOUNT(), "records"
  ZAP
  APPEND FROM s SDF WHILE !EMPTY(d)
  ? "WHILE:", RECCOUNT()
  ZAP
  APPEND FROM s SDF NEXT 3
  ? "NEXT 3:", RECCOUNT()
  // A text file opened as a table.
  ? "__DBOPENSDF:", __DBOPENSDF("s.txt", {{"WHO","C",10,0},{"AMT","N",7,2}}, , .T., "txt")
  ? ALIAS(), RECCOUNT(), FIELDNAME(1), txt->who, txt->amt
  SKIP 2
  ? txt->who, txt->amt
  CLOSE txt
  SELECT t
  ? "bulk output that fails:"
  ERRORBLOCK({|e| BREAK(e)})
  FOR i := 1 TO 4
    BEGIN SEQUENCE
      DO CASE
      CASE i == 1
        COPY TO nodir/x
      CASE i == 2
        COPY TO half FOR Boom()
      CASE i == 3
        COPY TO half SDF FOR Boom()
      CASE i == 4
        SORT TO half ON name FOR Boom()
      ENDCASE
    RECOVER USING oErr
      ? i, oErr:subSystem, oErr:genCode, oErr:subCode, oErr:description
    END SEQUENCE
  NEXT
  ? "left:", FILE("half.dbf"), FILE("half.txt"), LEN(DIRECTORY("_vx*"))
  // SORT on several keys against a sort done here.
  ZAP
  aRows := {{"b", 2}, {"A", 2}, {"a", 1}, {"B", 1}, {"c", 3}, {"a", 3}, {"C", 3}, {"b", 1}}
  FOR i := 1 TO LEN(aRows)
    APPEND BLANK
    _FIELD->name := aRows[i][1]
    _FIELD->n := aRows[i][2]
    _FIELD->d := STOD("20240101") + i
  NEXT
  SORT TO srt ON name /C, n /D, d
  aSorted := ACLONE(aRows)
  FOR i := 1 TO LEN(aSorted)
    AADD(aSorted[i], i)
  NEXT
  ASORT(aSorted, , , {|x, y| IIF(UPPER(x[1]) == UPPER(y[1]), ;
        IIF(x[2] == y[2], x[3] < y[3], x[2] > y[2]), UPPER(x[1]) < UPPER(y[1]))})
  USE srt
  lSame := .T.
  FOR i := 1 TO LEN(aSorted)
    GO i
    lSame := lSame .AND. TRIM(FIELD->name) == aSorted[i][1] .AND. FIELD->n == aSorted[i][2]
  NEXT
  ? "SORT /C /D matches:", lSame, RECCOUNT()
  USE t
  SORT TO srt2 ON name /D, n
  USE srt2
  DO WHILE !EOF()
    ?? TRIM(FIELD->name) + STR(FIELD->n, 1) + " "
    SKIP
  ENDDO
  CLOSE
  RETURN

FUNCTION Boom()
  IF RECNO() > 1
    RETURN 1 / 0 > 1
  ENDIF
  RETURN .T.

PROCEDURE Dump()
  LOCAL nRec := RECNO()
  GO TOP
  DO WHILE !EOF()
    ? "[" + FIELD->name + "]", FIELD->n, "[" + DTOS(FIELD->d) + "]", FIELD->l
    SKIP
  ENDDO
  ? "--", RECCOUNT()
  GO nRec
  RETURN
