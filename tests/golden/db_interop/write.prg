// A table with every field type and memos, for other readers.
DBCREATE("vxmade", {{"NAME","C",12,0},{"QTY","N",6,0},{"PRICE","N",9,2},{"DAY","D",8,0},{"OK","L",1,0},{"NOTE","M",10,0}})
USE vxmade
APPEND BLANK
_FIELD->name := "Widget"
_FIELD->qty := 42
_FIELD->price := -1234.5
_FIELD->day := STOD("20240229")
_FIELD->ok := .T.
_FIELD->note := "first memo" + CHR(13) + CHR(10) + "second line"
APPEND BLANK
_FIELD->name := "Gadget"
_FIELD->qty := 0
_FIELD->price := 0.25
_FIELD->ok := .F.
_FIELD->note := REPLICATE("x", 1000)
APPEND BLANK
DELETE
CLOSE
