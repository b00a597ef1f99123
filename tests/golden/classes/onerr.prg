PROCEDURE Main
   LOCAL o := TSDyn()
   ? o:Hello( 1, 2 )
   o:Color := "red"
   ? o:nKnown, o:ClassName()
RETURN

function TSDyn()
static s_oClass
local MetaClass,nScope := 1
if s_oClass == NIL
s_oClass := IIF(.F., ,TClass():new( "TSDyn" , __CLS_PARAM () ) )
s_oClass:AddMultiData( , 7, nScope, {"nKnown"}, .F. )
s_oClass:SetOnError( @TSDyn_OnErr() )
s_oClass:Create()
endif
return s_oClass:Instance()

static function TSDyn_OnErr()
local Self := QSelf()
? "handler:", __GetMessage()
return "handled"
