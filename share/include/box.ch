/*
 * box.ch: the frames of DISPBOX() and @ ... BOX, as eight characters
 * clockwise from the top left corner (code page 437).
 */
#ifndef _BOX_CH
#define _BOX_CH

#define B_SINGLE        ( Chr( 218 ) + Chr( 196 ) + Chr( 191 ) + Chr( 179 ) + Chr( 217 ) + Chr( 196 ) + Chr( 192 ) + Chr( 179 ) )
#define B_DOUBLE        ( Chr( 201 ) + Chr( 205 ) + Chr( 187 ) + Chr( 186 ) + Chr( 188 ) + Chr( 205 ) + Chr( 200 ) + Chr( 186 ) )
#define B_SINGLE_DOUBLE ( Chr( 214 ) + Chr( 196 ) + Chr( 183 ) + Chr( 186 ) + Chr( 189 ) + Chr( 196 ) + Chr( 211 ) + Chr( 186 ) )
#define B_DOUBLE_SINGLE ( Chr( 213 ) + Chr( 205 ) + Chr( 184 ) + Chr( 179 ) + Chr( 190 ) + Chr( 205 ) + Chr( 212 ) + Chr( 179 ) )

#endif
