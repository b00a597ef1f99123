PROCEDURE Main
   LOCAL o := TSPoint3():New( 1, 2 ), p
   o:nZ := 3
   ? o:Show(), o:Sum(), o:IsKindOf( "TSPoint" ), o:nMade
   p := TSPoint():New( 5, 6 )
   ? p:ClassName(), p:Show(), p:IsKindOf( "TSPoint3" ), o:nMade
RETURN

* TSPoint as the declaration
*    CLASS TSPoint
*       DATA nX INIT 0 ; DATA nY INIT 0 ; HIDDEN: ; DATA nSecret INIT 42
*       CLASSDATA nMade INIT 0
*       METHOD New( x, y ) CONSTRUCTOR ; METHOD Show ; METHOD Secret
*       METHOD Sum INLINE ::nX + ::nY
*    ENDCLASS
* reads after the class rules.
function TSPoint()
static s_oClass
local MetaClass,nScope := 1
if s_oClass == NIL
s_oClass := IIF(.F., ,TClass():new( "TSPoint" , __CLS_PARAM () ) )
s_oClass:AddMultiData( , 0, nScope + iif( .F., 16, 0 ), {"nX"}, .F. )
s_oClass:AddMultiData( , 0, nScope + iif( .F., 16, 0 ), {"nY"}, .F. )
nScope := 4
s_oClass:AddMultiData( , 42, nScope, {"nSecret"}, .F. )
nScope := 1
s_oClass:AddMultiClsData( , 0, nScope + 32, {"nMade"}, .F. )
s_oClass:AddMethod( "New", @TSPoint_New(), nScope + 8 )
s_oClass:AddMethod( "Show", @TSPoint_Show(), nScope )
s_oClass:AddMethod( "Secret", @TSPoint_Secret(), nScope )
s_oClass:AddInline( "Sum", {|Self| Self:nX + Self:nY }, nScope )
s_oClass:Create()
endif
return s_oClass:Instance()

static function TSPoint_New( x, y )
local Self := QSelf()
::nX := x
::nY := y
::nMade := ::nMade + 1
return Self

static function TSPoint_Show()
local Self := QSelf()
return "Point " + LTrim( Str( ::nX ) ) + "," + LTrim( Str( ::nY ) )

static function TSPoint_Secret()
local Self := QSelf()
return ::nSecret

* TSPoint3 FROM TSPoint, with its own Show calling the superclass's. Its
* class function keeps the class in a static of another name than TSPoint's.
function TSPoint3()
static s_oClass3
local MetaClass,nScope := 1
if s_oClass3 == NIL
s_oClass3 := IIF(.F., ,TClass():new( "TSPoint3" , __CLS_PARAM ( "TSPoint" ) ) )
s_oClass3:AddMultiData( , 0, nScope, {"nZ"}, .F. )
s_oClass3:AddMethod( "Show", @TSPoint3_Show(), nScope )
s_oClass3:Create()
endif
return s_oClass3:Instance()

static function TSPoint3_Show()
local Self := QSelf()
return ::TSPoint:Show() + "," + LTrim( Str( ::nZ ) )
