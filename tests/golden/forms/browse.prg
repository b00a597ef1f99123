// A browse over an array, driven by the keys as a Clipper program does.
PROCEDURE Main()
   LOCAL aData := {{"Apple", 1.5}, {"Banana", 0.25}, {"Cherry", 12}, {"Date", 3}, {"Elder", 7}}
   LOCAL nRow := 1, oB, nKey
   CLS
   oB := TBrowseNew(2, 2, 6, 40)
   oB:headSep := "-+-"
   oB:colSep := " | "
   oB:goTopBlock := {|| nRow := 1}
   oB:goBottomBlock := {|| nRow := Len(aData)}
   oB:skipBlock := {|n| Skipper(n, @nRow, Len(aData))}
   oB:addColumn(TBColumnNew("Fruit", {|| aData[nRow, 1]}))
   oB:addColumn(TBColumnNew("Price", {|| aData[nRow, 2]}))
   oB:getColumn(1):width := 10
   oB:getColumn(2):picture := "99.99"
   DO WHILE .T.
      DO WHILE !oB:stabilize()
      ENDDO
      @ 10, 0 SAY "At " + aData[nRow, 1] + Space(10)
      nKey := Inkey(0)
      IF nKey == 27 .OR. nKey == 0
         EXIT
      ENDIF
      oB:applyKey(nKey)
   ENDDO
   @ 12, 0 SAY "Row " + LTrim(Str(nRow)) + " col " + LTrim(Str(oB:colPos))
   @ 13, 0
RETURN

FUNCTION Skipper(n, nRow, nLast)
   LOCAL nOld := nRow
   nRow := Max(1, Min(nLast, nRow + n))
RETURN nRow - nOld
