// Work areas, field access and the functions a browser uses.
DBCREATE("a1", {{"NAME","C",6,0},{"QTY","N",4,0},{"WHEN","D",8,0}})
DBCREATE("a2", {{"CODE","N",3,0},{"TEXT","M",10,0}})
SELECT 3
USE a1
SELECT 4
USE a2 ALIAS second
USE a1 NEW ALIAS third
? "a table open exclusively does not open twice:", SELECT(), ALIAS(), NETERR()
USE
SELECT 4
? "areas:", SELECT(), SELECT("A1"), SELECT("SECOND"), SELECT("NONE"), ALIAS(3), ALIAS(4), ALIAS(9), DBF()
FOR i := 1 TO 3
  APPEND BLANK
  _FIELD->code := i * 100
  _FIELD->text := REPLICATE("t", i * 300)
NEXT
SELECT a1
FOR i := 1 TO 5
  DBAPPEND()
  FIELDPUT(1, "n" + STR(i, 1))
  FIELDPUT(2, i * i)
  FIELDPUT(FIELDPOS("WHEN"), STOD("20241231") + i)
NEXT
? "fields:", FCOUNT(), FIELDNAME(2), FIELDPOS("qty"), FIELDPOS("nope"), FIELDGET(1), HEADER(), RECSIZE()
aS := DBSTRUCT()
? "struct:", LEN(aS), aS[3][1], aS[3][2], aS[3][3]
aN := ARRAY(3)
aT := ARRAY(2)
? "afields:", AFIELDS(aN, aT), aN[3], aT[2]
bQty := FIELDBLOCK("QTY")
bCode := FIELDWBLOCK("CODE", 4)
GO 2
? "blocks:", EVAL(bQty), EVAL(bCode), EVAL(bQty, 77), qty, FIELDBLOCK("nope")
? "aliased:", second->code, 4->code, (4)->code, second->(RECNO()), LEN(second->text), a1->name
second->code := 999
? "assigned:", second->code
SELECT 4
GO 1
? "memo:", LEN(text), VALTYPE(text), TYPE("text")
SELECT a1
GO TOP
? "skipper:", DBSKIPPER(2), RECNO(), DBSKIPPER(10), RECNO(), DBSKIPPER(-10), RECNO(), DBSKIPPER(0)
? "locks:", RLOCK(), FLOCK(), DBRLOCK(3), LEN(DBRLOCKLIST()), LOCK()
DBUNLOCK()
DBUNLOCKALL()
? "rdd:", RDDNAME(), RDDSETDEFAULT(), LEN(RDDLIST()), DBTABLEEXT(), ORDBAGEXT(), VALTYPE(LUPDATE())
? "neterr:", NETERR(), NETERR(.T.), NETERR(), NETERR(.F.)
SELECT B
? "letter B:", SELECT(), USED()
SELECT 200
? "area 200:", SELECT(), USED(), EOF(), 4->(EOF()), 200->(SELECT())
CLOSE second
? "closed second:", SELECT("SECOND"), ALIAS(4)
SELECT a1
COMMIT
DBCOMMIT()
DBCOMMITALL()
GO 3
DELETE
? "deleted:", DELETED(), RECNO()
RECALL
? "recalled:", DELETED()
ZAP
? "zapped:", RECCOUNT(), EOF(), BOF()
CLOSE ALL
? "all closed:", USED(), SELECT()
