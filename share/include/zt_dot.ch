/* The dot prompt's rules: control statements typed at the prompt become
   calls of the flow-control functions, which keep a flag per open IF or
   DO CASE that says whether the statements met now are executed. */

#command IF <cond>            => __SetIf( <cond> )
#command ELSEIF <cond>        => __SetElseIf( <cond> )
#command ELSE                 => __SetElse()
#command ENDIF [<*x*>]        => __SetEnd()
#command END [<*x*>]          => __SetEnd()
#command DO CASE              => __SetDoCase()
#command CASE <cond>          => __SetCase( <cond> )
#command OTHERWISE            => __SetOtherwise()
#command ENDCASE [<*x*>]      => __SetEndCase()

/* GETs typed at the prompt reach their variable by name. */
#translate _GET_( <var>, <name>, [<pict>], [<valid>], [<when>] ) => ;
           __GET( MEMVARBLOCK(<name>), <name>, <pict>, <valid>, <when> )
#translate __GET( <args,...> ):DISPLAY() => __GET(<args>)
