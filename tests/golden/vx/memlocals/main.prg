STATIC sFile := "file-wide"
PROCEDURE Main()
   LOCAL lc := "local"
   PRIVATE pv := "private"
   PUBLIC gv := "public"
   SAVE TO m ALL
   pv := "changed"
   RESTORE FROM m
   ? lc, sFile, Type("pv"), Type("gv")
   ? Len(MemoRead("m.mem")) / 32
RETURN
