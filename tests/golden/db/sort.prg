// SORT (also into an open table), TOTAL, JOIN and UPDATE.
DBCREATE("sales", {{"REGION","C",6,0},{"REP","C",6,0},{"AMOUNT","N",7,2}})
USE sales
aData := {{"north", "ann", 10.5}, {"south", "bob", 3}, {"North", "cy", 7.25}, {"south", "al", 20}, {"east", "di", 1}}
FOR i := 1 TO LEN(aData)
  APPEND BLANK
  _FIELD->region := aData[i][1]
  _FIELD->rep := aData[i][2]
  _FIELD->amount := aData[i][3]
NEXT
SORT TO byregion ON region /C, amount /D
SORT TO byamount ON amount FOR amount > 2
USE byregion
LIST
USE byamount
LIST
USE byregion
TOTAL ON UPPER(region) TO totals FIELDS amount
USE totals
LIST
DBCREATE("reps", {{"REP","C",6,0},{"BONUS","N",5,0}})
USE reps NEW
APPEND BLANK
_FIELD->rep := "ann"
_FIELD->bonus := 100
APPEND BLANK
_FIELD->rep := "di"
_FIELD->bonus := 5
SELECT totals
JOIN WITH reps TO joined FOR rep == reps->rep FIELDS region, rep, reps->bonus
USE joined
LIST
CLOSE ALL
USE sales NEW
INDEX ON rep TO salesrep
USE reps NEW
INDEX ON rep TO repsrep
SELECT sales
UPDATE FROM reps ON rep REPLACE amount WITH amount + reps->bonus RANDOM
SET ORDER TO 0
LIST
CLOSE ALL
USE sales
DBCREATE("arr", DBSTRUCT())
USE arr NEW
SELECT sales
__DBARRANGE(SELECT("arr"), , {|| amount < 50 }, , , , , {"amount /D"})
SELECT arr
LIST
CLOSE ALL
