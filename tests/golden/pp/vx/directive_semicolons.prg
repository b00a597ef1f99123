* A ";" in a directive written on one line belongs to the directive.
#command SWAP <a>, <b> => tmp := <a> ; <a> := <b> ; <b> := tmp
SWAP x, y
#xtranslate TWICE(<v>) => <v>++ ; <v>++
TWICE(n)
#command CHECK <c> [ELSE <e>] => IF <c> ; ? "yes" ; [ELSE ; ? <e> ;] END
CHECK a > 1
CHECK a > 1 ELSE "no"
#define PAIR 1 ; 2
x := PAIR
* Continued directive lines still join, and statements keep their split.
#command SHOW <a> => ;
   QOut( <a> ) ; QOut( "done" )
SHOW 7
a := 1 ; b := 2
