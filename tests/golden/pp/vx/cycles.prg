* One #translate at the start of several statements is no cycle.
#translate FOO <x> => bar(<x>)
FOO 1 ; FOO 2 ; FOO 3
* Many uses of one define, many statements: within the budget.
#define D 1
x := {D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D}
a := 1 ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b ; b
* A genuine cycle drops its own line only.
#define A B
#define B A
? A
? 'after the define cycle'
#translate T => T
T ; ? 'same line'
? 'after T'
#translate LOOP => x ; LOOP
LOOP
? 'end'
