// Errors of missing aliases and fields, of types and widths, and the
// unused-area answers of the query functions. The error block shows each
// error; its BREAK abandons the rest of the line.
PROCEDURE Main
  ErrorBlock({|e| QOut("error:", e:subSystem + "/" + LTRIM(STR(e:subCode)), e:description, e:operation, e:filename), Break(NIL)})
  ? "unused:", ALIAS(), USED(), EOF(), BOF(), RECNO(), RECCOUNT(), FOUND(), DELETED(), FCOUNT()
  ? ( "NOTHERE" )->( Eof() )
  ? nothere->name
  ? "area 200 eof:", 200->( Eof() ), SELECT()
  DBCREATE("t", {{"NAME","C",5,0},{"N","N",4,1}})
  USE t
  APPEND BLANK
  ? t->nofield
  _FIELD->nofield := 1
  _FIELD->name := 5
  _FIELD->n := 123456
  _FIELD->name := "abcdefgh"
  _FIELD->n := -9.44
  ? "[" + name + "]", n, _FIELD->t->n, 1->n
  M->name := "memvar"
  ? name, M->name, MEMVAR->name
  DBUSEAREA(.T., , "missing")
  DBCREATE("bad", {{"1X","C",5,0}})
  USE t
  SELECT t
  SET INDEX TO nosuch
  CLOSE
  USE t SHARED
  PACK
  ZAP
  ? "shared keeps", LastRec()
  CLOSE
  USE t READONLY
  PACK
  ? "read-only keeps", LastRec()
  CLOSE
  ? "done"
RETURN
