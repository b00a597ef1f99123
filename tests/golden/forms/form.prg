// A data-entry form: four GETs with pictures, a VALID and a RANGE.
// Arrows move between the fields, Enter goes on, Ctrl+W or PgDn saves,
// Esc leaves without saving.
#include "inkey.ch"

PROCEDURE Main()
   LOCAL cName := Space(20), nAge := 0, dJoined := CToD(""), lMember := .F.
   LOCAL GetList := {}

   CLS
   @ 1, 2 SAY "New customer"
   @ 3, 2 SAY "Name   " GET cName PICTURE "@!" VALID !Empty(cName)
   @ 4, 2 SAY "Age    " GET nAge PICTURE "999" RANGE 1, 120
   @ 5, 2 SAY "Joined " GET dJoined
   @ 6, 2 SAY "Member " GET lMember PICTURE "Y"
   READ

   IF LastKey() == K_ESC
      @ 8, 2 SAY "Cancelled"
   ELSE
      @ 8, 2 SAY "Saved: " + Trim(cName) + ", " + LTrim(Str(nAge)) + ", " + ;
         DToC(dJoined) + iif(lMember, ", member", "")
   ENDIF
   @ 10, 0
RETURN
