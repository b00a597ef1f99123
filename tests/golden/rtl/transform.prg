// Transform(): the functions on every type, the date template, empty
// pictures under SET FIXED, Y and logical templates, commas and the sign,
// parentheses and leading zeros, lowercase template letters, tabs, dots.
PROCEDURE Main()
   LOCAL nFail := 0

   nFail += Check( "@Z on every type", { ;
      { 'Transform( "Hello", "@Z" )', "      " }, ;
      { 'Transform( "abc", "@Z XXX" )', "   " }, ;
      { 'Transform( .T., "@Z" )', " " }, ;
      { 'Transform( SToD( "20240229" ), "@Z" )', "        " }, ;
      { 'Transform( 0, "@Z 999" )', "   " }, ;
      { 'Transform( 5, "@Z 999" )', "  5" }, ;
      { 'Transform( 0, "@Z" )', "          " } } )

   nFail += Check( "@D and @E date template", { ;
      { 'Transform( 1234, "@D 9999" )', "  /12/34" }, ;
      { 'Transform( 840325, "@D" )', "84/03/25" }, ;
      { 'Transform( "19840325", "@D" )', "19/40/25" }, ;
      { 'Transform( "19840325", "@E" )', "19/40/25" }, ;
      { 'Transform( "1984", "@D" )', "19/4" }, ;
      { '( Set( 4, "dd.mm.yy" ), Transform( 840325, "@D" ) )', "84.03.25" }, ;
      { 'Transform( "abcdef", "@D" )', "ab.de." }, ;
      { '( Set( 4, "yyyy-mm-dd" ), Transform( "20240229", "@D" ) )', "2024-22-" }, ;
      { 'Transform( "20240229", "@E" )', "20-40-29" }, ;
      { '( Set( 4, "mm/dd/yy" ), Transform( 1234.5, "@E 9,999.99" ) )', "1.234,50" } } )

   nFail += Check( "empty picture and SET FIXED", { ;
      { 'Transform( 5, "" )', "         5" }, ;
      { 'Transform( 1.5, "" )', "         1.5" }, ;
      { '( Set( 2, .T. ), Transform( 5, "" ) )', "         5" }, ;
      { 'Transform( 5, "" ) == Str( 5 )', ".T." }, ;
      { 'Transform( 1.5, "" )', "         1.50" }, ;
      { 'Transform( 10 / 4, "" )', "         2.50" }, ;
      { 'Transform( Val( "1.5" ), "" )', "1.5" }, ;
      { 'Transform( 1.5, "@B" )', "1.50         " }, ;
      { '( Set( 3, 5 ), Transform( 2, "" ) )', "         2" }, ;
      { 'Transform( 2.5, "" )', "         2.50000" }, ;
      { '( Set( 3, 2 ), Set( 2, .F. ), Transform( 2, "" ) )', "         2" }, ;
      { 'Transform( -5, "" ) == Str( -5 )', ".T." } } )

   nFail += Check( "Y and logical templates", { ;
      { 'Transform( "a", "@! Y" )', "N" }, ;
      { 'Transform( "t", "Y" )', "Y" }, ;
      { 'Transform( "y", "y" )', "Y" }, ;
      { 'Transform( "tfx", "YYY" )', "YNN" }, ;
      { 'Transform( .T., "X" )', "X" }, ;
      { 'Transform( .F., "#" )', "F" }, ;
      { 'Transform( .T., "y" )', "Y" }, ;
      { 'Transform( .T., "LL" )', "T" }, ;
      { 'Transform( .T., "@R #YLNTFHEKKO" )', "T  NTFHEKKO" }, ;
      { 'Transform( .F., "@R Y=L" )', "N= " }, ;
      { 'Transform( .T., "@R [L]" )', "[T]" } } )

   nFail += Check( "commas and the sign", { ;
      { 'Transform( 12.34, ",,,,*,*,.,**" )', ",,,,1,2,..34" }, ;
      { 'Transform( -123.45, "999,999.99" )', "   -123.45" }, ;
      { 'Transform( -1234.5, "999,999.99" )', " -1,234.50" }, ;
      { 'Transform( -1, "9,999" )', "   -1" }, ;
      { 'Transform( 5, "a,999" )', "a,  5" }, ;
      { 'Transform( 1234, "9a,999" )', "1a,234" }, ;
      { 'Transform( -12, "$,$$9" )', "$$-12" }, ;
      { 'Transform( -1234567, "9,999,999" )', "*********" }, ;
      { 'Transform( 5, "@E ,999" )', ",  5" }, ;
      { 'Transform( 1234567.891, "@E 9,999,999.99" )', "1.234.567,89" } } )

   nFail += Check( "parentheses, @B, leading zeros", { ;
      { 'Transform( -12345, "@( $999999" )', "( 12345)" }, ;
      { 'Transform( -5, "@( 9999" )', "(  5)" }, ;
      { 'Transform( -5, "@) 9999" )', "  (5)" }, ;
      { 'Transform( -1234, "@( 9999" )', "(***)" }, ;
      { 'Transform( -5, "@B( 9999" )', "(5)  " }, ;
      { 'Transform( "  ab", "@B" )', "ab  " }, ;
      { 'Transform( "  ab", "@B XXXX" )', "ab  " }, ;
      { 'Transform( 41, "@0 9999" )', "0041" }, ;
      { 'Transform( -1234, "@L" )', "-000001234" }, ;
      { 'Transform( -41, "@L 9999" )', "-041" }, ;
      { 'Transform( 0, "@L 999" )', "000" }, ;
      { 'Transform( 3.5, "@0 999.99" )', "003.50" } } )

   nFail += Check( "@R, lowercase letters, tab, dots", { ;
      { 'Transform( "abc", "@R x-x" )', "a-b" }, ;
      { 'Transform( "abc", "a!n" )', "aBc" }, ;
      { 'Transform( "a1b2", "nnnn" )', "a1b2" }, ;
      { 'Transform( "abcd", "@! xl" )', "AB" }, ;
      { 'Transform( "abc", "@!" + Chr( 9 ) + "XX" )', "AB" }, ;
      { 'Transform( "ab", "@R XX-XX" )', "ab-  " }, ;
      { 'Transform( 100, "9999." )', " 100." }, ;
      { 'Transform( 12.345, "99.99.9" )', "12.34.5" }, ;
      { 'Transform( 0.5, ".99" )', ".50" } } )

   ? "transform failures:", nFail
RETURN

#include "check.ch"
