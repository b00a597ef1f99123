/*
 * dbedit.ch: the modes DBEDIT() passes to its user function and the
 * answers the function gives.
 */
#ifndef _DBEDIT_CH
#define _DBEDIT_CH

/* Modes */
#define DE_IDLE             0      /* idle                       */
#define DE_HITTOP           1      /* tried to move above the first record */
#define DE_HITBOTTOM        2      /* tried to move below the last record  */
#define DE_EMPTY            3      /* no records                 */
#define DE_EXCEPT           4      /* a key DBEDIT() does not handle */

/* Answers of the user function */
#define DE_ABORT            0      /* end                        */
#define DE_CONT             1      /* go on                      */
#define DE_REFRESH          2      /* redraw and go on           */

#endif
