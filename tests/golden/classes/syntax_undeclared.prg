#include "hbclass.ch"
PROCEDURE Main
   LOCAL o := TBox():New()
   ? o:Area()
   ? "after"
RETURN

CLASS TBox
   DATA nW INIT 2
   METHOD New CONSTRUCTOR
   METHOD Area
ENDCLASS

METHOD New CLASS TBox
RETURN Self

METHOD Araa CLASS TBox
RETURN ::nW * ::nW

METHOD Paint CLASS TNone
RETURN NIL
