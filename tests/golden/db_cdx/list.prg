// The table in natural order, one "id|name|city|note" a line.
USE people VIA "DBFCDX"
SET ORDER TO 0
DO WHILE !EOF()
   ? LTRIM(STR(id)) + "|" + TRIM(name) + "|" + TRIM(city) + "|" + note
   SKIP
ENDDO
