// After driving a TInterpreter or VX_RunText, the script's own calls and
// its error reports keep working.
PROCEDURE Main
   LOCAL o := TInterpreter(), n := 7
   o:New()
   o:SetScript( 'PROCEDURE Inner' + Chr( 10 ) + '? "inner", Twice( 3 )' + Chr( 10 ) + ;
                'FUNCTION Twice( n )' + Chr( 10 ) + 'RETURN n * 2' )
   ? "compiled:", o:Compile()
   ? Mine( 1 )
   ? 1 + "a"
   o:Run()
   ? Mine( 2 ), n
   ? 2 + "b"
   VX_RunText( '? "text run", 40 + 2' )
   ? Mine( 3 )
   ? 3 + "c"
RETURN

FUNCTION Mine( n )
RETURN n * 10
