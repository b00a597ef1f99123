// The helpers of the bulk commands: __DBTRANS and __DBTRANSREC (listed
// fields, cut and rounded values, memos), __DBFLIST, __DBSTRUCTFILTER and
// __FLEDIT, the information functions, DBFILEGET / DBFILEPUT, the text
// drivers' anchors, and bulk output to a place that cannot be written.
PROCEDURE Main
  LOCAL oErr, i, aRow
  SET DATE ANSI
  DBCREATE("src", {{"NAME","C",8,0},{"N","N",6,2},{"NOTE","M",10,0},{"D","D",8,0}})
  USE src NEW EXCLUSIVE
  APPEND BLANK
  REPLACE name WITH "annabel", n WITH 1.5, note WITH "first memo", d WITH STOD("20240101")
  APPEND BLANK
  REPLACE name WITH "bob", n WITH 22.75, note WITH "second"
  APPEND BLANK
  REPLACE name WITH "cy", n WITH -3
  DBCREATE("dst", {{"NAME","C",4,0},{"N","N",4,0},{"NOTE","M",10,0},{"X","L",1,0}})
  USE dst NEW EXCLUSIVE
  SELECT src
  __DBTRANS(SELECT("dst"), {"NAME", "NOTE"}, {|| n > 0})
  GO 2
  __DBTRANSREC(SELECT("dst"), DBSTRUCT())
  GO 3
  __DBTRANSREC(SELECT("dst"), {})
  ? "src on", RECNO(), "dst:", dst->(RECCOUNT())
  SELECT dst
  GO TOP
  DO WHILE !EOF()
    ? RECNO(), "[" + name + "]", n, "[" + note + "]", x
    SKIP
  ENDDO
  SELECT src

  ? "__DBFLIST:", Names(__DBFLIST())
  aRow := __DBSTRUCTFILTER(DBSTRUCT(), {"d", "Name", "nope"})
  ? "__DBSTRUCTFILTER:", LEN(aRow)
  FOR i := 1 TO LEN(aRow)
    ?? "", aRow[i][1], aRow[i][2], aRow[i][3], aRow[i][4]
  NEXT
  ? "__FLEDIT with no list keeps", LEN(__FLEDIT(DBSTRUCT(), {})), "fields"

  ? "DBINFO:", DBINFO(1), DBINFO(2), DBINFO(3), DBINFO(7), DBINFO(9), RIGHT(DBINFO(10), 8), ;
    DBINFO(4) == DATE(), DBINFO(30), DBINFO(33), DBINFO(36), DBINFO(37)
  GO 2
  DELETE
  ? "DBFIELDINFO:", DBFIELDINFO(1, 2), DBFIELDINFO(2, 2), DBFIELDINFO(3, 2), DBFIELDINFO(4, 2), DBFIELDINFO(1, 9)
  ? "DBRECORDINFO:", DBRECORDINFO(1), DBRECORDINFO(1, 1), DBRECORDINFO(2), DBRECORDINFO(3), DBRECORDINFO(4)
  RECALL
  INDEX ON UPPER(name) TO srcname
  GO TOP
  ? "DBORDERINFO:", DBORDERINFO(9), DBORDERINFO(2), DBORDERINFO(5), DBORDERINFO(7), DBORDERINFO(8), ;
    DBORDERINFO(24), DBORDERINFO(25), DBORDERINFO(26), DBORDERINFO(12), DBORDERINFO(13)
  SET INDEX TO

  GO 1
  ? "DBFILEGET:", DBFILEGET(3, "memo.txt", 0)
  GO 2
  DBFILEGET(3, "memo.txt", 1)
  ? "[" + MEMOREAD("memo.txt") + "]"
  MEMOWRIT("in.txt", "from" + CHR(13) + CHR(10) + "a file")
  GO 3
  ? "DBFILEPUT:", DBFILEPUT(3, "in.txt"), STRTRAN(note, CHR(13) + CHR(10), "|")
  ? "DBFILEPUT of a missing file:", DBFILEPUT(3, "missing.txt"), DBFILEGET(9, "x.txt", 0)

  ? "anchors:", SDF_GETFUNCTABLE(), DELIM_GETFUNCTABLE(), VALTYPE(_SDF()), VALTYPE(_DELIM())

  ? "bulk output onto a directory:"
  RUN mkdir busy.dbf busy.txt
  ERRORBLOCK({|e| BREAK(e)})
  FOR i := 1 TO 3
    BEGIN SEQUENCE
      DO CASE
      CASE i == 1
        COPY TO busy
      CASE i == 2
        COPY TO busy SDF
      CASE i == 3
        SORT TO busy ON name
      ENDCASE
      ? i, "no error"
    RECOVER USING oErr
      ? i, oErr:subSystem, oErr:genCode, oErr:subCode, oErr:description
    END SEQUENCE
  NEXT
  ? "left:", LEN(DIRECTORY("_vx*")), LEN(DIRECTORY("busy.dbf", "D")), LEN(DIRECTORY("busy.txt", "D"))
  CLOSE ALL
  RETURN

FUNCTION Names(a)
  LOCAL c := "", i
  FOR i := 1 TO LEN(a)
    c += IIF(i > 1, ",", "") + a[i]
  NEXT
  RETURN c
