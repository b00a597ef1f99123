// Appending to a string variable never changes another holder of its value.
MEMVAR cPriv
PROCEDURE Main
   LOCAL a := "x", b, i, aOld := {}, c := "", bShow, bHeld, cPart := "-", oErr
   PRIVATE cPriv := "p"
   b := a
   a += "y"
   ? "assign, append to one:", a, b
   b := b + "z" + "w"
   ? "chain on the other:", a, b
   FOR i := 1 TO 4
      AAdd( aOld, c )
      c += LTrim( Str( i ) )
      c := c + cPart
   NEXT
   ? "loop:", c
   AEval( aOld, {|s| QQOut( " [" + s + "]" ) } )
   ? "array element:", aOld[ 3 ] += "!", aOld[ 4 ], c
   bShow := {|| c }
   bHeld := Eval( {|s| {|| s } }, c )
   c += "+"
   c := c + cPart + cPart
   ? "blocks:", Eval( bShow ), Eval( bHeld )
   ? "block parameter:", Eval( {|s| s += "#", s := s + "$" + "%", s }, c ), c
   ? "by reference:", Grow( @c ), c
   cPriv += "q"
   cPriv := cPriv + cPart + "r"
   ? "private:", cPriv, Upper( cPriv )
   cPriv := "old"
   cPriv += Change()
   ? "operand changes the variable:", cPriv
   cPriv := "old"
   cPriv := cPriv + "1" + Change() + "2"
   ? "in a chain:", cPriv
   c := "s"
   c := c + c + c
   c += c
   ? "itself:", c
   oErr := ErrorBlock( {|e| Break( e ) } )
   BEGIN SEQUENCE
      c := "n"
      c += 5
   RECOVER USING oErr
      ? "error:", oErr:description, oErr:operation, c
   END SEQUENCE
RETURN

FUNCTION Grow( cText )
   cText += "&"
   cText := cText + "@"
RETURN Len( cText )

FUNCTION Change()
   cPriv := "changed"
RETURN "new"
