// Comments and continuation read the same from a file and from a host:
// an apostrophe in a comment hides nothing (it's fine).
PROCEDURE Main
   LOCAL n := 1 + ;
            2   // a sum, isn't it
   * an indented comment line with it's apostrophe
   ? "n is", n   && note: don't stop
   ? "a ; in a string", "// and this"
   LOCAL note := "a variable called note"
   note := note + "!"
   ? note
   ? "joined", ;
     "by ;"
RETURN
