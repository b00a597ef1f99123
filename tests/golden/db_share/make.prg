PARAMETERS cTable
DBCREATE(cTable, {{"WHO","C",5,0},{"N","N",10,0}})
