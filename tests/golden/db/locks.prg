// Record locks of a shared table: APPEND BLANK locks the new record and
// releases the others unless told not to; under a file lock appends need
// no record lock.
DBCREATE("lk", {{"N","N",5,0}})
USE lk SHARED
APPEND BLANK
APPEND BLANK
? DBRLOCKLIST()[1], LEN(DBRLOCKLIST())
DBAPPEND(.F.)
? LEN(DBRLOCKLIST())
? FLOCK()
APPEND BLANK
_FIELD->n := 5
? NETERR(), LEN(DBRLOCKLIST()), DBINFO(20), RECCOUNT(), n
CLOSE
