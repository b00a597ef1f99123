* switches: -R
* __PREPROCESS() preprocesses a text with the rules in force while the
* script runs; directives in the text add rules.
? __PREPROCESS( "SET EXACT ON" )
? __PREPROCESS( "REPLACE a WITH 1, b WITH 2" )
? __PREPROCESS( "#command GREET <x> => QOut( 'hello', <x> )" + Chr(10) + "GREET 1" )
? __PREPROCESS( "GREET 2 ; ? 3" )
? Len( __PREPROCESS( "" ) ), ValType( __PREPROCESS( 5 ) )
* __HRBRUN() is not supported: a clear error, substitutable.
ErrorBlock( {|e| QOut( e:subSystem, e:genCode, e:operation, e:description ), "substitute"} )
? __HRBRUN( "module.hrb" )
