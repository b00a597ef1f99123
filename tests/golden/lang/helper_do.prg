// Run by statements.prg with DO helper_do.PRG WITH ...
PROCEDURE HelperMain( p1, p2 )
   ? "helper got", p1, p2, PCount()
RETURN
