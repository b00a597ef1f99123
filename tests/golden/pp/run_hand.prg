* Run-time statements, expected text written by hand
LOCAL n AS NUMERIC := 0
FOR i = 1 TO 3
FOR i := 1 TO 10 STEP 2
RETURN
FUNCTION Sum( a, b )
FUNCTION Sum()
EXIT PROCEDURE Bye
ENDIF comment
NEXT i
DO report.PRG
ALERT("hi")
x := ALERT("hi")
x := ::nTotal
IF x > 1
ELSE
DO CASE
CASE x == 1
ENDCASE
PRIVATE a, b
EXTERNAL foo
x := PROCLINE(1)
DO WHILE x < 10
END
