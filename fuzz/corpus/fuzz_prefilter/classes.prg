#include "hbclass.ch"
PROCEDURE Main
   LOCAL a := TAccount():New( "Ann", 100 ), b := TAccount():New( "Bob" )
   ? a:cOwner, a:nBalance, b:cOwner, b:nBalance
   ? a:Deposit( 50 ):Withdraw( 30 ):nBalance
   ? TAccount():nCount, a:nCount, b:nCount
   a:nCount := 10
   ? b:nCount
   ? a:Describe()
   ? a:Twice( 3 ), a:Sum3( 1, 2, 3 )
   ? a:Label
   a:Label := "vip"
   ? a:Label, a:cTag
   ? a:Rate
   a:Rate := 5
   ? a:Rate, a:nRate
   ? a:Abstract()
   ? a:Later()
   ? ValType( TAccount{ "Cy", 7 } )
   Literals()
RETURN

CLASS TAccount
   DATA cOwner
   VAR nBalance INIT 0
   DATA cTag INIT "std"
   DATA nRate INIT 1
   CLASSDATA nCount INIT 0
   METHOD New( cOwner, nStart ) CONSTRUCTOR
   METHOD Deposit( n )
   METHOD Withdraw( n )
   METHOD Describe
   METHOD Twice( n ) INLINE n * 2
   METHOD Sum3( x, y, z ) INLINE LOCAL t, t := x + y + z, t * 10
   ACCESS Label INLINE "[" + ::cTag + "]"
   ASSIGN Label( c ) INLINE ::cTag := c
   METHOD Rate SETGET
   METHOD Abstract VIRTUAL
   METHOD Later DEFERRED
ENDCLASS

METHOD New( cOwner, nStart ) CLASS TAccount
   ::cOwner := cOwner
   IF nStart != NIL
      ::nBalance := nStart
   ENDIF
   ::nCount := ::nCount + 1
RETURN Self

METHOD Deposit( n ) CLASS TAccount
   ::nBalance += n
RETURN Self

METHOD Withdraw( n ) CLASS TAccount
   ::nBalance -= n
RETURN Self

METHOD Describe CLASS TAccount
RETURN ::cOwner + " has " + LTrim( Str( ::nBalance ) )

METHOD Rate( n ) CLASS TAccount
   IF n != NIL
      ::nRate := n * 2
   ENDIF
RETURN ::nRate

PROCEDURE Literals
   LOCAL x, a
   x = TAccount{ "Zed", 1 }
   a := { 1, TAccount{ "Yo", 2 } }
   ? x:cOwner, a[ 2 ]:nBalance, Len( a )
   ? TAccount():New( "Chain", 5 ):Deposit( 1 ):Deposit( 2 ):Describe()
RETURN
