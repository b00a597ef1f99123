// TOTAL, JOIN and UPDATE against tables worked out by hand, with FOR,
// WHILE and NEXT scopes, several summed fields, JOIN with and without
// FIELDS, UPDATE of a sorted table and RANDOM through an index.
PROCEDURE Main
  LOCAL aSales := { ;
    {"east",  "di",  2, 10.00, "20240105"}, ;
    {"east",  "al",  1,  5.50, "20240110"}, ;
    {"north", "ann", 3, 12.25, "20240103"}, ;
    {"north", "cy",  4,  7.75, "20240120"}, ;
    {"north", "ann", 1,  1.00, "20240121"}, ;
    {"south", "bob", 5, 20.00, "20240102"}, ;
    {"south", "al",  2,  3.30, "20240115"}}
  SET DATE ANSI
  DBCREATE("sales", {{"REGION","C",6,0},{"REP","C",6,0},{"QTY","N",4,0},{"AMOUNT","N",8,2},{"DAY","D",8,0}})
  USE sales EXCLUSIVE
  Fill(aSales)

  ? "TOTAL ON region FIELDS qty, amount"
  TOTAL ON region TO t1 FIELDS qty, amount
  Show("t1")
  ? "TOTAL FIELDS amount FOR qty > 1 (qty is the first record's)"
  TOTAL ON region TO t2 FIELDS amount FOR qty > 1
  Show("t2")
  ? "TOTAL WHILE region <> 'south' from the top"
  GO TOP
  TOTAL ON region TO t3 FIELDS qty WHILE region <> "south"
  Show("t3")
  ? "TOTAL NEXT 4 from record 2, on an expression"
  GO 2
  TOTAL ON UPPER(LEFT(region, 1)) TO t4 FIELDS qty, amount NEXT 4
  Show("t4")

  DBCREATE("reps", {{"REP","C",6,0},{"BONUS","N",5,0},{"BOSS","C",6,0}})
  USE reps NEW EXCLUSIVE
  Fill({{"ann", 100, "zoe"}, {"bob", 50, "yan"}, {"cy", 10, "zoe"}})
  SELECT sales
  ? "JOIN FIELDS region, rep, amount, reps->bonus FOR rep == reps->rep"
  JOIN WITH reps TO j1 FOR rep == reps->rep FIELDS region, rep, amount, reps->bonus
  Show("j1")
  ? "JOIN of every field FOR reps->boss = 'zoe' .AND. qty > 2"
  JOIN WITH reps TO j2 FOR reps->boss = "zoe" .AND. qty > 2
  Show("j2")

  ? "UPDATE of a table sorted on the key from a sorted source"
  DBCREATE("pay", {{"REP","C",6,0},{"PAID","N",6,2}})
  USE pay NEW EXCLUSIVE
  Fill({{"al", 1}, {"ann", 2}, {"ann", 3}, {"bob", 4}, {"zed", 9}})
  SELECT sales
  SORT TO byrep ON rep
  USE byrep NEW EXCLUSIVE
  UPDATE FROM pay ON rep REPLACE amount WITH amount + pay->paid
  Show("byrep")

  ? "UPDATE RANDOM through an index, two fields replaced"
  DBCREATE("pay2", {{"REP","C",6,0},{"PAID","N",6,2}})
  USE pay2 NEW EXCLUSIVE
  Fill({{"bob", 1}, {"di", 2}, {"al", 0.5}, {"nobody", 5}})
  SELECT sales
  INDEX ON rep TO salesrep
  UPDATE FROM pay2 ON rep REPLACE amount WITH amount + pay2->paid, qty WITH qty + 10 RANDOM
  SET INDEX TO
  Show("sales")
  CLOSE ALL
  RETURN

// Appends a record per row, the values in field order (dates as text).
PROCEDURE Fill(aRows)
  LOCAL aStruct := DBSTRUCT(), i, j
  FOR i := 1 TO LEN(aRows)
    APPEND BLANK
    FOR j := 1 TO LEN(aRows[i])
      FIELDPUT(j, IIF(aStruct[j][2] == "D", STOD(aRows[i][j]), aRows[i][j]))
    NEXT
  NEXT
  RETURN

// Lists a table (opened when it is not), one line per record.
PROCEDURE Show(cTable)
  LOCAL nWas := SELECT(), lOpened := SELECT(cTable) == 0, cLine, i
  IF lOpened
    USE (cTable) NEW
  ELSE
    SELECT (cTable)
  ENDIF
  GO TOP
  DO WHILE !EOF()
    cLine := STR(RECNO(), 2)
    FOR i := 1 TO FCOUNT()
      cLine += " " + FIELDNAME(i) + "=" + IIF(VALTYPE(FIELDGET(i)) == "D", DTOS(FIELDGET(i)), TRANSFORM(FIELDGET(i), ""))
    NEXT
    ? cLine
    SKIP
  ENDDO
  IF lOpened
    USE
  ENDIF
  SELECT (nWas)
  RETURN
