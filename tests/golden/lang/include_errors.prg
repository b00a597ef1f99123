// Compile errors after an #include name their own line; structure
// mismatches name the line and the procedure.
#include "include_errors.ch"
PROCEDURE Main
   ? "value:", INC_VALUE
   x := ((
   ENDIF
   IF .T.
      ? "open"
RETURN
