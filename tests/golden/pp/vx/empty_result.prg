* A rule with an empty result removes what it matches; its markers keep
* their value slots, so a clause that is not repeatable matches once.
#command FOO <a> [, <b>] =>
FOO 1
FOO 1, 2
FOO 1, 2, 3
#command ECHO <*x*> =>
ECHO anything at all
? "end"
