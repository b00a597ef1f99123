// Tables the bulk commands write from a DBFCDX area keep their memos in FPT
// files, as the driver does.
DBCREATE("src", {{"NAME","C",8,0}, {"QTY","N",4,0}, {"NOTE","M",10,0}}, "DBFCDX")
USE src VIA "DBFCDX" EXCLUSIVE
APPEND BLANK
REPLACE name WITH "pear", qty WITH 3, note WITH "green and long"
APPEND BLANK
REPLACE name WITH "apple", qty WITH 12, note WITH "red"
INDEX ON name TAG name
COPY TO dst
SORT TO srt ON qty /D
COPY TO one FOR qty > 5
USE
? "memo files:", FILE("dst.fpt"), FILE("dst.dbt"), FILE("srt.fpt"), FILE("srt.dbt"), FILE("one.fpt")
USE srt VIA "DBFCDX"
? RDDNAME(), name, note
USE
?
