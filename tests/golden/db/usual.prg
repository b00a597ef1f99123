// The usual shape: create, index, append, seek, browse with SKIP, filter,
// relate two tables, pack.
DBCREATE("cust", {{"ID","N",5,0},{"NAME","C",15,0},{"CITY","C",10,0},{"BAL","N",9,2},{"JOINED","D",8,0},{"VIP","L",1,0}})
DBCREATE("orders", {{"CUSTID","N",5,0},{"ITEM","C",10,0},{"QTY","N",4,0}})
USE cust NEW EXCLUSIVE
INDEX ON name TO custname
INDEX ON id TO custid
SET INDEX TO custname, custid
? "orders open:", INDEXORD(), ORDKEY(1), ORDKEY(2), ORDBAGNAME(2)
aNames := {"Miller", "Adams", "Zorn", "Baker", "Clark"}
aCity := {"Berlin", "Paris", "Rome", "Paris", "Oslo"}
FOR i := 1 TO 5
  APPEND BLANK
  _FIELD->id := i * 10
  _FIELD->name := aNames[i]
  _FIELD->city := aCity[i]
  _FIELD->bal := i * 100.25 - 200
  _FIELD->joined := STOD("2020010" + STR(i, 1))
  _FIELD->vip := (i % 2 == 0)
NEXT
? "count:", RECCOUNT(), LASTREC()
GO TOP
DO WHILE !EOF()
  ? RECNO(), name, city, bal, DTOS(joined), vip
  SKIP
ENDDO
? "eof:", EOF(), "bof:", BOF(), RECNO()
SKIP -1
? "back:", name
GO BOTTOM
? "bottom:", name
SKIP -10
? "bof:", BOF(), name
SEEK "Clark"
? "seek Clark:", FOUND(), RECNO(), name
SEEK "Cz"
? "seek Cz:", FOUND(), EOF()
SET SOFTSEEK ON
SEEK "Cz"
? "softseek Cz:", FOUND(), EOF(), name
SET SOFTSEEK OFF
SEEK "B"
? "partial B:", FOUND(), name
SET ORDER TO 2
SEEK 40
? "by id 40:", FOUND(), name
? "key count:", ORDKEYCOUNT(), "key no:", ORDKEYNO()
GO TOP
? "by id first:", id, name
SET ORDER TO 0
GO TOP
? "natural first:", name
SET FILTER TO city = "Paris"
GO TOP
DO WHILE !EOF()
  ? "paris:", name
  SKIP
ENDDO
SET FILTER TO
COUNT TO n FOR vip
? "vips:", n
SUM bal TO total
? "total:", total
AVERAGE bal TO avg FOR bal > 0
? "average:", avg
LOCATE FOR city = "Paris"
? "locate:", FOUND(), name
CONTINUE
? "continue:", FOUND(), name
CONTINUE
? "continue:", FOUND(), EOF()
USE orders NEW
FOR i := 1 TO 6
  APPEND BLANK
  _FIELD->custid := (i % 3 + 1) * 10
  _FIELD->item := "item" + LTRIM(STR(i))
  _FIELD->qty := i
NEXT
SELECT cust
SET ORDER TO 2
SELECT orders
SET RELATION TO custid INTO cust
GO TOP
DO WHILE !EOF()
  ? item, qty, cust->name, cust->(RECNO())
  SKIP
ENDDO
SET RELATION TO
SELECT cust
GO 3
DELETE
? "deleted 3:", DELETED()
SET DELETED ON
GO TOP
n := 0
DBEVAL({|| n++})
? "visible:", n
SET DELETED OFF
PACK
? "after pack:", RECCOUNT()
SET ORDER TO 1
GO TOP
DO WHILE !EOF()
  ? RECNO(), name
  SKIP
ENDDO
CLOSE ALL
? "used:", USED(), ALIAS()
