// FOR loops at their edges: the counter and the limit changed in the body,
// EXIT, LOOP, RETURN and BREAK out of a pass, counters that are not
// integers, zero, negative and variable steps, limits read each time round,
// a counter that callees see as a PRIVATE, a counter that is a field, and
// counts at the ends of the integer range.
PROCEDURE Main
   LOCAL i, j, n, a, nStep, d, x, oErr
   PRIVATE p

   ? "counter changed:"
   FOR i := 1 TO 10
      ?? "", i
      i := i + 2
   NEXT
   ?? " after", i
   FOR i := 1 TO 5
      ?? "", i
      IF i == 2
         i := 3.5
      ENDIF
   NEXT
   ?? " after", i
   FOR i := 1 TO 3
      i++
      ?? "", i
   NEXT
   ?? " after", i

   ? "limit changed:"
   n := 5
   FOR i := 1 TO n
      ?? "", i
      n--
   NEXT
   ?? " after", i, n
   a := { 1 }
   FOR i := 1 TO Len( a )
      IF i < 4
         AAdd( a, i * 10 )
      ENDIF
      ?? "", a[ i ]
   NEXT
   ?? " after", i
   n := 3
   FOR i := 1 TO n
      ?? "", i
      n := "x"
      n := 2
   NEXT
   ?? " after", i

   ? "exit and loop:"
   FOR i := 1 TO 10
      IF i % 2 == 0
         LOOP
      ENDIF
      IF i > 7
         EXIT
      ENDIF
      ?? "", i
   NEXT
   ?? " after", i
   FOR i := 1 TO 3
      FOR j := i TO 3
         IF j == 3
            EXIT
         ENDIF
         ?? "", i * 10 + j
      NEXT
   NEXT
   ?? " after", i, j
   FOR i := 1 TO 0
      ?? " never"
   NEXT
   ?? " empty", i
   FOR i := 1 TO 3
   NEXT
   ?? " nobody", i

   ? "return:", FirstOver( { 3, 8, 12, 5 }, 7 ), FirstOver( { 1, 2 }, 7 ), Counted( 4 )

   ? "break:"
   BEGIN SEQUENCE
      FOR i := 1 TO 10
         ?? "", i
         IF i == 3
            BREAK "out"
         ENDIF
      NEXT
   RECOVER USING x
      ?? " recovered", x, i
   END SEQUENCE
   FOR i := 1 TO 4
      BEGIN SEQUENCE
         IF i % 2 == 1
            BREAK i * 100
         ENDIF
         ?? " even", i
      RECOVER USING x
         ?? " odd", x
      END SEQUENCE
   NEXT
   ?? " after", i
   oErr := ErrorBlock( {| e | Break( e ) } )
   FOR i := 1 TO 3
      BEGIN SEQUENCE
         x := i + iif( i == 2, "s", 0 )
         ?? " sum", x
      RECOVER USING x
         ?? " error", x:operation, ProcLine()
      END SEQUENCE
   NEXT
   BEGIN SEQUENCE
      FOR i := 1 TO 3
         ?? " pass", i
         x := i / iif( i == 2, "z", 1 )
      NEXT
   RECOVER USING x
      ?? " left at", i, x:operation
   END SEQUENCE
   ErrorBlock( oErr )

   ? "types:"
   FOR i := 1.5 TO 3
      ?? "", i
   NEXT
   ?? " after", i
   FOR i := 0 TO 1 STEP 0.25
      ?? "", i
   NEXT
   FOR i := 1 TO 2.5
      ?? "", i
   NEXT
   FOR i := 3 TO 1.5 STEP -0.5
      ?? "", i
   NEXT
   d := SToD( "20240227" )
   FOR x := d TO d + 3
      ?? "", DToS( x )
   NEXT
   FOR x := d + 4 TO d STEP -2
      ?? "", DToS( x )
   NEXT
   FOR i := -2 TO 2
      ?? "", i
   NEXT
   // A string counter: the step fails; the error block's substitute
   // (the next letter) becomes the counter.
   oErr := ErrorBlock( {| e | iif( e:canSubstitute, Chr( Asc( x ) + 1 ), .F. ) } )
   FOR x := "a" TO "c"
      ?? " " + x
   NEXT
   ?? " after", x
   ErrorBlock( oErr )

   ? "steps:"
   n := 0
   FOR i := 1 TO 3 STEP 0
      ?? "", i
      IF ++n == 3
         EXIT
      ENDIF
   NEXT
   nStep := 0
   n := 0
   FOR i := 5 TO 3 STEP nStep
      ?? " never"
   NEXT
   FOR i := 1 TO 3 STEP nStep
      ?? "", i
      IF ++n == 2
         EXIT
      ENDIF
   NEXT
   nStep := 2
   FOR i := 1 TO 9 STEP nStep
      ?? "", i
      nStep := nStep + 1
   NEXT
   ?? " after", i, nStep
   nStep := -1
   FOR i := 3 TO 1 STEP nStep
      ?? "", i
      nStep := -2
   NEXT
   ?? " after", i
   FOR i := 10 TO 1 STEP -4
      ?? "", i
   NEXT
   ?? " after", i
   FOR i := 1 TO 3 STEP +2
      ?? "", i
   NEXT
   ?? " after", i

   ? "private:"
   FOR p := 1 TO 3
      ShowP()
   NEXT
   ?? " after", p
   FOR p := 1 TO 6
      ?? "", p
      BumpP()
   NEXT
   ?? " after", p
   FOR i := 1 TO 2
      HasOwnI()
   NEXT
   ?? " after", i

   ? "procline:"
   FOR i := 1 TO LimitAt( 2 )
      ?? " line", ProcLine()
   NEXT
   FOR i := 1 TO 2 STEP StepAt()
      ?? " line", ProcLine()
   NEXT

   ? "field:"
   DbCreate( "forfld", { { "FN", "N", 5, 0 } } )
   USE forfld
   APPEND BLANK
   FOR fn := 1 TO 3
      ?? "", fn, FIELD->fn, Type( "M->fn" )
   NEXT
   ?? " after", fn, FIELD->fn, Type( "M->fn" )
   USE
   FOR fn := 1 TO 2
      ?? "", fn
   NEXT
   ?? " after", fn

   ? "edges:"
   FOR i := 9223372036854775805 TO 9223372036854775807
      ?? "", i
      IF i >= 9223372036854775806
         EXIT
      ENDIF
   NEXT
   ?? " after", i
   FOR i := -9223372036854775806 TO -9223372036854775808 STEP -1
      ?? "", i
      IF i <= -9223372036854775807
         EXIT
      ENDIF
   NEXT
   ?? " after", i
   n := 0
   x := 2 ^ 64
   FOR i := 9223372036854775806 TO x
      ?? "", ValType( i ), i == 9223372036854775807
      IF ++n == 3
         EXIT
      ENDIF
   NEXT
   nStep := 4611686018427387904
   n := 0
   FOR i := 0 TO 9223372036854775807 STEP nStep
      ?? "", i
      IF ++n == 3
         EXIT
      ENDIF
   NEXT
   n := 0
   FOR i := 1 TO 300000
      n := n + i
   NEXT
   ?? " sum", n, i
   n := 0
   FOR i := 300000 TO 1 STEP -3
      n := n + 1
   NEXT
   ?? " count", n, i
RETURN

FUNCTION FirstOver( a, nLimit )
   LOCAL i
   FOR i := 1 TO Len( a )
      IF a[ i ] > nLimit
         RETURN i
      ENDIF
   NEXT
RETURN 0

FUNCTION Counted( n )
   LOCAL i, nSum := 0
   FOR i := 1 TO 100
      nSum += i
      IF i == n
         RETURN nSum
      ENDIF
   NEXT
RETURN -1

PROCEDURE ShowP()
   ?? " p=" + LTrim( Str( p ) )
RETURN

PROCEDURE BumpP()
   p := p + 1
RETURN

PROCEDURE HasOwnI()
   LOCAL i := "own"
   ?? "", i, Type( "i" )
RETURN

FUNCTION LimitAt( n )
   ?? " limit from", ProcLine( 1 )
RETURN n

FUNCTION StepAt()
   ?? " step from", ProcLine( 1 )
RETURN 1
