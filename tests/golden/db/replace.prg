// REPLACE with one, two and several pairs changes the current record only.
DBCREATE("r", {{"A","N",3,0},{"B","N",3,0},{"C","C",3,0},{"D","L",1,0}})
USE r
APPEND BLANK
APPEND BLANK
GO 1
REPLACE a WITH 1
? RECNO(), a, b, c, d
REPLACE a WITH 2, b WITH 3
? RECNO(), a, b, c, d
REPLACE a WITH 4, b WITH 5, c WITH "x", d WITH .T.
? RECNO(), a, b, c, d
GO 2
? RECNO(), a, b, c, d, EOF()
REPLACE ALL a WITH 9
GO 1
? a
GO 2
? a
CLOSE
