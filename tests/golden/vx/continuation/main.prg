x := 1 + ;
    2
y := "a;b" // comment
z := 3 + ; // note
   4
w := 5 + ; && note
   6