// __VMSTKGLIST() reads the whole stack, over and over, without faults.
PROCEDURE Main
   LOCAL i, n := 0
   FOR i := 1 TO 200
      n += Len( Level( 1, i ) )
   NEXT
   ? "stack items read:", n > 0
RETURN

FUNCTION Level( nDepth, x )
   IF nDepth < 5
      RETURN Level( nDepth + 1, x )
   ENDIF
RETURN __VMSTKGLIST()
