// DO name.PRG runs another script file; it runs its own main procedure
// only, and the calling script goes on with its own procedures.
PROCEDURE Main()
   LOCAL cNl := Chr( 10 )
   MemoWrit( "sub.prg", "PROCEDURE SubMain()" + cNl + "   ? 'in sub:', ProcName(), Helper()" + cNl + "RETURN" + cNl + "STATIC FUNCTION Helper()" + cNl + "RETURN 'sub helper'" + cNl )
   ? "before"
   DO sub.PRG
   ? "after:", ProcName(), Helper()
   DO missing.PRG
   ? "after missing"
RETURN

FUNCTION Helper()
RETURN "outer helper"
