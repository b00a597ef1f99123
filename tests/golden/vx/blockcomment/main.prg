a := 1 /* start
two
three
four
five */ b := 2
c := a/*x*/b
