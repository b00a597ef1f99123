x := note + 1 && the rest goes
NOTE a comment line
	note this one too (a tab before it)
note := 2
y := a/b*c // after code
z := a/*inline*/+ b
* a star comment
w := x*2&y  &&z
s := "a && b // c" + 'd /* e' + [f // g]
a[1] := b[ "x" ] + c()[2] + "q"[1]
hb := Chr(196)+Chr(205) ; ok := .T.
d := 1 + ;
     2 ; e := 3
café := "é" + ;
   
tail := 9
