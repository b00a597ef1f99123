// 1,000,000 inline-method sends and 1,000,000 data reads (with writes) on
// an instance of a class made with the class functions.
PROCEDURE Main
   LOCAL o := TCounter(), i, n := 0
   FOR i := 1 TO 1000000
      n := o:Inc( n )
   NEXT
   FOR i := 1 TO 1000000
      o:nTotal := o:nTotal + 1
   NEXT
   QOut( LTrim( Str( n ) ) + " " + LTrim( Str( o:nTotal ) ) )
RETURN

FUNCTION TCounter()
   STATIC s_oClass
   IF s_oClass == NIL
      s_oClass := TClass():New( "TCounter", __CLS_PARAM() )
      s_oClass:AddMultiData( , 0, 1, { "nTotal" }, .F. )
      s_oClass:AddInline( "Inc", {|Self, n| n + 1 }, 1 )
      s_oClass:Create()
   ENDIF
RETURN s_oClass:Instance()
