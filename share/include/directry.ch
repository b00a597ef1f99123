/*
 * directry.ch: the positions in the entries that DIRECTORY() returns.
 */
#ifndef _DIRECTRY_CH
#define _DIRECTRY_CH

#define F_NAME              1      /* file name                  */
#define F_SIZE              2      /* size in bytes              */
#define F_DATE              3      /* date of the last change    */
#define F_TIME              4      /* time of the last change    */
#define F_ATTR              5      /* attributes                 */

#define F_LEN               5      /* length of an entry         */

#endif
