// FOR reads TO, then STEP, for the first test; after each pass STEP for the
// increment, then TO and STEP for the test.
PROCEDURE Main
   LOCAL i, nStep
   FOR i := 1 TO Limit() STEP Stride()
      ?? " body", i
   NEXT
   ? "after:", i
   FOR i := 3 TO 1 STEP -1
      ?? i
   NEXT
   // Steps held in variables: negative, decimal, one near the largest
   // integer; a decimal end.
   nStep := -2
   FOR i := 5 TO 1 STEP nStep
      ?? i
   NEXT
   nStep := 0.5
   FOR i := 1 TO 2 STEP nStep
      ?? i
   NEXT
   nStep := 1
   FOR i := 1 TO 2.5 STEP nStep
      ?? i
   NEXT
   FOR i := 9223372036854775805 TO 9223372036854775806 STEP nStep
      ?? i
   NEXT
   ? "after:", i
RETURN

FUNCTION Limit()
   ?? " to"
RETURN 2

FUNCTION Stride()
   ?? " step"
RETURN 1
