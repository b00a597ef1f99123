PROCEDURE Main()
   LOCAL n := 1, a := {1, 2, 3}
   Bump(@n)
   ? "by ref", n
   Fill(a)
   ? "array arg", a[1]
   PRIVATE cShared := "main"
   Show()
   ? "after show", cShared
   SET EXACT OFF
   ? "abc" = "ab", "ab" = "abc", "abc" == "ab"
   SET EXACT ON
   ? "abc" = "ab", "abc " = "abc"
   ? Len(Space(3)), "[" + Space(3) + "]"
   ? Str(Val("12.5") * 2), Int(7 / 2), 7 % 3, 2 ** 10
RETURN
PROCEDURE Bump(x)
   x := x + 41
RETURN
PROCEDURE Fill(arr)
   arr[1] := "filled"
RETURN
PROCEDURE Show()
   ? "show sees", cShared
   cShared := "changed by show"
RETURN
