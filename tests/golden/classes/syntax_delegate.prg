#include "hbclass.ch"
PROCEDURE Main
   LOCAL o := TCar():New()
   ? o:Start(), o:Go( 3 ), o:Speed, o:Power
   o:Power := 90
   ? o:oEngine:nPower, o:Hp, o:Kw
   o:Hp := 120
   ? o:oEngine:nPower
   ? o:Run( 2 ), o:Ignite(), o:Stop(), o:Rev( 4 ), o:Halt()
   ? o:Unknown( 1, 2 ), o:Other
RETURN

CLASS TEngine
   DATA nPower INIT 75
   METHOD Ignite INLINE "vroom"
   METHOD Rev( n ) INLINE Replicate( "r", n )
   METHOD Halt INLINE "halted"
ENDCLASS

CLASS TCar
   DATA oEngine
   DATA nSpeed INIT 0
   METHOD New CONSTRUCTOR
   MESSAGE Start METHOD Begin
   MESSAGE Go( n ) METHOD Accelerate( n )
   MESSAGE Speed IS CurrentSpeed
   METHOD CurrentSpeed
   MESSAGE Stop IS Halt IN oEngine
   MESSAGE Run( n ) IS Rev( n ) IN oEngine
   MESSAGE Rev( n ) TO oEngine
   MESSAGE Halt IN oEngine
   DELEGATE Ignite TO oEngine
   VAR Power IS nPower IN oEngine
   VAR Hp IS nPower TO oEngine
   ON ERROR Fallback
ENDCLASS

METHOD New CLASS TCar
   ::oEngine := TEngine():New()
RETURN Self

METHOD Begin CLASS TCar
RETURN ::oEngine:Ignite()

METHOD Accelerate( n ) CLASS TCar
   ::nSpeed += n * 10
RETURN ::nSpeed

METHOD CurrentSpeed CLASS TCar
RETURN ::nSpeed

METHOD Fallback CLASS TCar
RETURN "no " + __GetMessage()
