// Record lock and APPEND BLANK against another process's file lock.
USE shared SHARED
GO 1
? "rlock:", RLOCK(), "flock:", FLOCK()
APPEND BLANK
? "append:", NETERR(), RECCOUNT()
