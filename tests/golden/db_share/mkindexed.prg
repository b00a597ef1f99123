// A table with an index, for two writers sharing both.
DBCREATE("sh", {{"WHO","C",5,0},{"N","N",10,0}})
USE sh
INDEX ON STR(n, 10) + who TO shn
CLOSE
