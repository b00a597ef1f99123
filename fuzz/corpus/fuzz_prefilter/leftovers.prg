#xtranslate FOO <a> => f(<a>)
#xtranslate FOO <a> BAR => g(<a>)
x := FOO 1,  2
#xcommand ZZ <a> BAR => z(<a>)
ZZ 1 ,x ; [k] := 2
@ 1, 2 SAY [unclosed
x := f( [abc, 2 )
