// Damaged files: a table cut short opens with its intact records, a memo
// pointer beyond the memo file reads as an empty memo, an index whose root
// lies beyond its file is refused, a header whose sizes disagree is refused
// as corrupt, and a missing memo file is an open error.
ErrorBlock({|e| QOut("error:", e:subSystem + "/" + LTRIM(STR(e:subCode)), e:description, e:filename), Break(NIL)})
DBCREATE("cut", {{"N","N",5,0},{"M","M",10,0}})
USE cut
FOR i := 1 TO 5
  APPEND BLANK
  _FIELD->n := i
  _FIELD->m := "memo " + STR(i, 1)
NEXT
INDEX ON n TO cutn
nHeader := HEADER()
nRecord := RECSIZE()
CLOSE
// Cut the table in the middle of its fourth record.
h := FOPEN("cut.dbf")
c := SPACE(nHeader + 3 * nRecord + 5)
FREAD(h, @c, LEN(c))
FCLOSE(h)
h := FCREATE("cut.dbf")
FWRITE(h, c)
FCLOSE(h)
USE cut
? "cut:", RECCOUNT()
GO TOP
DO WHILE !EOF()
  ?? "", n
  SKIP
ENDDO
GO 2
? "memo:", "[" + m + "]"
CLOSE
// A memo pointer beyond the memo file.
h := FOPEN("cut.dbf", 2)
FSEEK(h, nHeader + nRecord + 6)
FWRITE(h, "    999999")
FCLOSE(h)
USE cut
GO 2
? "far memo:", "[" + m + "]", n
// An index whose root page lies beyond the file.
h := FOPEN("cutn.ntx", 2)
FSEEK(h, 4)
FWRITE(h, I2BIN(0) + I2BIN(4096))
FCLOSE(h)
SET INDEX TO cutn
? "order after a bad index:", INDEXORD()
CLOSE
// A record length that disagrees with the fields.
h := FOPEN("cut.dbf", 2)
FSEEK(h, 10)
FWRITE(h, I2BIN(99))
FCLOSE(h)
USE cut
? "used:", USED()
// The memo file gone.
DBCREATE("nomemo", {{"M","M",10,0}})
FERASE("nomemo.dbt")
USE nomemo
? "used:", USED()
? "done"
