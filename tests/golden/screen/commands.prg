// The console commands on the capture driver, whose final screen vx prints.
PROCEDURE Main()
   LOCAL cSaved, cName
   SET COLOR TO W+/B, N/W
   CLEAR SCREEN
   @ 0, 0 SAY "Colour " + SetColor()
   @ 1, 0 SAY 1234.567 PICTURE "@E 9,999.99"
   @ 1, 20 SAY "upper" PICTURE "@!" COLOR "GR+/R"
   @ 2, 0, 5, 10 BOX "12345678 "
   @ 2, 12 TO 5, 22 DOUBLE
   @ 2, 24 TO 5, 34
   @ 3, 25 SAY "inside"
   @ 7, 0 SAY Replicate("x", 40)
   @ 7, 5 CLEAR TO 7, 9
   @ 7, 30
   SAVE SCREEN TO cSaved
   @ 9, 0 SAY "gone after RESTORE"
   RESTORE SCREEN FROM cSaved
   SAVE SCREEN
   CLS
   RESTORE SCREEN
   SET CURSOR OFF
   @ 9, 0 SAY "cursor " + LTrim(Str(SetCursor()))
   KEYBOARD "abc"
   CLEAR TYPEAHEAD
   KEYBOARD "Ann" + Chr(13)
   @ 10, 0 SAY ""
   ACCEPT "Name: " TO cName
   @ 12, 0 SAY "Hello " + cName
   SET KEY -1 TO ShowF2
   KEYBOARD Chr(253) + "y"
   hb_KeyPut(-1)
   ? Inkey(), Inkey(), HB_SetKeyCheck(Inkey(), "x", 1, "")
   SET DEVICE TO PRINTER
   SET PRINTER TO commands.prn
   @ 2, 3 SAY "to the printer"
   SET PRINTER TO
   SET DEVICE TO SCREEN
   @ 20, 0 SAY Chr(1) + Chr(2) + Chr(3) + Chr(176) + Chr(219)
RETURN

PROCEDURE ShowF2(p, l, v)
   @ 15, 0 SAY "F2 from " + p
RETURN
