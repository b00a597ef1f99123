// REPORT FORM and LABEL FORM over one table; reports go to files (the
// date line of a page header is shown as <date>).
PROCEDURE Main
  LOCAL aData, i, oErr
  SET DATE ANSI
  DBCREATE("sales", {{"REGION","C",6,0},{"REP","C",6,0},{"ITEM","C",10,0},{"NOTE","C",20,0}, ;
                     {"QTY","N",4,0},{"PRICE","N",7,2},{"DATE","D",8,0}})
  USE sales
  aData := {{"east","ann","pens","",3,1.5}, {"east","ann","ink","blue ink, one litre",1,12}, ;
            {"east","bob","paper","",10,4.25}, {"west","cy","pens","",2,1.5}, ;
            {"west","cy","stapler","red",1,9.99}, {"west","di","paper","A4 white",5,4.25}}
  FOR i := 1 TO LEN(aData)
    APPEND BLANK
    _FIELD->region := aData[i][1]
    _FIELD->rep := aData[i][2]
    _FIELD->item := aData[i][3]
    _FIELD->note := aData[i][4]
    _FIELD->qty := aData[i][5]
    _FIELD->price := aData[i][6]
    _FIELD->date := STOD("20240101") + i
  NEXT
  REPORT FORM sales TO FILE r1 NOCONSOLE
  Show("r1.txt")
  REPORT FORM sales TO FILE r2.prn SUMMARY HEADING "Summary;only" NOEJECT NOCONSOLE
  Show("r2.prn")
  REPORT FORM sales TO FILE r3 FOR region = "west" PLAIN NOCONSOLE
  Show("r3.txt")
  GO TOP
  REPORT FORM plain TO FILE r4 WHILE qty < 5 NOCONSOLE
  Show("r4.txt")
  REPORT FORM paged TO FILE r5 NOCONSOLE
  Show("r5.txt")
  GO 2
  ? "console:"
  REPORT FORM plain NEXT 2
  ? "recno", RECNO()
  LABEL FORM names TO FILE l1 NOCONSOLE
  Show("l1.txt")
  LABEL FORM names TO FILE l2 FOR qty > 2 NOCONSOLE
  Show("l2.txt")
  LABEL FORM names RECORD 5
  LABEL FORM names SAMPLE RECORD 1
  ? "bad input:"
  ERRORBLOCK({|e| BREAK(e)})
  FOR i := 1 TO 4
    BEGIN SEQUENCE
      DO CASE
      CASE i == 1
        REPORT FORM missing
      CASE i == 2
        MEMOWRIT("cut.frm", LEFT(MEMOREAD("sales.frm"), 1000))
        REPORT FORM cut
      CASE i == 3
        MEMOWRIT("cut.lbl", LEFT(MEMOREAD("names.lbl"), 60))
        LABEL FORM cut TO FILE cut
      CASE i == 4
        REPORT FORM bad TO FILE badout
      ENDCASE
    RECOVER USING oErr
      ? i, oErr:subSystem, oErr:genCode, oErr:subCode, oErr:description, oErr:filename
    END SEQUENCE
  NEXT
  ? "no output left by a failing form:", FILE("cut.txt"), FILE("badout.txt")
  ? "LIST TO FILE (shown and written):"
  LIST item, qty TO FILE lst FOR qty > 2
  Show("lst.txt")
  SET CONSOLE OFF
  GO 2
  DISPLAY item OFF TO FILE one
  SET CONSOLE ON
  Show("one.txt")
  CLOSE
  RETURN

FUNCTION Show(cFile)
  LOCAL c := MEMOREAD(cFile)
  c := STRTRAN(c, DTOC(DATE()), "<date>")
  c := STRTRAN(c, CHR(12), "<FF>" + CHR(13) + CHR(10))
  ? "---- " + cFile
  ?? CHR(13) + CHR(10) + STRTRAN(c, CHR(13) + CHR(10), "|" + CHR(10))
  RETURN NIL
