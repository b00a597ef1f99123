// Numbers: widths beyond 32 bits, negation and ABS(), INT() of constants,
// VAL() of odd texts, rounding just below a half, narrow widths.
PROCEDURE Main()
   LOCAL nFail := 0
   PRIVATE nBig := 5000000000, nNeg := -7.25

   nFail += Check( "widths beyond 32 bits", { ;
      { 'Str( -5000000000.0 )', "         -5000000000.0" }, ;
      { 'Len( Str( -5000000000.0 ) )', "        22" }, ;
      { 'Int( 5000000000 ) / 100000', "     50000" }, ;
      { 'Int( 5000000000.7 ) / 100000', "     50000" }, ;
      { 'Int( nBig ) / 100000', "     50000.00" }, ;
      { 'Str( nBig * 2 )', "         10000000000" }, ;
      { '-nNeg', "         7.25" }, ;
      { 'Str( -1.5 )', "        -1.5" } } )

   nFail += Check( "VAL() and the widths it gives", { ;
      { 'Val( "-.1" ) == -0.1', ".T." }, ;
      { 'Val( "-.1" )', "-.1" }, ;
      { 'Val( " 12 .0" )', "  12.0" }, ;
      { 'Val( Chr( 13 ) + "12" )', " 12" }, ;
      { 'Val( Chr( 10 ) + " 7" )', "  7" }, ;
      { '-Val( "20.876" )', "       -20.876" }, ;
      { 'Abs( Val( "-150" ) )', "       150" }, ;
      { 'Abs( Val( "150" ) )', "150" }, ;
      { 'Abs( Val( "-2.5" ) )', "         2.5" }, ;
      { 'Val( "1,234.50" )', "    1.00" }, ;
      { 'Val( "12abc" )', "   12" }, ;
      { 'Val( "" )', "         0" } } )

   nFail += Check( "rounding and narrow widths", { ;
      { 'Round( 4.994999999999998, 2 )', "         4.99" }, ;
      { 'Round( 1.005, 2 )', "         1.01" }, ;
      { 'Round( 2.675, 2 )', "         2.68" }, ;
      { 'Round( -4.994999999999998, 2 )', "        -4.99" }, ;
      { 'Round( 0.285, 2 )', "         0.29" }, ;
      { 'Str( 0.5, 3, 2 )', ".50" }, ;
      { 'Str( -0.5, 3, 1 )', "-.5" }, ;
      { 'Str( 12.5, 3, 2 )', "***" } } )

   ? "number failures:", nFail
RETURN

#include "check.ch"
