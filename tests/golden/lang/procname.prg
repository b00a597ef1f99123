// ProcName() in a STATIC function of a run file is the function's own name,
// also in messages.
PROCEDURE Main
   ? Helper()
RETURN

STATIC FUNCTION Helper()
   ? ProcName(), ProcName( 1 )
   ? 1 + "x"
RETURN ProcName()
