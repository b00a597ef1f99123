/*
 * common.ch: common constants, type tests and the DEFAULT and UPDATE
 * commands.
 */
#ifndef _COMMON_CH
#define _COMMON_CH

#define TRUE                .T.
#define FALSE               .F.
#define YES                 .T.
#define NO                  .F.

#translate ISNIL( <v1> )         => ( <v1> == NIL )
#translate ISARRAY( <v1> )       => ( ValType( <v1> ) == "A" )
#translate ISBLOCK( <v1> )       => ( ValType( <v1> ) == "B" )
#translate ISCHARACTER( <v1> )   => ( ValType( <v1> ) == "C" )
#translate ISDATE( <v1> )        => ( ValType( <v1> ) == "D" )
#translate ISLOGICAL( <v1> )     => ( ValType( <v1> ) == "L" )
#translate ISMEMO( <v1> )        => ( ValType( <v1> ) == "M" )
#translate ISNUMBER( <v1> )      => ( ValType( <v1> ) == "N" )
#translate ISOBJECT( <v1> )      => ( ValType( <v1> ) == "O" )

#xcommand DEFAULT <v1> TO <x1> [, <vn> TO <xn> ] => ( IIf( <v1> == NIL, <v1> := <x1>, NIL ) [, IIf( <vn> == NIL, <vn> := <xn>, NIL )] )

#command UPDATE <v1> IF <exp> TO <v2> => IIf( <exp>, <v1> := <v2>, NIL )

#endif
