// A host asks TInterpreter:Explain about one line of a script.
LOCAL o := TInterpreter():New(), a, s, i
o:SetScript('#xcommand SHOW <x> [COLOUR <c>] => QOut( <x>, <c> )' + Chr(10) + ;
            'SHOW 1 COLOUR 2' + Chr(10) + '* a comment line' + Chr(10) + 'SHOW 1 COLOR 2')
a := o:Explain(2)
? a[1], a[2], "->", a[4]
FOR i := 1 TO Len(a[3])
   s := a[3][i]
   ? " ", s[1], s[2], s[3], s[4], s[5], s[7]
   IF Len(s[6]) > 0
      ? "   ", s[6][1][1], "=", s[6][1][2]
   ENDIF
NEXT
a := o:Explain(4, "SHOW")
? a[5][1][1], a[5][1][2], a[5][1][4]
? a[5][1][5][1][1], a[5][1][5][1][2]
? a[5][1][5][1][3]
? Len(o:Explain(3)[3]), ValType(o:Explain(5)), ValType(o:Explain("x")), Len(o:Explain())
? o:GetPPO()
