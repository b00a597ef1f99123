// Ten tags of one production bag kept current while records are appended,
// changed, deleted, recalled and packed: after each step every tag is walked
// forwards and backwards and compared with the order computed here.
#include "set.ch"
STATIC nSeed := 20261225

PROCEDURE Main
   LOCAL i
   RDDSETDEFAULT("DBFCDX")
   DBCREATE("people", {{"ID","N",6,0}, {"NAME","C",14,0}, {"CITY","C",10,0}, {"BORN","D",8,0}, ;
                       {"SCORE","N",8,2}, {"ACTIVE","L",1,0}, {"NOTE","M",10,0}})
   USE people EXCLUSIVE
   FOR i := 1 TO 900
      APPEND BLANK
      Fill(i)
   NEXT
   INDEX ON id TAG id
   INDEX ON name TAG name
   INDEX ON UPPER(city) + name TAG cityname
   INDEX ON born TAG born
   INDEX ON score TAG score DESCENDING
   INDEX ON active TAG active
   INDEX ON name TAG uname UNIQUE
   INDEX ON city TAG rich FOR score > 500
   INDEX ON DTOS(born) + STR(id, 6) TAG bornid
   INDEX ON SUBSTR(name, 3, 5) TAG mid FOR active DESCENDING
   ? "tags:", ORDCOUNT(), ORDBAGNAME(1), ORDNAME(10), ORDKEY(10), ORDFOR(10), ORDDESCEND(10), ORDISUNIQUE(7)
   Check("built")

   FOR i := 901 TO 1200
      APPEND BLANK
      Fill(i)
   NEXT
   Check("appended")

   FOR i := 1 TO 500
      GO RandTo(RECCOUNT())
      IF i % 3 == 0
         REPLACE name WITH Letters(6), score WITH RandTo(150000) / 100 - 500
      ELSEIF i % 3 == 1
         REPLACE city WITH Letters(4), born WITH STOD("19700101") + RandTo(15000), active WITH !active
      ELSE
         REPLACE id WITH RandTo(999999), name WITH LEFT(name, 3) + Letters(5)
      ENDIF
   NEXT
   Check("replaced")

   FOR i := 1 TO 250
      GO RandTo(RECCOUNT())
      DELETE
   NEXT
   Check("deleted")
   SET DELETED ON
   Check("deleted, SET DELETED ON")
   SET DELETED OFF
   FOR i := 1 TO 60
      GO RandTo(RECCOUNT())
      RECALL
   NEXT
   Check("recalled")

   CLOSE
   USE people EXCLUSIVE
   ? "reopened:", ORDCOUNT(), INDEXORD(), ORDNAME(1), ORDNAME(5), ORDDESCEND("score"), ORDFOR("rich")
   Check("reopened")
   PACK
   ? "packed:", RECCOUNT()
   Check("packed")
   REINDEX
   Check("reindexed", .T.)
   SeekTests()
   CLOSE
RETURN

// Sets record i's fields from the generator.
STATIC PROCEDURE Fill(i)
   REPLACE id WITH i * 7 % 1000, name WITH Letters(3 + i % 5), city WITH Letters(2 + i % 3), ;
           born WITH STOD("19500101") + RandTo(25000), score WITH RandTo(150000) / 100 - 500, ;
           active WITH i % 3 != 0, note WITH "note " + LTRIM(STR(i))
RETURN

STATIC FUNCTION RandTo(n)
   nSeed := (nSeed * 1103515245 + 12345) % 2147483648
RETURN INT(nSeed / 16) % n + 1

STATIC FUNCTION Letters(n)
   LOCAL c := "", i
   FOR i := 1 TO n
      c += SUBSTR("aeioubcdfgklmnprst", RandTo(18), 1)
   NEXT
RETURN UPPER(LEFT(c, 1)) + SUBSTR(c, 2)

// Every tag against its expected order; lExact: UNIQUE tags hold exactly
// the first record of each key (true of a fresh build only).
STATIC PROCEDURE Check(cStep, lExact)
   LOCAL nTag, cBad := ""
   FOR nTag := 1 TO ORDCOUNT()
      IF !CheckTag(nTag, lExact == .T.)
         cBad += " " + ORDNAME(nTag)
      ENDIF
   NEXT
   ORDSETFOCUS(0)
   ? PADR(cStep + ":", 26), IIF(EMPTY(cBad), "all " + LTRIM(STR(ORDCOUNT())) + " tags in order", "out of order:" + cBad)
RETURN

STATIC FUNCTION CheckTag(nTag, lExact)
   LOCAL cKey := ORDKEY(nTag), cFor := ORDFOR(nTag), lDesc := ORDDESCEND(nTag)
   LOCAL lUnique := ORDISUNIQUE(nTag), aWant := {}, aGot := {}, aBack := {}, i, x
   ORDSETFOCUS(0)
   GO TOP
   DO WHILE !EOF()
      IF EMPTY(cFor) .OR. &cFor
         AADD(aWant, {&cKey, RECNO()})
      ENDIF
      SKIP
   ENDDO
   ASORT(aWant,,, {|a, b| IIF(a[1] == b[1], IIF(lDesc, a[2] > b[2], a[2] < b[2]), IIF(lDesc, a[1] > b[1], a[1] < b[1]))})
   ORDSETFOCUS(nTag)
   GO TOP
   DO WHILE !EOF()
      AADD(aGot, {&cKey, RECNO()})
      SKIP
   ENDDO
   GO BOTTOM
   DO WHILE !BOF()
      AADD(aBack, RECNO())
      SKIP -1
   ENDDO
   IF LEN(aBack) != LEN(aGot)
      RETURN .F.
   ENDIF
   FOR i := 1 TO LEN(aGot)
      IF aBack[LEN(aGot) + 1 - i] != aGot[i][2] .OR. (!SET(_SET_DELETED) .AND. ORDKEYCOUNT() != LEN(aGot))
         RETURN .F.
      ENDIF
   NEXT
   IF lUnique
      // Keys strictly in order, each the key of its record; a fresh build
      // holds the first record of every key.
      FOR i := 2 TO LEN(aGot)
         IF !(aGot[i - 1][1] < aGot[i][1])
            RETURN .F.
         ENDIF
      NEXT
      IF lExact
         x := {}
         FOR i := 1 TO LEN(aWant)
            IF i == 1 .OR. !(aWant[i][1] == aWant[i - 1][1])
               AADD(x, aWant[i])
            ENDIF
         NEXT
         aWant := x
      ELSE
         RETURN .T.
      ENDIF
   ENDIF
   IF LEN(aWant) != LEN(aGot)
      RETURN .F.
   ENDIF
   FOR i := 1 TO LEN(aGot)
      IF !(aGot[i][1] == aWant[i][1]) .OR. aGot[i][2] != aWant[i][2]
         RETURN .F.
      ENDIF
   NEXT
RETURN .T.

STATIC PROCEDURE SeekTests()
   LOCAL cName, x1, dBorn
   ORDSETFOCUS("name")
   GO 17
   cName := name
   SEEK cName
   ? "seek name:", FOUND(), name == cName, EOF()
   SEEK LEFT(cName, 2)
   ? "seek prefix:", FOUND(), LEFT(name, 2) == LEFT(cName, 2)
   SEEK "zzz"
   ? "seek past:", FOUND(), EOF()
   SET SOFTSEEK ON
   SEEK "A"
   ? "softseek A:", FOUND(), EOF(), RECNO() == FirstRec()
   SEEK "zzz"
   ? "softseek past:", FOUND(), EOF()
   SET SOFTSEEK OFF
   ORDSETFOCUS("score")
   GO TOP
   x1 := score
   GO BOTTOM
   ? "score desc:", x1 >= score, ORDKEYCOUNT() == RECCOUNT()
   SEEK 0
   ? "seek 0 desc:", score <= 0 .OR. EOF()
   ORDSETFOCUS("born")
   GO 5
   dBorn := born
   GO TOP
   SEEK dBorn
   ? "seek date:", FOUND(), born == dBorn
RETURN

STATIC FUNCTION FirstRec()
   LOCAL n
   GO TOP
   n := RECNO()
RETURN n
