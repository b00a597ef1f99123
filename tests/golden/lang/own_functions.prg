// A script's own functions win over the engine's and the runtime's.
PROCEDURE Main
   ? xToStr( 42 )
   ? Upper( "abc" )
   ? Type( "MyFunc()" ), Type( "xToStr(1)" ), Type( "Upper('a')" ), Type( "Len('a')" ), Type( "NoSuch()" )
   ? MyFunc()
RETURN

FUNCTION xToStr( x )
RETURN "my xToStr of " + LTrim( Str( x ) )

FUNCTION Upper( c )
RETURN "my Upper of " + c

FUNCTION MyFunc()
RETURN "mine"
