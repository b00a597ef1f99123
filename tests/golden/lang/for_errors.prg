// Run-time errors in a FOR loop's body, step and condition, reported by the
// default handler: each ends only its own line; an error in the condition
// ends the loop. The messages name the line that failed.
PROCEDURE Main
   LOCAL i, n, x, nStep
   FOR i := 1 TO 3
      ?? " pass", i
      x := i + "a"
      ?? " on"
   NEXT
   ? "after body errors:", i
   FOR i := 1 TO 3
      ?? " pass", i
      i := "x"
   NEXT
   ? "after a string counter:", i
   FOR i := 1 TO "z"
      ?? " never"
   NEXT
   ? "after a string limit:", i
   n := 4
   FOR i := 1 TO n
      ?? " pass", i
      n := NIL
   NEXT
   ? "after a NIL limit:", i
   nStep := 1
   FOR i := 1 TO 3 STEP nStep
      ?? " pass", i
      nStep := "s"
   NEXT
   ? "after a string step:", i
RETURN
