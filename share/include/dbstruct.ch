/*
 * dbstruct.ch: the positions in the field entries of DBSTRUCT() and
 * DBCREATE().
 */
#ifndef _DBSTRUCT_CH
#define _DBSTRUCT_CH

#define DBS_NAME            1      /* field name                 */
#define DBS_TYPE            2      /* type: C, N, D, L or M      */
#define DBS_LEN             3      /* width                      */
#define DBS_DEC             4      /* decimals                   */

#endif
