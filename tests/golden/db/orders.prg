// Orders: INDEX ON with FOR, UNIQUE and DESCENDING, SET UNIQUE, SEEK with
// SOFTSEEK and the last key, scopes, key positions, REINDEX, and the ORD*
// and DB*INFO queries.
DBCREATE("p", {{"NAME","C",8,0},{"AGE","N",3,0},{"BORN","D",8,0},{"OK","L",1,0}})
USE p
aNames := {"kim", "al", "bo", "al", "cy", "bo", "al"}
FOR i := 1 TO LEN(aNames)
  APPEND BLANK
  _FIELD->name := aNames[i]
  _FIELD->age := i * 11 - 40
  _FIELD->born := STOD("2000010" + STR(i, 1))
  _FIELD->ok := i % 2 == 1
NEXT
INDEX ON name TO pname
INDEX ON age TO page DESCENDING
INDEX ON name TO puniq UNIQUE
INDEX ON born TO pborn FOR ok
INDEX ON ok TO pok
SET INDEX TO pname, page, puniq, pborn, pok
? ORDNAME(1), ORDNAME(3), ORDNUMBER("PBORN"), ORDKEY(2), ORDFOR(4), ORDBAGEXT(), INDEXEXT(), INDEXKEY(0)
? ORDDESCEND(2), ORDISUNIQUE(3), ORDISUNIQUE(1), ORDBAGNAME(4), INDEXORD()
Walk("name")
SET ORDER TO 2
Walk("age desc")
SEEK 26
? "seek 26 desc:", FOUND(), age
SEEK 30
? "seek 30 desc:", FOUND(), EOF()
SET ORDER TO 3
Walk("unique")
SET ORDER TO 4
Walk("for ok")
SET ORDER TO 5
Walk("logical")
SEEK .F.
? "seek .F.:", FOUND(), RECNO()
ORDSETFOCUS("pname")
? "focus:", ORDSETFOCUS(), INDEXORD()
SEEK "al"
? "first al:", RECNO()
DBSEEK("al", .F., .T.)
? "last al:", RECNO(), FOUND()
SEEK "b"
? "partial:", FOUND(), name
SEEK "bz" SOFTSEEK
? "softseek:", FOUND(), name
? "keys:", ORDKEYCOUNT(), "no:", ORDKEYNO(), "val:", ORDKEYVAL()
ORDKEYGOTO(5)
? "goto 5th key:", RECNO(), name
GO TOP
ORDSKIPUNIQUE()
? "skip unique:", name
ORDSCOPE(0, "b")
ORDSCOPE(1, "c")
Walk("scoped b..c")
? "scoped keys:", ORDKEYCOUNT()
ORDSCOPE(0, NIL)
ORDSCOPE(1, NIL)
SET UNIQUE ON
INDEX ON age % 3 TO pmod
SET UNIQUE OFF
Walk("set unique mod 3")
SET INDEX TO pname
GO 2
_FIELD->name := "zed"
GO TOP
Walk("after change")
SKIP -1
? "bof:", BOF(), name
DELETE ALL FOR name = "bo"
PACK
REINDEX
Walk("after pack")
? "info:", DBORDERINFO(9), DBORDERINFO(2), DBINFO(33), DBINFO(3), DBFIELDINFO(1, 2), DBRECORDINFO(4)
ORDLISTCLEAR()
? "cleared:", INDEXORD(), ORDNAME(1)
ORDLISTADD("page")
ORDLISTADD("pname")
? "added:", INDEXORD(), ORDNAME(2)
ORDLISTREBUILD()
Walk("rebuilt")
CLOSE ALL

PROCEDURE Walk(cTitle)
  LOCAL cOut := cTitle + ":"
  GO TOP
  DO WHILE !EOF()
    cOut += " " + TRIM(name) + "/" + LTRIM(STR(age))
    SKIP
  ENDDO
  ? cOut
RETURN
