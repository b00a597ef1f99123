// = assigns for every target a statement can assign.
PROCEDURE Main
   LOCAL a := { 1, 2, { 3, 4 } }, i := 1, o
   PRIVATE x := 0
   a[i+1] = 9
   a[3,1] = 30
   a[Len(a)][2] = 99
   M->x = 1
   o := ErrorNew()
   o:cargo = 5
   i = i + 1
   ? a[2], a[3][1], a[3][2], x, o:cargo, i
   i == 5
   i + 1 = 3
   ? i
RETURN
