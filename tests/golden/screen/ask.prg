// Without a terminal the keys come from standard input: a pipe drives
// INKEY, ACCEPT, INPUT and WAIT, and its end makes INKEY(0) return 0.
PROCEDURE Main()
   LOCAL cName, nYear, cKey
   ? "keys:", Inkey(0), Inkey(0), Inkey(0)
   ACCEPT "Name? " TO cName
   INPUT "Year? " TO nYear
   WAIT "Key? " TO cKey
   ? "Hello", cName, nYear + 1, cKey
   ? "at the end:", Inkey(0), Inkey(1), NextKey()
   @ 5, 3 SAY "positioned"
RETURN
