/*
 * achoice.ch: the modes ACHOICE() passes to its user function and the
 * answers the function gives.
 */
#ifndef _ACHOICE_CH
#define _ACHOICE_CH

/* Modes */
#define AC_IDLE             0      /* idle                       */
#define AC_HITTOP           1      /* tried to move above the first item */
#define AC_HITBOTTOM        2      /* tried to move below the last item  */
#define AC_EXCEPT           3      /* a key ACHOICE() does not handle    */
#define AC_NOITEM           4      /* no item can be selected    */

/* Answers of the user function */
#define AC_ABORT            0      /* end, returning 0           */
#define AC_SELECT           1      /* select the current item    */
#define AC_CONT             2      /* go on                      */
#define AC_GOTO             3      /* go to the item whose first letter was typed */

#endif
