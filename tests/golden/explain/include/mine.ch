* Rules of an included file keep its name and line.
#xcommand GREET <who> => QOut( "Hello, " + <who> )
