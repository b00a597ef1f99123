#include "hbclass.ch"
CLASS TGen0
   DATA nValue INIT 0
   DATA cName INIT "x"
   VAR aItems INIT {}
   CLASSDATA nCount INIT 0
HIDDEN:
   DATA nSecret INIT 42
EXPORTED:
   METHOD New( nStart ) CONSTRUCTOR
   METHOD Add( n )
   METHOD Describe
   METHOD Twice INLINE ::nValue * 2
   ACCESS Size INLINE Len( ::aItems )
   ASSIGN Size( n ) INLINE ASize( ::aItems, n )
ENDCLASS

METHOD New( nStart ) CLASS TGen0
   IF nStart != NIL
      ::nValue := nStart
   ENDIF
   ::nCount++
RETURN Self

METHOD Add( n ) CLASS TGen0
   LOCAL i
   FOR i := 1 TO n
      ::nValue += i
      AAdd( ::aItems, i )
   NEXT
RETURN Self

METHOD Describe CLASS TGen0
   LOCAL c := ::cName + ":"
   DO CASE
   CASE ::nValue > 10
      c += "big"
   OTHERWISE
      c += "small"
   ENDCASE
RETURN c
CLASS TGen1 FROM TGen0
   DATA nValue INIT 0
   DATA cName INIT "x"
   VAR aItems INIT {}
   CLASSDATA nCount INIT 0
HIDDEN:
   DATA nSecret INIT 42
EXPORTED:
   METHOD New( nStart ) CONSTRUCTOR
   METHOD Add( n )
   METHOD Describe
   METHOD Twice INLINE ::nValue * 2
   ACCESS Size INLINE Len( ::aItems )
   ASSIGN Size( n ) INLINE ASize( ::aItems, n )
ENDCLASS

METHOD New( nStart ) CLASS TGen1
   IF nStart != NIL
      ::nValue := nStart
   ENDIF
   ::nCount++
RETURN Self

METHOD Add( n ) CLASS TGen1
   LOCAL i
   FOR i := 1 TO n
      ::nValue += i
      AAdd( ::aItems, i )
   NEXT
RETURN Self

METHOD Describe CLASS TGen1
   LOCAL c := ::cName + ":"
   DO CASE
   CASE ::nValue > 10
      c += "big"
   OTHERWISE
      c += "small"
   ENDCASE
RETURN c
CLASS TGen2 FROM TGen1
   DATA nValue INIT 0
   DATA cName INIT "x"
   VAR aItems INIT {}
   CLASSDATA nCount INIT 0
HIDDEN:
   DATA nSecret INIT 42
EXPORTED:
   METHOD New( nStart ) CONSTRUCTOR
   METHOD Add( n )
   METHOD Describe
   METHOD Twice INLINE ::nValue * 2
   ACCESS Size INLINE Len( ::aItems )
   ASSIGN Size( n ) INLINE ASize( ::aItems, n )
ENDCLASS

METHOD New( nStart ) CLASS TGen2
   IF nStart != NIL
      ::nValue := nStart
   ENDIF
   ::nCount++
RETURN Self

METHOD Add( n ) CLASS TGen2
   LOCAL i
   FOR i := 1 TO n
      ::nValue += i
      AAdd( ::aItems, i )
   NEXT
RETURN Self

METHOD Describe CLASS TGen2
   LOCAL c := ::cName + ":"
   DO CASE
   CASE ::nValue > 10
      c += "big"
   OTHERWISE
      c += "small"
   ENDCASE
RETURN c
CLASS TGen3 FROM TGen2
   DATA nValue INIT 0
   DATA cName INIT "x"
   VAR aItems INIT {}
   CLASSDATA nCount INIT 0
HIDDEN:
   DATA nSecret INIT 42
EXPORTED:
   METHOD New( nStart ) CONSTRUCTOR
   METHOD Add( n )
   METHOD Describe
   METHOD Twice INLINE ::nValue * 2
   ACCESS Size INLINE Len( ::aItems )
   ASSIGN Size( n ) INLINE ASize( ::aItems, n )
ENDCLASS

METHOD New( nStart ) CLASS TGen3
   IF nStart != NIL
      ::nValue := nStart
   ENDIF
   ::nCount++
RETURN Self

METHOD Add( n ) CLASS TGen3
   LOCAL i
   FOR i := 1 TO n
      ::nValue += i
      AAdd( ::aItems, i )
   NEXT
RETURN Self

METHOD Describe CLASS TGen3
   LOCAL c := ::cName + ":"
   DO CASE
   CASE ::nValue > 10
      c +=