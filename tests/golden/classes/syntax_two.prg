#include "HBClass.ch"
PROCEDURE Main
   LOCAL c1 := TCounter():New(), c2 := TCounter():New(), t := TTally():New()
   c1:Bump() ; c2:Bump() ; c2:Bump() ; t:Bump()
   ? c1:nMine, c2:nMine, c1:nTotal, t:nTotal, TTally():nTotal
   ? c1:ClassName(), t:ClassName(), c1:IsKindOf( "TTALLY" )
   ? t:Kind(), c1:Kind()
RETURN

CREATE CLASS TCounter
   VAR nMine INIT 0
   CLASS VAR nTotal INIT 0
   METHOD New CONSTRUCTOR
   METHOD Bump
   METHOD Kind INLINE "counter"
END CLASS

METHOD New CLASS TCounter
RETURN Self

METHOD Bump CLASS TCounter
   ::nMine++
   ::nTotal++
RETURN Self

CLASS TTally
   CLASSDATA nTotal INIT 100
   METHOD New INLINE Self
   METHOD Bump
   METHOD Kind
ENDCLASS

METHOD Bump
   ::nTotal += 5
RETURN Self

METHOD Kind
RETURN "tally"
