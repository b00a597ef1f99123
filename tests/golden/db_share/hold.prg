// Holds the table open exclusively until the file "release" appears.
USE shared EXCLUSIVE
MEMOWRIT("held", "1")
DO WHILE !FILE("release")
  INKEY(0.05)
ENDDO
CLOSE
