* Worked examples and one case of each family, expected text written by hand
STORE 1 TO a, b, c
@ 1, 2 SAY "x" COLOR "W/N" PICTURE "99"
REPLACE a WITH 1, b WITH 2 FOR x > 1 .AND. y < 2 WHILE z
WAIT TO x
SET ECHO ON
ENDDO
ENDFOR
ENDFOR i
SET RELATION TO a INTO b ADDITIVE
SUM a, b TO x, y
SET EXACT ON
SET EXACT (lOn)
set exac off
SET DATE BRITISH
SET COLOR TO
SET COLOUR TO W/B
? "Hello", 1+2
?
CLEAR
COPY TO f
COPY TO f SDF
RUN := 5
RUN dir
! dir
DO WHILE x < 10
END SEQUENCE
DO report.PRG
GO TOP
SKIP 3
? _SET_COUNT, _SET_CH
RELEASE ALL
CLEAR MEMORY
@ 3, 4 GET cName
