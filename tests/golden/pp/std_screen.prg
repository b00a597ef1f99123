* Console and screen output, GET and READ, menus, keyboard (standard commands 63 to 78, 98 to 121)
? "Hello", 1 + 2
?
?? "no line feed"
EJECT
TEXT
ENDTEXT
TEXT TO FILE notes
ENDTEXT
TEXT TO PRINTER
ENDTEXT
CLS
CLEAR SCREEN
@ 5, 10
@ 5, 10 CLEAR
@ 1, 1 CLEAR TO 10, 40
@ 1, 1, 10, 40 BOX "+-+|+-+| " COLOR "W/B"
@ 1, 1, 10, 40 BOX cFrame
@ 1, 1 TO 10, 40 DOUBLE COLOR "GR+/B"
@ 1, 1 TO 10, 40 DOUBLE
@ 1, 1 TO 10, 40 COLOR "W/N"
@ 1, 1 TO 10, 40
@ 1, 2 SAY "x" COLOR "W/N" PICTURE "99"
@ 1, 2 SAY nTotal PICTURE "999.99"
@ 1, 2 SAY "Name:"
@ 1, 2 SAY "Name:" COLOR "W+/B"
@ 3, 4 GET cName
@ 3, 4 GET nAge PICTURE "999" VALID nAge > 0 WHEN lEdit
@ 3, 4 GET cName SEND preBlock := NIL
@ 3, 4 SAY "Name:" GET cName
@ 3, 4 SAY "Age:" PICTURE "@!" GET nAge PICTURE "999"
@ 3, 4 GET nAge RANGE 1, 120
@ 3, 4 GET cName COLOR "W/B,N/W"
@ 3, 4 SAY "x" COLOUR "W/B"
READ SAVE
READ
CLEAR GETS
@ 2, 2 PROMPT "One" MESSAGE "First"
@ 3, 2 PROMPT "Two"
MENU TO nChoice
SAVE SCREEN
RESTORE SCREEN
SAVE SCREEN TO cScreen
RESTORE SCREEN FROM cScreen
WAIT
WAIT "Press a key"
WAIT TO x
WAIT "Key?" TO cKey
ACCEPT "Name? " TO cName
ACCEPT TO cName
INPUT "Number? " TO nNum
KEYBOARD Chr(13)
CLEAR TYPEAHEAD
CLEAR
