// Other functions: STUFF, RIGHT, PADx with an empty fill, MLCTOPOS, ASCAN
// and the array functions on objects, the .AND./.OR. shortcut, SET 39-47,
// FKMAX/FKLABEL, DTOC under odd formats, OS().
PROCEDURE Main()
   LOCAL nFail := 0
   PRIVATE aInner := { 1 }, aOuter, oErr := ErrorNew(), aCopy, nSum := 0
   aOuter := { { 1 }, aInner, oErr }

   nFail += Check( "strings", { ;
      { 'Stuff( "abcdef", -1, 2, "X" )', "abcdefX" }, ;
      { 'Stuff( "abcdef", 2, -1, "X" )', "aX" }, ;
      { 'Stuff( "abcdef", 0, 2, "X" )', "Xcdef" }, ;
      { 'Stuff( "abcdef", 9, 1, "X" )', "abcdefX" }, ;
      { 'Stuff( "abcdef", 3, 9, "" )', "ab" }, ;
      { 'Stuff( "abc", 2, 1, 5 )', "" }, ;
      { 'Stuff( "abc", "2", 1, "X" )', "" }, ;
      { 'Right( 5, 2 )', "" }, ;
      { 'Right( "abc", -1 )', "" }, ;
      { 'Right( "abc", "x" )', "" }, ;
      { 'Right( "abc", 2 )', "bc" }, ;
      { 'PadL( "ab", 4, "" ) == Chr( 0 ) + Chr( 0 ) + "ab"', ".T." }, ;
      { 'PadR( "ab", 3, "" ) == "ab" + Chr( 0 )', ".T." }, ;
      { 'PadC( "a", 3, "" ) == Chr( 0 ) + "a" + Chr( 0 )', ".T." }, ;
      { 'PadL( "ab", 4 )', "  ab" }, ;
      { 'MLCToPos( "abc def ghi", 5, 1, 10 )', "         5" }, ;
      { 'MLCToPos( "abc def ghi", 5, 2, 1 )', "         6" }, ;
      { 'MLCToPos( Chr( 13 ) + Chr( 10 ) + "abc", 10, 1, 5 )', "         1" }, ;
      { 'MLCToPos( Chr( 13 ) + Chr( 10 ) + "abc", 10, 2, 2 )', "         5" } } )

   nFail += Check( "arrays and objects", { ;
      { 'AScan( aOuter, aInner )', "         0" }, ;
      { 'AScan( aOuter, oErr )', "         0" }, ;
      { 'AScan( aOuter, {| x | x == aInner } )', "         2" }, ;
      { 'AScan( aOuter, {| x | ValType( x ) == "O" } )', "         3" }, ;
      { 'Len( oErr ) > 0', ".T." }, ;
      { 'Len( oErr ) == Len( ErrorNew() )', ".T." }, ;
      { '( AAdd( oErr, "extra" ), Len( oErr ) == Len( ErrorNew() ) + 1 )', ".T." }, ;
      { 'ATail( oErr )', "extra" }, ;
      { '( AEval( oErr, {|| nSum++ } ), nSum == Len( oErr ) )', ".T." }, ;
      { '( aCopy := Array( Len( oErr ) ), ACopy( oErr, aCopy ), aCopy[ Len( aCopy ) ] )', "extra" }, ;
      { '( AFill( aCopy, 0 ), AScan( aCopy, 0 ) )', "         1" }, ;
      { '( ASize( oErr, 0 ), Len( oErr ) == Len( ErrorNew() ) )', ".T." }, ;
      { '( ASize( oErr, Len( oErr ) + 2 ), Len( oErr ) == Len( ErrorNew() ) + 2 )', ".T." }, ;
      { 'ValType( oErr:description )', "C" }, ;
      { 'AScan( { 1, "a", 2 }, "a" )', "         2" }, ;
      { 'AScan( { "1", 1.0, 1 }, 1 )', "         2" }, ;
      { 'AScan( { 1, 2.5 }, 2.50 )', "         2" }, ;
      { 'AScan( { -0.0 }, 0 )', "         1" }, ;
      { 'AScan( { 1, Log( -1 ) }, Log( -1 ) )', "         2" }, ;
      { 'AScan( { 9007199254740993 }, 9007199254740992.0 )', "         1" }, ;
      { 'AScan( { 9007199254740992.0 }, 9007199254740993 )', "         1" }, ;
      { 'AScan( { 2, "abc", "ab" }, "ab" )', "         2" }, ;
      { 'AScan( { "a", "abc" }, "abcd" )', "         0" }, ;
      { 'AScan( { 3, "3" }, "3" )', "         2" }, ;
      { 'AScan( { 1, NIL, .T. }, .T. )', "         3" }, ;
      { 'AScan( { 1, 2, 1 }, 1, 2 )', "         3" }, ;
      { 'AScan( { 1, 2, 1 }, 1, 2, 1 )', "         0" } } )

   nFail += Check( ".AND. and .OR. shortcuts", { ;
      { '1 .AND. .F.', ".F." }, ;
      { '"1" .OR. .F.', "1" }, ;
      { '.F. .AND. 1', ".F." }, ;
      { '.T. .OR. 1', ".T." }, ;
      { '.T. .AND. 1', "         1" }, ;
      { '.F. .OR. "x"', "x" }, ;
      { 'NIL .AND. .T.', ".T." }, ;
      { 'NIL .OR. .T.', "NIL" }, ;
      { '1 .AND. 2 .AND. .F.', ".F." }, ;
      { '.F. .OR. .F. .OR. 3', "         3" } } )

   nFail += Check( "settings and keys", { ;
      { 'Set( 39 )', "       128" }, ;
      { 'Set( 40 )', "         0" }, ;
      { 'Set( 41 )', "        64" }, ;
      { 'Set( 42 )', "" }, ;
      { 'Set( 43 )', ".F." }, ;
      { 'Set( 44 )', ".T." }, ;
      { 'Set( 45 )', ".T." }, ;
      { 'Set( 46 )', "         0" }, ;
      { 'Set( 47 )', "         0" }, ;
      { 'Set( 42, ".fpt" )', "" }, ;
      { 'Set( 42, "" )', ".fpt" }, ;
      { 'Set( 41, 512 )', "        64" }, ;
      { 'Set( 41, 64 )', "       512" }, ;
      { 'Set( 43, "ON" )', ".F." }, ;
      { 'Set( 43, .F. )', ".T." }, ;
      { 'Set( 48 )', "NIL" }, ;
      { 'FKMax()', "        40" }, ;
      { 'FKLabel( 1 )', "F1" }, ;
      { 'FKLabel( 40 )', "F40" }, ;
      { 'FKLabel( 0 )', "" }, ;
      { 'FKLabel( 41 )', "" }, ;
      { 'FKLabel( "1" )', "" } } )

   nFail += Check( "DToC formats and OS()", { ;
      { '( Set( 4, "yyy/mm/ddd" ), DToC( SToD( "20240229" ) ) )', "024/02/029" }, ;
      { '( Set( 4, "m/d/y" ), DToC( SToD( "20240229" ) ) )', "2/9/4" }, ;
      { '( Set( 4, "y.mm.dd" ), DToC( SToD( "20240229" ) ) )', "4.02.29" }, ;
      { '( Set( 4, "yyyyy-mm-dd" ), DToC( SToD( "20240229" ) ) )', "2024Y-02-29" }, ;
      { '( Set( 4, "mm/dd/yy" ), DToC( SToD( "20240229" ) ) )', "02/29/24" }, ;
      { 'Left( OS(), 6 )', "Linux " }, ;
      { 'Right( OS(), Len( GetEnv( "VX_MACHINE" ) ) + 1 ) == " " + GetEnv( "VX_MACHINE" )', ".T." } } )

   ? "function failures:", nFail
RETURN

#include "check.ch"
