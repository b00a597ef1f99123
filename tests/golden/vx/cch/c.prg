#define FOO
#define BAR 10
#command WAIT [<msg>] TO <var> => __Wait( <msg> ) ; <var> := 1
#command FOO <a> [, <b>] =>
