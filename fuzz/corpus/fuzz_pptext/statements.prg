// DO ... WITH, TEXT, NOTE, declarations without run-time effect, if() as a
// statement, postfix operators followed by an operator.
PROCEDURE Main
   LOCAL n := 1, cText := "by value", x
   FIELD cName, nAge IN customers
   MEMVAR mShared
   ANNOUNCE MyProgram
   REQUEST DbfCdx, DbfNtx
   EXTERNAL Upper, Lower
   NOTE a note line with an apostrophe: don't
   DO Bump WITH n, 2, ( cText )
   ? "after DO WITH:", n, cText
   DO Bump
   DO helper_do.PRG WITH "one", 2
   if( n > 1, QOut( "if() as a statement: big" ), QOut( "if() as a statement: small" ) )
   x := 1
   IF x++ < 3
      ? "x++ < 3 holds, x is now", x
   ENDIF
   n := 0
   DO WHILE n++ < 3
      ?? " n =", n
   ENDDO
   TEXT
  Dear user, don't // stop; * here
     indented text ;
   ENDTEXT
   SET CONSOLE OFF
   TEXT TO FILE notes.txt
saved line
   ENDTEXT
   SET CONSOLE ON
   ? "file holds:", AllTrim( StrTran( StrTran( MemoRead( "notes.txt" ), Chr( 13 ) ), Chr( 10 ), "|" ) )
RETURN

PROCEDURE Bump( a, b, c )
   ? "Bump got", a, b, c
   a := 10
   c := "changed"
RETURN
