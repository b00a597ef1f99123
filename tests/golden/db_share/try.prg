// Opens the table shared and exclusively, reporting NETERR() each time.
USE shared SHARED
? "shared:", NETERR(), USED()
USE shared EXCLUSIVE
? "exclusive:", NETERR(), USED()
