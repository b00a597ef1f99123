/*
 * fileio.ch: the low-level file functions (FOPEN, FCREATE, FSEEK ...).
 */
#ifndef _FILEIO_CH
#define _FILEIO_CH

/* Error value of FOPEN(), FCREATE() ... */
#define F_ERROR          ( -1 )

/* FOPEN() access modes */
#define FO_READ             0      /* open for reading           */
#define FO_WRITE            1      /* open for writing           */
#define FO_READWRITE        2      /* open for reading and writing */

/* FOPEN() sharing modes, added to the access mode */
#define FO_COMPAT           0      /* compatibility mode         */
#define FO_EXCLUSIVE       16      /* deny reading and writing   */
#define FO_DENYWRITE       32      /* deny writing               */
#define FO_DENYREAD        48      /* deny reading               */
#define FO_DENYNONE        64      /* deny nothing               */
#define FO_SHARED          64      /* same as FO_DENYNONE        */

/* FCREATE() attributes */
#define FC_NORMAL           0
#define FC_READONLY         1
#define FC_HIDDEN           2
#define FC_SYSTEM           4

/* FSEEK() origins */
#define FS_SET              0      /* from the start of the file */
#define FS_RELATIVE         1      /* from the current position  */
#define FS_END              2      /* from the end of the file   */

#endif
