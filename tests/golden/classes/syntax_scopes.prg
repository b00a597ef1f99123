#include "hbclass.ch"
PROCEDURE Main
   LOCAL o := TSafe():New(), k := TKid():New()
   ? o:Open(), o:nPublic, o:cCode
   ? o:nLocked
   ? o:cPin
   o:nLocked := 1
   ? k:Peek()
   o:cCode := "x"
   ? "end"
RETURN

CLASS TSafe
   DATA nPublic INIT 1
   DATA cCode INIT "abc" READONLY
   METHOD New CONSTRUCTOR
   METHOD Open
PROTECTED:
   DATA nLocked INIT 7
HIDDEN:
   DATA cPin INIT "1234"
EXPORTED:
   METHOD Show INLINE "show"
ENDCLASS

METHOD New CLASS TSafe
RETURN Self

METHOD Open CLASS TSafe
RETURN ::cPin + "/" + LTrim( Str( ::nLocked ) ) + "/" + ::Show()

CLASS TKid FROM TSafe
   METHOD Peek
ENDCLASS

METHOD Peek CLASS TKid
RETURN ::nLocked
