// {|| &cName } expands the macro when the block is made; {|| &(cName) }
// when it runs.
PROCEDURE Main
   LOCAL n := 5, bEarly, bLate
   PRIVATE cName := "n * 2"
   bEarly := {|| &cName }
   bLate := {|| &(cName) }
   cName := "n + 1"
   ? Eval( bEarly ), Eval( bLate )
   cName := "x"
   bEarly := {|x| &cName + 1 }
   ? Eval( bEarly, 10 )
RETURN
