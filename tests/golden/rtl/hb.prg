// The extension functions that programs call behind #ifdef __HARBOUR__.
PROCEDURE Main()
   LOCAL nFail := 0, cPath := "", cName := "", cExt := "", nStart
   PRIVATE xVar, nVar := 1, cFound := "", aTok

#ifdef __HARBOUR__
   ? "__HARBOUR__ is defined"
#endif

   nFail += Check( "types and defaults", { ;
      { 'HB_IsNil( NIL )', ".T." }, ;
      { 'HB_IsNil( 0 )', ".F." }, ;
      { 'HB_IsNumeric( 1.5 ) .AND. HB_IsNumeric( 2 )', ".T." }, ;
      { 'HB_IsNumeric( "1" )', ".F." }, ;
      { 'HB_IsString( "a" ) .AND. !HB_IsString( 1 )', ".T." }, ;
      { 'HB_IsArray( {} ) .AND. !HB_IsArray( "a" )', ".T." }, ;
      { 'HB_IsLogical( .F. ) .AND. !HB_IsLogical( NIL )', ".T." }, ;
      { 'HB_IsDate( Date() ) .AND. !HB_IsDate( "20240101" )', ".T." }, ;
      { 'HB_IsBlock( {|| 1 } ) .AND. !HB_IsBlock( {} )', ".T." }, ;
      { 'HB_IsObject( ErrorNew() ) .AND. !HB_IsObject( {} )', ".T." }, ;
      { '( HB_Default( @xVar, 5 ), xVar )', "         5" }, ;
      { '( HB_Default( @xVar, "a" ), xVar )', "a" }, ;
      { '( HB_Default( @nVar, 7.5 ), nVar )', "         1" }, ;
      { '( HB_Default( @nVar, NIL ), nVar )', "         1" }, ;
      { 'HB_Symbol_Unused( noSuchVariable )', "NIL" }, ;
      { 'HB_Symbol_Unused( 1, Left( 1, 1 ) )', "NIL" } } )

   nFail += Check( "text", { ;
      { 'HB_NToS( 12.50 )', "12.50" }, ;
      { 'HB_NToS( -5 )', "-5" }, ;
      { 'HB_NToS( 1 / 4 )', "0.25" }, ;
      { 'HB_NToS( "5" )', "" }, ;
      { 'HB_EoL() == Chr( 10 )', ".T." }, ;
      { 'HB_OSNewLine() == HB_EoL()', ".T." }, ;
      { 'HB_ValToStr( 5 )', "         5" }, ;
      { 'HB_ValToStr( .T. )', ".T." }, ;
      { 'HB_ValToStr( NIL )', "NIL" }, ;
      { 'HB_LeftEq( "abcdef", "abc" )', ".T." }, ;
      { 'HB_LeftEq( "abcdef", "abd" )', ".F." }, ;
      { 'HB_LeftEq( "ab", "abc" )', ".F." }, ;
      { 'HB_LeftEq( "ab", "" )', ".T." }, ;
      { 'HB_LeftEq( 1, "a" )', "Error BASE/1071" }, ;
      { '( aTok := HB_ATokens( "  a b  c " ), Len( aTok ) )', "         3" }, ;
      { 'aTok[ 3 ]', "c" }, ;
      { '( aTok := HB_ATokens( "a,,b", "," ), Len( aTok ) )', "         3" }, ;
      { 'aTok[ 2 ] == "" .AND. aTok[ 3 ] == "b"', ".T." }, ;
      { 'Len( HB_ATokens( "a;b;", ";" ) )', "         3" }, ;
      { '( aTok := HB_ATokens( [x "a b" y], " ", .T. ), Len( aTok ) )', "         3" }, ;
      { 'aTok[ 2 ]', '"a b"' }, ;
      { "Len( HB_ATokens( [x 'a b' y], ' ', .T., .T. ) )", "         4" }, ;
      { '( aTok := HB_ATokens( "l1" + Chr( 13 ) + Chr( 10 ) + "l2" + Chr( 10 ) + "l3", .T. ), Len( aTok ) )', "         3" }, ;
      { 'aTok[ 2 ]', "l2" }, ;
      { 'Len( HB_ATokens( "" ) )', "         0" }, ;
      { 'Len( HB_ATokens( 5 ) )', "         0" }, ;
      { 'HB_StrFormat( "%d-%s", 42, "x" )', "42-x" }, ;
      { 'HB_StrFormat( "[%5d][%-5d][%05d]", 42, 42, -42 )', "[   42][42   ][-0042]" }, ;
      { 'HB_StrFormat( "[%+d][% d]", 7, 7 )', "[+7][ 7]" }, ;
      { 'HB_StrFormat( "%.2f|%8.3f|%f", 3.14159, -2.5, 1 )', "3.14|  -2.500|1.000000" }, ;
      { 'HB_StrFormat( "%x %X %04x", 255, 255, 10 )', "ff FF 000a" }, ;
      { 'HB_StrFormat( "%s %s %s %.2s", 5, .T., NIL, "abc" )', "5 .T. NIL ab" }, ;
      { 'HB_StrFormat( "100%% %c", 65 )', "100% A" }, ;
      { 'HB_StrFormat( "%q %", 1 )', "%q %" }, ;
      { 'HB_StrFormat( 5 )', "Error BASE/1099" }, ;
      { 'HB_NumToHex( 255 )', "FF" }, ;
      { 'HB_NumToHex( 255, 4 )', "00FF" }, ;
      { 'HB_NumToHex( 0 )', "0" }, ;
      { 'HB_NumToHex( -1 )', "FFFFFFFFFFFFFFFF" }, ;
      { 'HB_HexToNum( "FF" )', "       255" }, ;
      { 'HB_HexToNum( "7fffFFFF" )', "2147483647" }, ;
      { 'HB_HexToNum( "G1" )', "         0" }, ;
      { 'HB_HexToNum( HB_NumToHex( 123456789 ) )', " 123456789" } } )

   nFail += Check( "bits and numbers", { ;
      { 'HB_BitAnd( 12, 10 )', "         8" }, ;
      { 'HB_BitAnd( 15, 7, 3 )', "         3" }, ;
      { 'HB_BitOr( 12, 10, 1 )', "        15" }, ;
      { 'HB_BitXor( 12, 10 )', "         6" }, ;
      { 'HB_BitNot( 0 )', "        -1" }, ;
      { 'HB_BitShift( 1, 4 )', "        16" }, ;
      { 'HB_BitShift( 256, -4 )', "        16" }, ;
      { 'HB_BitShift( -16, -2 )', "        -4" }, ;
      { 'HB_BitShift( 1, 64 )', "         0" }, ;
      { 'HB_BitAnd( 1 )', "Error BASE/1089" }, ;
      { 'HB_BitOr( "1", 2 )', "Error BASE/1089" }, ;
      { 'HB_RandomInt( 5, 5 )', "         5" }, ;
      { 'HB_RandomInt( 3 ) >= 1 .AND. HB_RandomInt( 3 ) <= 3', ".T." }, ;
      { 'AScan( { 0, 1 }, HB_RandomInt() ) > 0', ".T." }, ;
      { 'HB_Random() >= 0 .AND. HB_Random() < 1', ".T." }, ;
      { 'HB_Random( 10, 20 ) >= 10 .AND. HB_Random( 10, 20 ) < 20', ".T." }, ;
      { 'HB_MilliSeconds() > 1700000000000', ".T." }, ;
      { 'ValType( HB_DateTime() )', "D" }, ;
      { 'HB_DateTime() == Date()', ".T." }, ;
      { 'DToS( HB_DateTime( 2024, 2, 29 ) )', "20240229" }, ;
      { 'HB_Version() == Version()', ".T." }, ;
      { 'ValType( HB_Version( 3 ) )', "N" }, ;
      { 'HB_Compiler() == HB_Version( 1 )', ".T." } } )

   nFail += Check( "files", { ;
      { 'HB_PS()', "/" }, ;
      { 'HB_MemoWrit( "memo.txt", "abc" )', ".T." }, ;
      { 'HB_MemoRead( "memo.txt" )', "abc" }, ;
      { 'MemoWrit( "eof.txt", "abc" )', ".T." }, ;
      { 'Len( HB_MemoRead( "eof.txt" ) )', "         4" }, ;
      { 'Len( MemoRead( "eof.txt" ) )', "         3" }, ;
      { 'HB_FileExists( "memo.txt" )', ".T." }, ;
      { '( HB_FileExists( "memo.txt", @cFound ), cFound )', "memo.txt" }, ;
      { 'HB_FileExists( "nothere.txt" )', ".F." }, ;
      { 'HB_FileExists( "subdir" )', ".F." }, ;
      { 'HB_DirExists( "subdir" )', ".T." }, ;
      { 'HB_DirExists( "memo.txt" )', ".F." }, ;
      { '( MemoWrit( "tab.dbf", "t" ), MemoWrit( "tab.dbt", "m" ), MemoWrit( "tab.ntx", "i" ), HB_DbExists( "tab" ) )', ".T." }, ;
      { 'HB_DbExists( "tab.dbf" ) .AND. HB_DbExists( "tab", "tab" ) .AND. !HB_DbExists( "other" )', ".T." }, ;
      { 'HB_DbDrop( "tab", "tab" )', ".T." }, ;
      { 'File( "tab.ntx" ) .OR. !File( "tab.dbf" )', ".F." }, ;
      { 'HB_DbDrop( "tab" )', ".T." }, ;
      { 'File( "tab.dbf" ) .OR. File( "tab.dbt" )', ".F." }, ;
      { 'HB_DbDrop( "tab" )', ".F." }, ;
      { 'HB_DbExists( "subdir" )', ".F." }, ;
      { 'HB_FNameMerge( "dir/", "name", ".ext" )', "dir/name.ext" } } )

   HB_FNameSplit( "/tmp/some/file.prg", @cPath, @cName, @cExt )
   ? "HB_FNameSplit:", cPath, cName, cExt
   nStart := HB_MilliSeconds()
   ? "milliseconds go forward:", HB_MilliSeconds() >= nStart
   ? "extension failures:", nFail
RETURN

#include "check.ch"
