/*
 * getexit.ch: how a GET was left (oGet:exitState).
 */
#ifndef _GETEXIT_CH
#define _GETEXIT_CH

#define GE_NOEXIT           0      /* no exit attempted          */
#define GE_UP               1      /* to the previous GET        */
#define GE_DOWN             2      /* to the next GET            */
#define GE_TOP              3      /* to the first GET           */
#define GE_BOTTOM           4      /* to the last GET            */
#define GE_ENTER            5      /* Enter                      */
#define GE_WRITE            6      /* write (Ctrl-W, PgDn ...)   */
#define GE_ESCAPE           7      /* Esc                        */
#define GE_WHEN             8      /* the WHEN clause refused    */
#define GE_SHORTCUT         9      /* a shortcut key             */
#define GE_MOUSEHIT        10      /* a mouse click              */

#endif
