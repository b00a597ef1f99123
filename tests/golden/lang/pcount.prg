// PCount() gives the number of arguments passed.
PROCEDURE Main
   ? Count(), Count( 1 ), Count( 1, 2 ), Count( , , 3 )
   ? Both( "a" )
   ? "main:", PCount()
RETURN

FUNCTION Count( a, b, c )
RETURN PCount()

FUNCTION Both( a, b )
RETURN LTrim( Str( PCount() ) ) + " " + ValType( b )
