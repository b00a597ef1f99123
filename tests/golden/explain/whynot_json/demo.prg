* A user command with optional and repeatable clauses, a define with
* parameters and a standard command.
#xcommand BUTTON <name> [PROMPT <p>] [ACTION <a>] [COLOR <c>] => ;
   <name> := MakeButton( <"name">, <p>, <{a}> [, <c>] )
#define CLAMP(v, lo, hi) Max(lo, Min(hi, v))

BUTTON oOk PROMPT "OK" COLOR "W/B" ACTION Save() COLOR "N/W"
nSize := CLAMP(nWant, 1, 80)   // a comment the report does not show
@ 2, 3 SAY "Name:" GET cName PICTURE "@!"
BUTTON oNo PROMT "No"
