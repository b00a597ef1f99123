// Text conversions byte by byte: numbers that round, do not fit, carry a
// sign, zeros or junk; dates that are not dates; logicals spelt several
// ways; SDF lines ended by CR, LF or Chr(26); then the same records out
// again in every text format, sorted and copied with a memo field (fields
// taken field by field) and appended into narrower fields.
PROCEDURE Main
  LOCAL cNl := CHR(13) + CHR(10), cText
  SET DATE ANSI
  DBCREATE("t", {{"C","C",6,0},{"N","N",7,2},{"W","N",4,0},{"D","D",8,0},{"L","L",1,0},{"M","M",10,0}})
  USE t EXCLUSIVE
  cText := '"a,b",1.005,12,20240230,y' + cNl + '"q""x",-0.004,-0,19000101,t' + cNl + ;
           'x,99999.999,99999,2024,N' + cNl + ',,,,' + cNl + '"long value here",+5,007,20241231,T' + cNl + ;
           'z,1e2,0x1A,  20240101,F' + cNl + 'w,-.5,-.5,,' + cNl + '"",.,.,,' + cNl + ;
           'v,  12.5  , 3 ,20240101 ,  y' + cNl + 'u,abc,12abc,xxxxxxxx,?' + cNl + 'e,-999.995,-999,00000000,T'
  MEMOWRIT("d.txt", cText)
  APPEND FROM d DELIMITED
  Raw("delimited in")
  COPY TO e1 SDF
  COPY TO e2 DELIMITED
  COPY TO e3 DELIMITED WITH BLANK
  COPY TO e4 DELIMITED WITH |
  ? "SDF out:", Lines(MEMOREAD("e1.txt"))
  ? "delimited out:", Lines(MEMOREAD("e2.txt"))
  ? "WITH BLANK out:", Lines(MEMOREAD("e3.txt"))
  ? "WITH | out:", Lines(MEMOREAD("e4.txt"))
  MEMOWRIT("s.txt", "abc   1234.5 12  20240101T" + cNl + "x" + CHR(10) + "yy       -3.25-12 2024013 Y" + CHR(13) + ;
           "zz         abc   x" + CHR(26) + "after the end")
  ZAP
  APPEND FROM s SDF
  Raw("SDF in")
  APPEND FROM s SDF FOR !EMPTY(c) NEXT 2
  APPEND FROM d DELIMITED RECORD 3
  APPEND FROM d DELIMITED NEXT 2
  REPLACE ALL m WITH TRIM(c) + "!"
  Raw("FOR NEXT, RECORD, NEXT")
  SORT TO s1 ON n /D, c /C
  SORT TO s2 ON d, l, w
  SORT TO s3 ON c FOR n > 0
  COPY TO c1 FIELDS n, c, m
  COPY TO c2 FOR w > 0
  USE
  DBCREATE("narrow", {{"C","C",3,0},{"N","N",5,1},{"W","N",10,3},{"M","M",10,0}})
  USE narrow
  APPEND FROM t
  Raw("into narrower fields")
  EachTable("s1", "s2", "s3", "c1", "c2")
  CLOSE ALL
  RETURN

PROCEDURE EachTable(c1, c2, c3, c4, c5)
  LOCAL aNames := {c1, c2, c3, c4, c5}, nAt
  FOR nAt := 1 TO LEN(aNames)
    USE (aNames[nAt]) NEW
    Raw(aNames[nAt])
    USE
  NEXT
  RETURN

// The records as an SDF export holds them, and the memos.
PROCEDURE Raw(cWhat)
  LOCAL cMemos := "", nF
  COPY TO __raw SDF
  ? cWhat + ":", LASTREC(), Lines(MEMOREAD("__raw.txt"))
  nF := FIELDPOS("M")
  IF nF > 0
    GO TOP
    DO WHILE !EOF()
      cMemos += "[" + FIELDGET(nF) + "]"
      SKIP
    ENDDO
    ? "  memos:", cMemos
  ENDIF
  RETURN

FUNCTION Lines(cText)
  RETURN STRTRAN(cText, CHR(13) + CHR(10), "|")
