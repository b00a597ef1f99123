// BEGIN SEQUENCE ... RECOVER ... END with BREAK from any depth.
PROCEDURE Main
   LOCAL x, i, bOld, e
   BEGIN SEQUENCE
      ? "in the sequence"
      BREAK 5
      ? "not reached"
   RECOVER USING x
      ? "recovered with", x
   END SEQUENCE
   BEGIN SEQUENCE
      Deep( 3 )
   RECOVER USING x
      ? "from the depth:", x
   END
   bOld := ErrorBlock( {|e| Break( e ) } )
   BEGIN SEQUENCE
      x := 1 / 0
   RECOVER USING e
      ? "error:", e:description, e:subCode
   END SEQUENCE
   ErrorBlock( bOld )
   BEGIN SEQUENCE
      BEGIN SEQUENCE
         Break( "inner" )
      RECOVER USING x
         ? "inner recover:", x
         Break( "outer" )
      END
   RECOVER USING x
      ? "outer recover:", x
   END
   FOR i := 1 TO 3
      BEGIN SEQUENCE
         IF i == 2
            LOOP
         ENDIF
         IF i == 3
            BREAK
         ENDIF
         ? "pass", i
      END SEQUENCE
   NEXT
   ? "loop done, i =", i
   BEGIN SEQUENCE
      ? "no break"
   RECOVER
      ? "not reached"
   END
   BEGIN SEQUENCE
      BREAK
   END
   ? "end"
RETURN

PROCEDURE Deep( n )
   IF n > 0
      Deep( n - 1 )
   ENDIF
   BREAK "level " + LTrim( Str( n ) )
RETURN
