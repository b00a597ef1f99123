/*
 * tbrowse.ch: the answers of TBROWSE's applyKey() method.
 */
#ifndef _TBROWSE_CH
#define _TBROWSE_CH

#define TBR_EXIT          -1       /* the key ends the browse    */
#define TBR_CONTINUE        0      /* the key was handled        */
#define TBR_EXCEPTION       1      /* the key was not handled    */

#endif
