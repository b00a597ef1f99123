* Statement closers, DO and CALL, STORE (standard commands 1 to 12)
DO WHILE x < 10
END x
END SEQUENCE
ENDSEQUENCE
ENDDO
ENDDO loop
ENDIF
ENDIF x > 1
ENDCASE
ENDCASE done
ENDFOR
ENDFOR i
NEXT i
NEXT i TO 10 STEP 2
DO report.PRG
DO report.PRG WITH a, b
CALL proc() WITH 1, "x"
CALL proc()
STORE 1 TO a, b, c
STORE "x" TO a
