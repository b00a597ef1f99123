// Names that are fields of the open table: reads, assignments, compound
// assignments and increments reach the field, not the memory variable of
// the same name; closing the table makes them memory variables again.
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
   USE
   qty := qty + 1
   qty += 2
   ? "memvar:", qty, M->qty
RETURN
