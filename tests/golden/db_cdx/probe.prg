// Uses a table whose bag may be damaged: every failure is reported as the
// driver's error, each step goes on, and the records are all still there.
PROCEDURE Main
   LOCAL n, nSum
   RDDSETDEFAULT("DBFCDX")
   ERRORBLOCK({|e| Report(e)})
   Try({|| DBUSEAREA(.F.,, "d",, .F.) }, "use")
   ? "used:", USED(), ORDCOUNT()
   IF !USED()
      USE d VIA "DBFNTX" EXCLUSIVE
   ENDIF
   Try({|| ORDSETFOCUS("name") }, "focus")
   Try({|| Walk(1) }, "walk forwards")
   Try({|| Walk(-1) }, "walk backwards")
   Try({|| DBSEEK("name 0300") }, "seek")
   Try({|| ORDKEYCOUNT() }, "keycount")
   Try({|| DBGOTO(10), _FIELD->name := "changed", DBSKIP(0) }, "replace")
   Try({|| DBAPPEND(), _FIELD->id := 601, _FIELD->name := "appended", DBCOMMIT() }, "append")
   ORDSETFOCUS(0)
   n := 0
   nSum := 0
   GO TOP
   DO WHILE !EOF()
      n++
      nSum += id
      SKIP
   ENDDO
   GO 10
   ? "records:", n, nSum, TRIM(name)
   CLOSE
RETURN

STATIC PROCEDURE Try(bDo, cWhat)
   BEGIN SEQUENCE
      EVAL(bDo)
      ? cWhat + ": done"
   RECOVER
      ?? " in", cWhat
   END SEQUENCE
RETURN

STATIC FUNCTION Report(e)
   ? "error:", e:subSystem, e:genCode, e:subCode, e:description, e:filename
   BREAK(e)
RETURN NIL

// At most twice the table's records: a walk that does not end is a fault.
STATIC PROCEDURE Walk(nDir)
   LOCAL n := 0
   IF nDir > 0
      GO TOP
   ELSE
      GO BOTTOM
   ENDIF
   DO WHILE !EOF() .AND. !BOF() .AND. n <= 2 * LASTREC()
      n++
      SKIP nDir
   ENDDO
   IF n > 2 * LASTREC()
      ? "walk did not end"
   ENDIF
RETURN
