/*
 * simpleio.ch: ? and ?? write to standard output (OUTSTD()) instead of the
 * console.
 */
#ifndef _SIMPLEIO_CH
#define _SIMPLEIO_CH

#command ? [<list,...>]   => ( OutStd( HB_EOL() ) [, OutStd( <list> )] )
#command ?? [<list,...>]  => OutStd( <list> )

#endif
