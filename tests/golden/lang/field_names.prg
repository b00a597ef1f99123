// Names that are fields of the open table: reads, assignments, compound
// assignments and increments reach the field, not the memory variable of
// the same name; closing the table makes them memory variables again.
// A LOCAL, STATIC or parameter of the name comes before the field.

PROCEDURE Main
   PRIVATE qty := 100, total := 0
   DbCreate( "fnames", { { "QTY", "N", 5, 0 }, { "NAME", "C", 8, 0 } } )
   USE fnames
   APPEND BLANK
   qty := qty + 1
   ? "field:", qty, M->qty
   qty += 2
   qty++
   ++qty
   qty := qty - 1
   ? "field:", qty, M->qty, qty < 5, qty >= 4
   total := qty + M->qty
   ? "total:", total
   name := "ab"
   name := name + "x"
   name += "y"
   ? "name:", "[" + name + "]"
   Declared( 7 )
   USE
   qty := qty + 1
   qty += 2
   ? "memvar:", qty, M->qty
RETURN

PROCEDURE Declared( qty )
   LOCAL bQty
   ? "param:", qty, FIELD->qty
   qty += 10
   qty++
   bQty := {|| qty * 2 }
   ? "param:", qty, FIELD->qty, Eval( bQty ), qty < 5
   REPLACE qty WITH 3
   ? "replace:", qty, FIELD->qty, Undeclared()
   Statics()
   Locals()
RETURN

PROCEDURE Statics
   STATIC name := "static"
   ? "static:", name, FIELD->name
   name := "set"
   ? "static:", name, FIELD->name
RETURN

FUNCTION Undeclared()
RETURN qty

PROCEDURE Locals
   LOCAL qty := 1
   qty := qty + 1
   ? "local:", qty, FIELD->qty, fnames->qty
RETURN
