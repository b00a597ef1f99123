// A table and its production bag for the damage cases: 600 records, a
// character tag deep enough for interior pages and a numeric one.
RDDSETDEFAULT("DBFCDX")
DBCREATE("d", {{"ID","N",5,0}, {"NAME","C",20,0}})
USE d EXCLUSIVE
FOR i := 1 TO 600
   APPEND BLANK
   REPLACE id WITH i, name WITH "name " + STRZERO((i * 389) % 600, 4)
NEXT
INDEX ON name TAG name
INDEX ON id TAG id
? RECCOUNT(), ORDCOUNT(), ORDKEYCOUNT("name")
CLOSE
