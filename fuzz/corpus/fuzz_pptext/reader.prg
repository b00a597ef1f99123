// && after a trailing ; keeps the continuation; a line that does not
// compile before the first routine drops only that line; the last line ends
// in a comment without a line end.
x := ((
PROCEDURE Main
   LOCAL n := 1 + ; && more follows
            2
   ? "n is", n
   ? "last line" // no line end after this