x := 1
y := 2 // no eol