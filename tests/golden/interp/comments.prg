* a star comment line
PROCEDURE Main()
   LOCAL c := "a // b && c"   // a note
   ? c  && another note
   /* a block
      comment over
      three lines */
   ? "line", ProcLine()
   ? "x" ; ? "y"
   ? 'semi;colon'
RETURN
