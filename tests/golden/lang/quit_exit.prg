// QUIT runs the EXIT procedures; PUBLIC x := value assigns again when it
// runs again; a PUBLIC meeting a caller's PRIVATE says nothing.
PROCEDURE Main
   LOCAL o := TInterpreter()
   PRIVATE cShared := "private"
   o:New()
   o:SetScript( 'PUBLIC nHits := 0' + Chr( 10 ) + 'nHits++' + Chr( 10 ) + '? "hits:", nHits' )
   o:Run()
   o:Run()
   SetShared()
   ? "the private took the value:", cShared
   ErrorLevel( 3 )
   QUIT
   ? "not reached"
RETURN

PROCEDURE SetShared()
   PUBLIC cShared := "assigned"
RETURN

EXIT PROCEDURE Goodbye
   ? "exit procedure ran"
RETURN
