// A light-bar menu, a pick list and two alerts.
PROCEDURE Main()
   LOCAL nChoice := 1, aFruit := {"Apple", "Banana", "Cherry"}
   CLS
   SET WRAP ON
   SET MESSAGE TO 23 CENTER
   @ 2, 2 PROMPT "Open" MESSAGE "Open a file"
   @ 3, 2 PROMPT "Save" MESSAGE "Save the file"
   @ 4, 2 PROMPT "Quit" MESSAGE "Leave"
   MENU TO nChoice
   @ 10, 0 SAY "Menu: " + LTrim(Str(nChoice))
   @ 11, 0 SAY "AChoice: " + LTrim(Str(AChoice(6, 2, 8, 12, aFruit)))
   @ 12, 0 SAY "Alert: " + LTrim(Str(Alert("Delete it?;It cannot be undone", {"Yes", "No"})))
   @ 13, 0 SAY "Again: " + LTrim(Str(Alert("Again?", {"Fine", "No"})))
   @ 14, 0
RETURN
