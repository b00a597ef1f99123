* Repeated clauses of two or more elements: REPLACE without a scope works on
* the current record (assignments), with FOR, WHILE, NEXT, RECORD, REST or ALL
* through DBEval.
REPLACE a WITH 1
REPLACE a WITH 1, b WITH 2
REPLACE a WITH 1, b WITH 2, c WITH 3, d WITH 4, e WITH 5
repl a with 1, b with "x, y"
REPLACE a WITH 1, b WITH 2 FOR x > 1
REPLACE a WITH 1, b WITH 2 WHILE !Eof()
REPLACE a WITH 1, b WITH 2 NEXT 3
REPLACE a WITH 1, b WITH 2 ALL
REPLACE a WITH 1, b WITH 2, c WITH 3, d WITH 4, e WITH 5 FOR lOk
REPLACE a WITH 1 RECORD 7
REPLACE a WITH 1, b WITH 2 REST
* An incomplete last pair fits no entry.
REPLACE a WITH 1, b
* A user rule that ends in a repeated clause of two elements.
#xcommand DEFAULT <v> TO <x> [, <vN> TO <xN>] => <v> := iif(<v> == NIL, <x>, <v>) [, <vN> := iif(<vN> == NIL, <xN>, <vN>)]
DEFAULT a TO 1
DEFAULT a TO 1, b TO 2
DEFAULT a TO 1, b TO 2, c TO {}
