#include "hbclass.ch"
PROCEDURE Main
   LOCAL a := TAnimal():New( "generic" ), d := TDog():New( "Rex" ), p := TPuppy():New( "Bit" )
   ? a:Speak(), d:Speak(), p:Speak()
   ? p:Describe()
   ? p:IsKindOf( "TANIMAL" ), p:ClassName(), d:ClassName()
   ? p:Legs(), d:nLegs
   ? d:Secret()
   ? d:Guarded()
   ? d:cHidden
RETURN

CLASS TAnimal
   DATA cName
   DATA nLegs INIT 4
   METHOD New( c ) CONSTRUCTOR
   METHOD Speak
   METHOD Describe
   METHOD Legs INLINE ::nLegs
PROTECTED:
   DATA cProt INIT "prot"
HIDDEN:
   DATA cHidden INIT "hid"
ENDCLASS

METHOD New( c ) CLASS TAnimal
   ::cName := c
RETURN Self

METHOD Speak CLASS TAnimal
RETURN "..."

METHOD Describe CLASS TAnimal
RETURN ::cName + " says " + ::Speak()

CLASS TDog FROM TAnimal
   METHOD Speak
   METHOD Secret
   METHOD Guarded
ENDCLASS

METHOD Speak CLASS TDog
RETURN "Woof (" + Super:Speak() + ")"

METHOD Secret CLASS TDog
RETURN ::cProt

METHOD Guarded CLASS TDog
RETURN ::cHidden

CLASS TPuppy INHERIT TDog
   METHOD Speak
   METHOD Describe
ENDCLASS

METHOD Speak CLASS TPuppy
RETURN "Yip " + ::Super:Speak()

METHOD Describe CLASS TPuppy
RETURN "Puppy: " + Super:Describe()
