// FOR reads TO, then STEP, for the first test; after each pass STEP for the
// increment, then TO and STEP for the test.
PROCEDURE Main
   LOCAL i
   FOR i := 1 TO Limit() STEP Stride()
      ?? " body", i
   NEXT
   ? "after:", i
   FOR i := 3 TO 1 STEP -1
      ?? i
   NEXT
RETURN

FUNCTION Limit()
   ?? " to"
RETURN 2

FUNCTION Stride()
   ?? " step"
RETURN 1
