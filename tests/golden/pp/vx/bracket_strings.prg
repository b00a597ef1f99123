* [...] strings with quotes inside, where an operand begins.
@ 1, 2 SAY [Don't]
@ 1, 2 SAY [say "hi"] COLOR "W/N"
@ 1, 2 SAY [it's "both"] PICTURE "@!"
? [a'b], a[1], [c]
x := a[ [k] ] + [l'm]
STORE [Don't] TO a, b
* An index stays an index; a lone "[" is still reported.
? a[1][2]
@ 1, 2 SAY [unclosed
