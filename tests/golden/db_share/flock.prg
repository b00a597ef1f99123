// Holds a file lock on the shared table until the file "release" appears.
USE shared SHARED
? FLOCK()
MEMOWRIT("held", "1")
DO WHILE !FILE("release")
  INKEY(0.05)
ENDDO
CLOSE
