* A command whose output is a directive: the rule it defines was emitted.
#xcommand ALIAS FUNCTION <new> FOR <old> => #xtranslate <new>( \<args,...> ) => <old>( \<args> )
ALIAS FUNCTION Sum FOR Summe
? Sum( 1, 2 )
