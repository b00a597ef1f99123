/*
 * ord.ch: the ends of a scope, as ORDSCOPE() takes them.
 */
#ifndef _ORD_CH
#define _ORD_CH

#define TOPSCOPE            0      /* the lower end of the scope */
#define BOTTOMSCOPE         1      /* the upper end of the scope */

#endif
