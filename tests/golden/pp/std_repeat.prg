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
* Nested optional and repeated clauses: after a nested list the outer
* clauses are tried again.
SUM a, b TO x, y
SUM a, b, c TO x, y, z FOR lOk
SUM a TO x
AVERAGE a, b TO x, y
AVERAGE a, b TO x, y WHILE !Eof()
USE t INDEX a, b NEW
USE t INDEX a, b, c ALIAS x NEW EXCLUSIVE
USE t INDEX a
SET RELATION TO a INTO b, c INTO d ADDITIVE
SET RELATION TO a INTO b ADDITIVE
SET RELATION ADDITIVE TO a INTO b, TO c INTO d
* A repetition without its nested IN clause passes NIL for the bag.
DELETE TAG t1 IN bag, t2
DELETE TAG t1, t2 IN b2, t3
DELETE TAG t1 IN b1, t2 IN b2
* An alias in the field name reaches the field of that work area.
REPLACE alias->field WITH x
REPLACE a WITH 1, cust->b WITH 2
* A nested clause inside an optional clause, followed by more of that clause.
#xcommand KEYS [A <a> [B <b>] C <c>] => f(<a>, <b>, <c>)
KEYS A 1 B 2 C 3
KEYS A 1 C 3
KEYS A 1 B 2
