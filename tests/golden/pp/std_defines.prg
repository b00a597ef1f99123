* Defines of the standard set, and what user directives add to them
? _SET_EXACT, _SET_DATEFORMAT, _SET_SCROLLBREAK, _SET_COUNT
x := _SET_CH
x := _DFSET("dd/mm/yyyy", "dd/mm/yy")
x := "_SET_EXACT"
x := _set_exact
#define MAX(a,b) iif(a>b,a,b)
? MAX(1,2), MAX
#command HELLO <x> => QOut( "Hello", <x> )
HELLO "world"
#translate FOO <a> [TO <b>] => bar(<a>, <b>)
x := FOO 1 TO 2, 3
SET EXACT ON ; SET FIXED OFF
