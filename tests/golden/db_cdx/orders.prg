// The ord* functions on tags: bags named and production, ORDCREATE with a
// tag, focus by name and number, ORDLISTADD of a bag and of one tag, ORDLISTCLEAR keeping
// the production bag, ORDDESTROY, scopes, DBORDERINFO, INDEX ON ... TO under
// DBFCDX, a tag made again, ZAP, and the driver chosen by USE ... VIA.
#include "dbinfo.ch"
#include "set.ch"
LOCAL aNames := {"kim", "al", "bo", "al", "cy", "bo", "al", "dee"}, i
? "default:", RDDSETDEFAULT(), ORDBAGEXT()
DBCREATE("p", {{"NAME","C",8,0}, {"AGE","N",3,0}, {"NOTE","M",10,0}}, "DBFCDX")
? "memo file:", FILE("p.fpt"), FILE("p.dbt")
USE p VIA "DBFCDX" EXCLUSIVE
? "driver:", RDDNAME(), ORDBAGEXT(), DBORDERINFO(DBOI_BAGEXT)
FOR i := 1 TO LEN(aNames)
   APPEND BLANK
   REPLACE name WITH aNames[i], age WITH i * 7 % 40, note WITH REPLICATE(aNames[i], i)
NEXT
? "ordcreate:", ORDCREATE("extra", "byage", "age"), ORDCREATE("extra", "oldest", "age", {|| age }), ;
  ORDCREATE(, "byname", "name")
ORDCONDSET("age > 10",,,,,,,,,, .T.)
? "ordcreate for desc:", ORDCREATE(, "older", "name")
INDEX ON name TAG uname UNIQUE
? "list:", ORDCOUNT(), ORDCOUNT("extra"), ORDCOUNT("p"), INDEXORD(), ORDNAME(), ORDBAGNAME()
FOR i := 1 TO ORDCOUNT()
   ? " ", i, ORDNAME(i), ORDBAGNAME(i), ORDNUMBER(ORDNAME(i)), ORDKEY(i), ORDFOR(i), ORDDESCEND(i), ;
     ORDISUNIQUE(i), ORDKEYCOUNT(i), DBORDERINFO(DBOI_KEYSIZE,, i)
NEXT
? "focus:", ORDSETFOCUS("byname"), ORDSETFOCUS(2), ORDSETFOCUS(), ORDNUMBER(), ORDNUMBER("byage", "extra"), ;
  ORDNUMBER("byage", "p")
? "header flag:", HEADERFLAG()
Walk("byage")
ORDSETFOCUS("older")
Walk("older")
ORDSETFOCUS("uname")
Walk("uname")
ORDSETFOCUS("byname")
ORDSCOPE(0, "b")
ORDSCOPE(1, "cz")
Walk("byname b..cz")
? "scope:", ORDSCOPE(0), ORDSCOPE(1), ORDKEYCOUNT()
ORDSCOPE(0, NIL)
ORDSCOPE(1, NIL)
? "dborderinfo:", DBORDERINFO(DBOI_NAME), DBORDERINFO(DBOI_EXPRESSION), DBORDERINFO(DBOI_ORDERCOUNT), ;
  DBORDERINFO(DBOI_KEYCOUNT), DBORDERINFO(DBOI_ISDESC,, "older"), DBORDERINFO(DBOI_CONDITION,, 5), ;
  DBORDERINFO(DBOI_UNIQUE,, "uname"), SUBSTR(DBORDERINFO(DBOI_FULLPATH,, 1), RAT("/", DBORDERINFO(DBOI_FULLPATH,, 1)) + 1)

ORDLISTCLEAR()
? "cleared:", ORDCOUNT(), INDEXORD(), ORDNAME(1), ORDNAME(3)
? "one tag:", ORDLISTADD("extra", "oldest"), ORDCOUNT(), ORDNAME(4), ORDLISTADD("extra", "nosuch"), ORDCOUNT()
ORDLISTADD("extra")
? "bag added:", ORDCOUNT(), ORDNAME(4), ORDNAME(5), INDEXORD()
ORDLISTADD("extra")
? "added again:", ORDCOUNT()
? "destroy:", ORDDESTROY("oldest"), ORDCOUNT(), ORDNAME(4), ORDNUMBER("oldest"), ORDDESTROY("nosuch")
INDEX ON UPPER(name) TAG byname
? "made again:", ORDCOUNT(), ORDNAME(ORDCOUNT()), ORDKEY("byname"), ORDNUMBER("byname")
CLOSE

USE p VIA "DBFCDX"
? "reopened:", ORDCOUNT(), INDEXORD(), ORDNAME(1), ORDNAME(2), ORDNAME(3), ORDNAME(4)
SET INDEX TO extra
? "set index:", ORDCOUNT(), INDEXORD(), ORDNAME(), ORDKEYCOUNT()
SET INDEX TO
? "set index to:", ORDCOUNT(), INDEXORD()
INDEX ON age TO agebag
? "index to:", ORDCOUNT(), ORDNAME(), ORDBAGNAME(), FILE("agebag.cdx"), FILE("agebag.ntx")
CLOSE

USE p
? "as DBFNTX:", RDDNAME(), ORDCOUNT(), FILE("p.fpt"), LEN(FIELD->note)
CLOSE
RDDSETDEFAULT("DBFCDX")
USE p EXCLUSIVE
? "as default:", RDDNAME(), ORDCOUNT(), RDDSETDEFAULT()
ORDSETFOCUS("uname")
ZAP
? "zapped:", RECCOUNT(), ORDKEYCOUNT(), ORDKEYCOUNT("byname")
APPEND BLANK
REPLACE name WITH "zed", age WITH 5
APPEND BLANK
REPLACE name WITH "amy", age WITH 50
Walk("after zap")
ORDLISTREBUILD()
? "rebuilt:", ORDKEYCOUNT("older"), ORDKEYCOUNT("uname")
// A key longer than a CDX key may be is refused; the bag keeps its tags.
ERRORBLOCK({|e| BREAK(e)})
BEGIN SEQUENCE
   INDEX ON name + SPACE(240) TAG big
RECOVER USING oErr
   ? "long key:", oErr:subSystem, oErr:subCode, oErr:description, ORDCOUNT(), ORDNUMBER("big")
END SEQUENCE
CLOSE
RETURN

PROCEDURE Walk(cTitle)
   LOCAL c := ""
   GO TOP
   DO WHILE !EOF()
      c += " " + TRIM(name) + "/" + LTRIM(STR(RECNO()))
      SKIP
   ENDDO
   ? cTitle + ":" + c
RETURN

// The production flag of the table's header, read from the file.
FUNCTION HEADERFLAG()
   LOCAL h := FOPEN("p.dbf"), c := SPACE(32)
   FREAD(h, @c, 32)
   FCLOSE(h)
RETURN ASC(SUBSTR(c, 29, 1))
