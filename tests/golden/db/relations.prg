// Several relations from one parent, ADDITIVE, a relation by record number,
// a child without a match, and the relation queries.
DBCREATE("emp", {{"NAME","C",6,0},{"DEPT","C",2,0},{"BOSS","N",3,0}})
DBCREATE("dept", {{"CODE","C",2,0},{"TITLE","C",10,0}})
USE dept NEW
aD := {{"IT", "Computers"}, {"HR", "People"}}
FOR i := 1 TO 2
  APPEND BLANK
  _FIELD->code := aD[i][1]
  _FIELD->title := aD[i][2]
NEXT
INDEX ON code TO deptcode
USE emp NEW
aE := {{"ann", "IT", 0}, {"bob", "HR", 1}, {"cy", "XX", 1}, {"di", "IT", 2}}
FOR i := 1 TO 4
  APPEND BLANK
  _FIELD->name := aE[i][1]
  _FIELD->dept := aE[i][2]
  _FIELD->boss := aE[i][3]
NEXT
CLOSE
USE emp NEW SHARED
USE emp NEW SHARED ALIAS boss
SELECT emp
SET RELATION TO dept INTO dept
SET RELATION ADDITIVE TO boss INTO boss
? "relations:", DBRELATION(1), DBRSELECT(1), DBRELATION(2), DBRSELECT(2), DBRELATION(3)
GO TOP
DO WHILE !EOF()
  ? name, dept->title, dept->(FOUND()), boss->name, boss->(EOF())
  SKIP
ENDDO
SET RELATION TO dept INTO dept
? "replaced:", DBRELATION(1), DBRELATION(2)
SET RELATION TO
? "cleared:", DBRELATION(1)
CLOSE ALL
