/*
 * dbinfo.ch: what DBINFO(), DBORDERINFO() and DBRECORDINFO() report.
 */
#ifndef _DBINFO_CH
#define _DBINFO_CH

/* DBINFO() */
#define DBI_ISDBF           1      /* the driver reads DBF files */
#define DBI_CANPUTREC       2      /* the driver can put whole records */
#define DBI_GETHEADERSIZE   3      /* size of the table's header */
#define DBI_LASTUPDATE      4      /* date of the last update    */
#define DBI_GETDELIMITER    5      /* default delimiter          */
#define DBI_SETDELIMITER    6      /* set the default delimiter  */
#define DBI_GETRECSIZE      7      /* size of a record           */
#define DBI_GETLOCKARRAY    8      /* the locked records         */
#define DBI_TABLEEXT        9      /* extension of table files   */
#define DBI_FULLPATH       10      /* full path of the open table */

#define DBI_ISFLOCK        20      /* the file is locked         */
#define DBI_CHILDCOUNT     22      /* number of child relations  */
#define DBI_FILEHANDLE     23      /* handle of the open table   */
#define DBI_BOF            26      /* as BOF()                   */
#define DBI_EOF            27      /* as EOF()                   */
#define DBI_DBFILTER       28      /* the filter expression      */
#define DBI_FOUND          29      /* as FOUND()                 */
#define DBI_FCOUNT         30      /* number of fields           */
#define DBI_LOCKCOUNT      31      /* number of locked records   */
#define DBI_VALIDBUFFER    32      /* the record buffer is valid */
#define DBI_ALIAS          33      /* alias of the work area     */
#define DBI_GETSCOPE       34      /* the LOCATE condition block */
#define DBI_LOCKOFFSET     35      /* offset of the lock bytes   */
#define DBI_SHARED         36      /* the table is open shared   */
#define DBI_MEMOEXT        37      /* extension of the memo file */
#define DBI_MEMOHANDLE     38      /* handle of the memo file    */
#define DBI_MEMOBLOCKSIZE  39      /* block size of the memo file */

#define DBI_DB_VERSION    101      /* version of the table driver */
#define DBI_RDD_VERSION   102      /* version of the driver      */

#define DBI_USER         1000      /* first code free for users  */

/* DBORDERINFO() */
#define DBOI_CONDITION      1      /* the FOR condition          */
#define DBOI_EXPRESSION     2      /* the key expression         */
#define DBOI_POSITION       3      /* key position in scope and filter */
#define DBOI_RECNO          4      /* key position without filters */
#define DBOI_NAME           5      /* name of the order          */
#define DBOI_NUMBER         6      /* position in the order list */
#define DBOI_BAGNAME        7      /* name of the index file     */
#define DBOI_BAGEXT         8      /* extension of the index file */
#define DBOI_INDEXNAME      DBOI_BAGNAME
#define DBOI_INDEXEXT       DBOI_BAGEXT
#define DBOI_ORDERCOUNT     9      /* number of orders           */
#define DBOI_FILEHANDLE    10      /* handle of the index file   */
#define DBOI_ISCOND        11      /* the order has a FOR condition */
#define DBOI_ISDESC        12      /* the order is descending    */
#define DBOI_UNIQUE        13      /* the order is unique        */
#define DBOI_FULLPATH      20      /* full path of the index file */
#define DBOI_KEYTYPE       24      /* type of the key            */
#define DBOI_KEYSIZE       25      /* length of the key          */
#define DBOI_KEYCOUNT      26      /* keys in scope and filter   */
#define DBOI_SETCODEBLOCK  27      /* the block that makes the key */
#define DBOI_KEYDEC        28      /* decimals of a numeric key  */
#define DBOI_HPLOCKING     29      /* high-performance locking   */
#define DBOI_LOCKOFFSET    35      /* offset of the lock bytes   */
#define DBOI_KEYADD        36      /* a key was added            */
#define DBOI_KEYDELETE     37      /* a key was deleted          */
#define DBOI_KEYVAL        38      /* value of the current key   */
#define DBOI_SCOPETOP      39      /* top of the scope           */
#define DBOI_SCOPEBOTTOM   40      /* bottom of the scope        */
#define DBOI_SCOPETOPCLEAR 41      /* clear the top of the scope */
#define DBOI_SCOPEBOTTOMCLEAR 42   /* clear the bottom of the scope */
#define DBOI_CUSTOM        45      /* a custom-built order       */
#define DBOI_SKIPUNIQUE    46      /* skipped to the next unique key */
#define DBOI_KEYSINCLUDED  50      /* keys in the order          */

/* DBRECORDINFO() */
#define DBRI_DELETED        1      /* the record is deleted      */
#define DBRI_LOCKED         2      /* the record is locked       */
#define DBRI_RECSIZE        3      /* size of the record         */
#define DBRI_RECNO          4      /* its number                 */
#define DBRI_UPDATED        5      /* it was changed             */

#endif
