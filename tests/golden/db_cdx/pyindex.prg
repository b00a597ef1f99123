// Indexes a table python3-dbf wrote: the production bag and its flag.
USE pyt VIA "DBFCDX" EXCLUSIVE
INDEX ON name TAG name
INDEX ON -qty TAG qty
ORDSETFOCUS("name")
GO TOP
DO WHILE !EOF()
   ?? TRIM(name), ""
   SKIP
ENDDO
ORDSETFOCUS("qty")
GO TOP
? name, qty, memo
CLOSE
USE pyt VIA "DBFCDX"
? ORDCOUNT(), ORDNAME(1), ORDNAME(2)
