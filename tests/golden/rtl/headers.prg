// Every standard header compiles, found without -I, and each of its
// constants has the language's value.

#include "achoice.ch"
#include "box.ch"
#include "button.ch"
#include "color.ch"
#include "common.ch"
#include "dbedit.ch"
#include "dbinfo.ch"
#include "dbstruct.ch"
#include "directry.ch"
#include "error.ch"
#include "fileio.ch"
#include "getexit.ch"
#include "inkey.ch"
#include "memoedit.ch"
#include "ord.ch"
#include "rddsys.ch"
#include "reserved.ch"
#include "set.ch"
#include "setcurs.ch"
#include "simpleio.ch"
#include "tbrowse.ch"

PROCEDURE Main()
   LOCAL nFail := 0
   PRIVATE nNone, nSome

   nFail += CheckValues( "achoice.ch", { ;
      { AC_IDLE, 0, "AC_IDLE" }, ;
      { AC_HITTOP, 1, "AC_HITTOP" }, ;
      { AC_HITBOTTOM, 2, "AC_HITBOTTOM" }, ;
      { AC_EXCEPT, 3, "AC_EXCEPT" }, ;
      { AC_NOITEM, 4, "AC_NOITEM" }, ;
      { AC_ABORT, 0, "AC_ABORT" }, ;
      { AC_SELECT, 1, "AC_SELECT" }, ;
      { AC_CONT, 2, "AC_CONT" }, ;
      { AC_GOTO, 3, "AC_GOTO" } } )

   nFail += CheckValues( "box.ch", { ;
      { B_SINGLE, Chr( 218 ) + Chr( 196 ) + Chr( 191 ) + Chr( 179 ) + Chr( 217 ) + Chr( 196 ) + Chr( 192 ) + Chr( 179 ), "B_SINGLE" }, ;
      { B_DOUBLE, Chr( 201 ) + Chr( 205 ) + Chr( 187 ) + Chr( 186 ) + Chr( 188 ) + Chr( 205 ) + Chr( 200 ) + Chr( 186 ), "B_DOUBLE" }, ;
      { B_SINGLE_DOUBLE, Chr( 214 ) + Chr( 196 ) + Chr( 183 ) + Chr( 186 ) + Chr( 189 ) + Chr( 196 ) + Chr( 211 ) + Chr( 186 ), "B_SINGLE_DOUBLE" }, ;
      { B_DOUBLE_SINGLE, Chr( 213 ) + Chr( 205 ) + Chr( 184 ) + Chr( 179 ) + Chr( 190 ) + Chr( 205 ) + Chr( 212 ) + Chr( 179 ), "B_DOUBLE_SINGLE" } } )

   nFail += CheckValues( "button.ch 1", { ;
      { HTNOWHERE, 0, "HTNOWHERE" }, ;
      { HTTOPLEFT, 1, "HTTOPLEFT" }, ;
      { HTTOP, 2, "HTTOP" }, ;
      { HTTOPRIGHT, 3, "HTTOPRIGHT" }, ;
      { HTRIGHT, 4, "HTRIGHT" }, ;
      { HTBOTTOMRIGHT, 5, "HTBOTTOMRIGHT" }, ;
      { HTBOTTOM, 6, "HTBOTTOM" }, ;
      { HTBOTTOMLEFT, 7, "HTBOTTOMLEFT" }, ;
      { HTLEFT, 8, "HTLEFT" }, ;
      { HTBORDERFIRST, 1, "HTBORDERFIRST" }, ;
      { HTBORDERLAST, 8, "HTBORDERLAST" }, ;
      { HTCLIENT, -1, "HTCLIENT" } } )
   nFail += CheckValues( "button.ch 2", { ;
      { SCROLL_VERTICAL, 1, "SCROLL_VERTICAL" }, ;
      { SCROLL_HORIZONTAL, 2, "SCROLL_HORIZONTAL" } } )

   nFail += CheckValues( "color.ch", { ;
      { CLR_STANDARD, 0, "CLR_STANDARD" }, ;
      { CLR_ENHANCED, 1, "CLR_ENHANCED" }, ;
      { CLR_BORDER, 2, "CLR_BORDER" }, ;
      { CLR_BACKGROUND, 3, "CLR_BACKGROUND" }, ;
      { CLR_UNSELECTED, 4, "CLR_UNSELECTED" } } )

   nFail += CheckValues( "common.ch", { ;
      { TRUE, .T., "TRUE" }, ;
      { FALSE, .F., "FALSE" }, ;
      { YES, .T., "YES" }, ;
      { NO, .F., "NO" } } )

   nFail += CheckValues( "dbedit.ch", { ;
      { DE_IDLE, 0, "DE_IDLE" }, ;
      { DE_HITTOP, 1, "DE_HITTOP" }, ;
      { DE_HITBOTTOM, 2, "DE_HITBOTTOM" }, ;
      { DE_EMPTY, 3, "DE_EMPTY" }, ;
      { DE_EXCEPT, 4, "DE_EXCEPT" }, ;
      { DE_ABORT, 0, "DE_ABORT" }, ;
      { DE_CONT, 1, "DE_CONT" }, ;
      { DE_REFRESH, 2, "DE_REFRESH" } } )

   nFail += CheckValues( "dbinfo.ch 1", { ;
      { DBI_ISDBF, 1, "DBI_ISDBF" }, ;
      { DBI_CANPUTREC, 2, "DBI_CANPUTREC" }, ;
      { DBI_GETHEADERSIZE, 3, "DBI_GETHEADERSIZE" }, ;
      { DBI_LASTUPDATE, 4, "DBI_LASTUPDATE" }, ;
      { DBI_GETDELIMITER, 5, "DBI_GETDELIMITER" }, ;
      { DBI_SETDELIMITER, 6, "DBI_SETDELIMITER" }, ;
      { DBI_GETRECSIZE, 7, "DBI_GETRECSIZE" }, ;
      { DBI_GETLOCKARRAY, 8, "DBI_GETLOCKARRAY" }, ;
      { DBI_TABLEEXT, 9, "DBI_TABLEEXT" }, ;
      { DBI_FULLPATH, 10, "DBI_FULLPATH" }, ;
      { DBI_ISFLOCK, 20, "DBI_ISFLOCK" }, ;
      { DBI_CHILDCOUNT, 22, "DBI_CHILDCOUNT" } } )
   nFail += CheckValues( "dbinfo.ch 2", { ;
      { DBI_FILEHANDLE, 23, "DBI_FILEHANDLE" }, ;
      { DBI_BOF, 26, "DBI_BOF" }, ;
      { DBI_EOF, 27, "DBI_EOF" }, ;
      { DBI_DBFILTER, 28, "DBI_DBFILTER" }, ;
      { DBI_FOUND, 29, "DBI_FOUND" }, ;
      { DBI_FCOUNT, 30, "DBI_FCOUNT" }, ;
      { DBI_LOCKCOUNT, 31, "DBI_LOCKCOUNT" }, ;
      { DBI_VALIDBUFFER, 32, "DBI_VALIDBUFFER" }, ;
      { DBI_ALIAS, 33, "DBI_ALIAS" }, ;
      { DBI_GETSCOPE, 34, "DBI_GETSCOPE" }, ;
      { DBI_LOCKOFFSET, 35, "DBI_LOCKOFFSET" }, ;
      { DBI_SHARED, 36, "DBI_SHARED" } } )
   nFail += CheckValues( "dbinfo.ch 3", { ;
      { DBI_MEMOEXT, 37, "DBI_MEMOEXT" }, ;
      { DBI_MEMOHANDLE, 38, "DBI_MEMOHANDLE" }, ;
      { DBI_MEMOBLOCKSIZE, 39, "DBI_MEMOBLOCKSIZE" }, ;
      { DBI_DB_VERSION, 101, "DBI_DB_VERSION" }, ;
      { DBI_RDD_VERSION, 102, "DBI_RDD_VERSION" }, ;
      { DBI_USER, 1000, "DBI_USER" }, ;
      { DBOI_CONDITION, 1, "DBOI_CONDITION" }, ;
      { DBOI_EXPRESSION, 2, "DBOI_EXPRESSION" }, ;
      { DBOI_POSITION, 3, "DBOI_POSITION" }, ;
      { DBOI_RECNO, 4, "DBOI_RECNO" }, ;
      { DBOI_NAME, 5, "DBOI_NAME" }, ;
      { DBOI_NUMBER, 6, "DBOI_NUMBER" } } )
   nFail += CheckValues( "dbinfo.ch 4", { ;
      { DBOI_BAGNAME, 7, "DBOI_BAGNAME" }, ;
      { DBOI_BAGEXT, 8, "DBOI_BAGEXT" }, ;
      { DBOI_INDEXNAME, 7, "DBOI_INDEXNAME" }, ;
      { DBOI_INDEXEXT, 8, "DBOI_INDEXEXT" }, ;
      { DBOI_ORDERCOUNT, 9, "DBOI_ORDERCOUNT" }, ;
      { DBOI_FILEHANDLE, 10, "DBOI_FILEHANDLE" }, ;
      { DBOI_ISCOND, 11, "DBOI_ISCOND" }, ;
      { DBOI_ISDESC, 12, "DBOI_ISDESC" }, ;
      { DBOI_UNIQUE, 13, "DBOI_UNIQUE" }, ;
      { DBOI_FULLPATH, 20, "DBOI_FULLPATH" }, ;
      { DBOI_KEYTYPE, 24, "DBOI_KEYTYPE" }, ;
      { DBOI_KEYSIZE, 25, "DBOI_KEYSIZE" } } )
   nFail += CheckValues( "dbinfo.ch 5", { ;
      { DBOI_KEYCOUNT, 26, "DBOI_KEYCOUNT" }, ;
      { DBOI_SETCODEBLOCK, 27, "DBOI_SETCODEBLOCK" }, ;
      { DBOI_KEYDEC, 28, "DBOI_KEYDEC" }, ;
      { DBOI_HPLOCKING, 29, "DBOI_HPLOCKING" }, ;
      { DBOI_LOCKOFFSET, 35, "DBOI_LOCKOFFSET" }, ;
      { DBOI_KEYADD, 36, "DBOI_KEYADD" }, ;
      { DBOI_KEYDELETE, 37, "DBOI_KEYDELETE" }, ;
      { DBOI_KEYVAL, 38, "DBOI_KEYVAL" }, ;
      { DBOI_SCOPETOP, 39, "DBOI_SCOPETOP" }, ;
      { DBOI_SCOPEBOTTOM, 40, "DBOI_SCOPEBOTTOM" }, ;
      { DBOI_SCOPETOPCLEAR, 41, "DBOI_SCOPETOPCLEAR" }, ;
      { DBOI_SCOPEBOTTOMCLEAR, 42, "DBOI_SCOPEBOTTOMCLEAR" } } )
   nFail += CheckValues( "dbinfo.ch 6", { ;
      { DBOI_CUSTOM, 45, "DBOI_CUSTOM" }, ;
      { DBOI_SKIPUNIQUE, 46, "DBOI_SKIPUNIQUE" }, ;
      { DBOI_KEYSINCLUDED, 50, "DBOI_KEYSINCLUDED" }, ;
      { DBRI_DELETED, 1, "DBRI_DELETED" }, ;
      { DBRI_LOCKED, 2, "DBRI_LOCKED" }, ;
      { DBRI_RECSIZE, 3, "DBRI_RECSIZE" }, ;
      { DBRI_RECNO, 4, "DBRI_RECNO" }, ;
      { DBRI_UPDATED, 5, "DBRI_UPDATED" } } )

   nFail += CheckValues( "dbstruct.ch", { ;
      { DBS_NAME, 1, "DBS_NAME" }, ;
      { DBS_TYPE, 2, "DBS_TYPE" }, ;
      { DBS_LEN, 3, "DBS_LEN" }, ;
      { DBS_DEC, 4, "DBS_DEC" } } )

   nFail += CheckValues( "directry.ch", { ;
      { F_NAME, 1, "F_NAME" }, ;
      { F_SIZE, 2, "F_SIZE" }, ;
      { F_DATE, 3, "F_DATE" }, ;
      { F_TIME, 4, "F_TIME" }, ;
      { F_ATTR, 5, "F_ATTR" }, ;
      { F_LEN, 5, "F_LEN" } } )

   nFail += CheckValues( "error.ch 1", { ;
      { ES_WHOCARES, 0, "ES_WHOCARES" }, ;
      { ES_WARNING, 1, "ES_WARNING" }, ;
      { ES_ERROR, 2, "ES_ERROR" }, ;
      { ES_CATASTROPHIC, 3, "ES_CATASTROPHIC" }, ;
      { EG_ARG, 1, "EG_ARG" }, ;
      { EG_BOUND, 2, "EG_BOUND" }, ;
      { EG_STROVERFLOW, 3, "EG_STROVERFLOW" }, ;
      { EG_NUMOVERFLOW, 4, "EG_NUMOVERFLOW" }, ;
      { EG_ZERODIV, 5, "EG_ZERODIV" }, ;
      { EG_NUMERR, 6, "EG_NUMERR" }, ;
      { EG_SYNTAX, 7, "EG_SYNTAX" }, ;
      { EG_COMPLEXITY, 8, "EG_COMPLEXITY" } } )
   nFail += CheckValues( "error.ch 2", { ;
      { EG_MEM, 11, "EG_MEM" }, ;
      { EG_NOFUNC, 12, "EG_NOFUNC" }, ;
      { EG_NOMETHOD, 13, "EG_NOMETHOD" }, ;
      { EG_NOVAR, 14, "EG_NOVAR" }, ;
      { EG_NOALIAS, 15, "EG_NOALIAS" }, ;
      { EG_NOVARMETHOD, 16, "EG_NOVARMETHOD" }, ;
      { EG_BADALIAS, 17, "EG_BADALIAS" }, ;
      { EG_DUPALIAS, 18, "EG_DUPALIAS" }, ;
      { EG_CREATE, 20, "EG_CREATE" }, ;
      { EG_OPEN, 21, "EG_OPEN" }, ;
      { EG_CLOSE, 22, "EG_CLOSE" }, ;
      { EG_READ, 23, "EG_READ" } } )
   nFail += CheckValues( "error.ch 3", { ;
      { EG_WRITE, 24, "EG_WRITE" }, ;
      { EG_PRINT, 25, "EG_PRINT" }, ;
      { EG_UNSUPPORTED, 30, "EG_UNSUPPORTED" }, ;
      { EG_LIMIT, 31, "EG_LIMIT" }, ;
      { EG_CORRUPTION, 32, "EG_CORRUPTION" }, ;
      { EG_DATATYPE, 33, "EG_DATATYPE" }, ;
      { EG_DATAWIDTH, 34, "EG_DATAWIDTH" }, ;
      { EG_NOTABLE, 35, "EG_NOTABLE" }, ;
      { EG_NOORDER, 36, "EG_NOORDER" }, ;
      { EG_SHARED, 37, "EG_SHARED" }, ;
      { EG_UNLOCKED, 38, "EG_UNLOCKED" }, ;
      { EG_READONLY, 39, "EG_READONLY" } } )
   nFail += CheckValues( "error.ch 4", { ;
      { EG_APPENDLOCK, 40, "EG_APPENDLOCK" }, ;
      { EG_LOCK, 41, "EG_LOCK" } } )

   nFail += CheckValues( "fileio.ch 1", { ;
      { F_ERROR, -1, "F_ERROR" }, ;
      { FO_READ, 0, "FO_READ" }, ;
      { FO_WRITE, 1, "FO_WRITE" }, ;
      { FO_READWRITE, 2, "FO_READWRITE" }, ;
      { FO_COMPAT, 0, "FO_COMPAT" }, ;
      { FO_EXCLUSIVE, 16, "FO_EXCLUSIVE" }, ;
      { FO_DENYWRITE, 32, "FO_DENYWRITE" }, ;
      { FO_DENYREAD, 48, "FO_DENYREAD" }, ;
      { FO_DENYNONE, 64, "FO_DENYNONE" }, ;
      { FO_SHARED, 64, "FO_SHARED" }, ;
      { FC_NORMAL, 0, "FC_NORMAL" }, ;
      { FC_READONLY, 1, "FC_READONLY" } } )
   nFail += CheckValues( "fileio.ch 2", { ;
      { FC_HIDDEN, 2, "FC_HIDDEN" }, ;
      { FC_SYSTEM, 4, "FC_SYSTEM" }, ;
      { FS_SET, 0, "FS_SET" }, ;
      { FS_RELATIVE, 1, "FS_RELATIVE" }, ;
      { FS_END, 2, "FS_END" } } )

   nFail += CheckValues( "getexit.ch", { ;
      { GE_NOEXIT, 0, "GE_NOEXIT" }, ;
      { GE_UP, 1, "GE_UP" }, ;
      { GE_DOWN, 2, "GE_DOWN" }, ;
      { GE_TOP, 3, "GE_TOP" }, ;
      { GE_BOTTOM, 4, "GE_BOTTOM" }, ;
      { GE_ENTER, 5, "GE_ENTER" }, ;
      { GE_WRITE, 6, "GE_WRITE" }, ;
      { GE_ESCAPE, 7, "GE_ESCAPE" }, ;
      { GE_WHEN, 8, "GE_WHEN" }, ;
      { GE_SHORTCUT, 9, "GE_SHORTCUT" }, ;
      { GE_MOUSEHIT, 10, "GE_MOUSEHIT" } } )

   nFail += CheckValues( "inkey.ch 1", { ;
      { K_UP, 5, "K_UP" }, ;
      { K_DOWN, 24, "K_DOWN" }, ;
      { K_LEFT, 19, "K_LEFT" }, ;
      { K_RIGHT, 4, "K_RIGHT" }, ;
      { K_HOME, 1, "K_HOME" }, ;
      { K_END, 6, "K_END" }, ;
      { K_PGUP, 18, "K_PGUP" }, ;
      { K_PGDN, 3, "K_PGDN" }, ;
      { K_CTRL_UP, 397, "K_CTRL_UP" }, ;
      { K_CTRL_DOWN, 401, "K_CTRL_DOWN" }, ;
      { K_CTRL_LEFT, 26, "K_CTRL_LEFT" }, ;
      { K_CTRL_RIGHT, 2, "K_CTRL_RIGHT" } } )
   nFail += CheckValues( "inkey.ch 2", { ;
      { K_CTRL_HOME, 29, "K_CTRL_HOME" }, ;
      { K_CTRL_END, 23, "K_CTRL_END" }, ;
      { K_CTRL_PGUP, 31, "K_CTRL_PGUP" }, ;
      { K_CTRL_PGDN, 30, "K_CTRL_PGDN" }, ;
      { K_ALT_UP, 408, "K_ALT_UP" }, ;
      { K_ALT_DOWN, 416, "K_ALT_DOWN" }, ;
      { K_ALT_LEFT, 411, "K_ALT_LEFT" }, ;
      { K_ALT_RIGHT, 413, "K_ALT_RIGHT" }, ;
      { K_ALT_HOME, 407, "K_ALT_HOME" }, ;
      { K_ALT_END, 415, "K_ALT_END" }, ;
      { K_ALT_PGUP, 409, "K_ALT_PGUP" }, ;
      { K_ALT_PGDN, 417, "K_ALT_PGDN" } } )
   nFail += CheckValues( "inkey.ch 3", { ;
      { K_ENTER, 13, "K_ENTER" }, ;
      { K_RETURN, 13, "K_RETURN" }, ;
      { K_SPACE, 32, "K_SPACE" }, ;
      { K_ESC, 27, "K_ESC" }, ;
      { K_CTRL_ENTER, 10, "K_CTRL_ENTER" }, ;
      { K_CTRL_RETURN, 10, "K_CTRL_RETURN" }, ;
      { K_CTRL_RET, 10, "K_CTRL_RET" }, ;
      { K_ALT_ENTER, 284, "K_ALT_ENTER" }, ;
      { K_ALT_RETURN, 284, "K_ALT_RETURN" }, ;
      { K_ALT_ESC, 257, "K_ALT_ESC" }, ;
      { K_INS, 22, "K_INS" }, ;
      { K_DEL, 7, "K_DEL" } } )
   nFail += CheckValues( "inkey.ch 4", { ;
      { K_BS, 8, "K_BS" }, ;
      { K_TAB, 9, "K_TAB" }, ;
      { K_SH_TAB, 271, "K_SH_TAB" }, ;
      { K_CTRL_INS, 402, "K_CTRL_INS" }, ;
      { K_CTRL_DEL, 403, "K_CTRL_DEL" }, ;
      { K_CTRL_BS, 127, "K_CTRL_BS" }, ;
      { K_CTRL_TAB, 404, "K_CTRL_TAB" }, ;
      { K_ALT_INS, 418, "K_ALT_INS" }, ;
      { K_ALT_DEL, 419, "K_ALT_DEL" }, ;
      { K_ALT_BS, 270, "K_ALT_BS" }, ;
      { K_ALT_TAB, 421, "K_ALT_TAB" }, ;
      { K_CTRL_A, 1, "K_CTRL_A" } } )
   nFail += CheckValues( "inkey.ch 5", { ;
      { K_CTRL_B, 2, "K_CTRL_B" }, ;
      { K_CTRL_C, 3, "K_CTRL_C" }, ;
      { K_CTRL_D, 4, "K_CTRL_D" }, ;
      { K_CTRL_E, 5, "K_CTRL_E" }, ;
      { K_CTRL_F, 6, "K_CTRL_F" }, ;
      { K_CTRL_G, 7, "K_CTRL_G" }, ;
      { K_CTRL_H, 8, "K_CTRL_H" }, ;
      { K_CTRL_I, 9, "K_CTRL_I" }, ;
      { K_CTRL_J, 10, "K_CTRL_J" }, ;
      { K_CTRL_K, 11, "K_CTRL_K" }, ;
      { K_CTRL_L, 12, "K_CTRL_L" }, ;
      { K_CTRL_M, 13, "K_CTRL_M" } } )
   nFail += CheckValues( "inkey.ch 6", { ;
      { K_CTRL_N, 14, "K_CTRL_N" }, ;
      { K_CTRL_O, 15, "K_CTRL_O" }, ;
      { K_CTRL_P, 16, "K_CTRL_P" }, ;
      { K_CTRL_Q, 17, "K_CTRL_Q" }, ;
      { K_CTRL_R, 18, "K_CTRL_R" }, ;
      { K_CTRL_S, 19, "K_CTRL_S" }, ;
      { K_CTRL_T, 20, "K_CTRL_T" }, ;
      { K_CTRL_U, 21, "K_CTRL_U" }, ;
      { K_CTRL_V, 22, "K_CTRL_V" }, ;
      { K_CTRL_W, 23, "K_CTRL_W" }, ;
      { K_CTRL_X, 24, "K_CTRL_X" }, ;
      { K_CTRL_Y, 25, "K_CTRL_Y" } } )
   nFail += CheckValues( "inkey.ch 7", { ;
      { K_CTRL_Z, 26, "K_CTRL_Z" }, ;
      { K_ALT_A, 286, "K_ALT_A" }, ;
      { K_ALT_B, 304, "K_ALT_B" }, ;
      { K_ALT_C, 302, "K_ALT_C" }, ;
      { K_ALT_D, 288, "K_ALT_D" }, ;
      { K_ALT_E, 274, "K_ALT_E" }, ;
      { K_ALT_F, 289, "K_ALT_F" }, ;
      { K_ALT_G, 290, "K_ALT_G" }, ;
      { K_ALT_H, 291, "K_ALT_H" }, ;
      { K_ALT_I, 279, "K_ALT_I" }, ;
      { K_ALT_J, 292, "K_ALT_J" }, ;
      { K_ALT_K, 293, "K_ALT_K" } } )
   nFail += CheckValues( "inkey.ch 8", { ;
      { K_ALT_L, 294, "K_ALT_L" }, ;
      { K_ALT_M, 306, "K_ALT_M" }, ;
      { K_ALT_N, 305, "K_ALT_N" }, ;
      { K_ALT_O, 280, "K_ALT_O" }, ;
      { K_ALT_P, 281, "K_ALT_P" }, ;
      { K_ALT_Q, 272, "K_ALT_Q" }, ;
      { K_ALT_R, 275, "K_ALT_R" }, ;
      { K_ALT_S, 287, "K_ALT_S" }, ;
      { K_ALT_T, 276, "K_ALT_T" }, ;
      { K_ALT_U, 278, "K_ALT_U" }, ;
      { K_ALT_V, 303, "K_ALT_V" }, ;
      { K_ALT_W, 273, "K_ALT_W" } } )
   nFail += CheckValues( "inkey.ch 9", { ;
      { K_ALT_X, 301, "K_ALT_X" }, ;
      { K_ALT_Y, 277, "K_ALT_Y" }, ;
      { K_ALT_Z, 300, "K_ALT_Z" }, ;
      { K_ALT_1, 376, "K_ALT_1" }, ;
      { K_ALT_2, 377, "K_ALT_2" }, ;
      { K_ALT_3, 378, "K_ALT_3" }, ;
      { K_ALT_4, 379, "K_ALT_4" }, ;
      { K_ALT_5, 380, "K_ALT_5" }, ;
      { K_ALT_6, 381, "K_ALT_6" }, ;
      { K_ALT_7, 382, "K_ALT_7" }, ;
      { K_ALT_8, 383, "K_ALT_8" }, ;
      { K_ALT_9, 384, "K_ALT_9" } } )
   nFail += CheckValues( "inkey.ch 10", { ;
      { K_ALT_0, 385, "K_ALT_0" }, ;
      { K_ALT_MINUS, 386, "K_ALT_MINUS" }, ;
      { K_ALT_EQUALS, 387, "K_ALT_EQUALS" }, ;
      { K_F1, 28, "K_F1" }, ;
      { K_F2, -1, "K_F2" }, ;
      { K_F3, -2, "K_F3" }, ;
      { K_F4, -3, "K_F4" }, ;
      { K_F5, -4, "K_F5" }, ;
      { K_F6, -5, "K_F6" }, ;
      { K_F7, -6, "K_F7" }, ;
      { K_F8, -7, "K_F8" }, ;
      { K_F9, -8, "K_F9" } } )
   nFail += CheckValues( "inkey.ch 11", { ;
      { K_F10, -9, "K_F10" }, ;
      { K_F11, -40, "K_F11" }, ;
      { K_F12, -41, "K_F12" }, ;
      { K_SH_F1, -10, "K_SH_F1" }, ;
      { K_SH_F2, -11, "K_SH_F2" }, ;
      { K_SH_F3, -12, "K_SH_F3" }, ;
      { K_SH_F4, -13, "K_SH_F4" }, ;
      { K_SH_F5, -14, "K_SH_F5" }, ;
      { K_SH_F6, -15, "K_SH_F6" }, ;
      { K_SH_F7, -16, "K_SH_F7" }, ;
      { K_SH_F8, -17, "K_SH_F8" }, ;
      { K_SH_F9, -18, "K_SH_F9" } } )
   nFail += CheckValues( "inkey.ch 12", { ;
      { K_SH_F10, -19, "K_SH_F10" }, ;
      { K_SH_F11, -42, "K_SH_F11" }, ;
      { K_SH_F12, -43, "K_SH_F12" }, ;
      { K_CTRL_F1, -20, "K_CTRL_F1" }, ;
      { K_CTRL_F2, -21, "K_CTRL_F2" }, ;
      { K_CTRL_F3, -22, "K_CTRL_F3" }, ;
      { K_CTRL_F4, -23, "K_CTRL_F4" }, ;
      { K_CTRL_F5, -24, "K_CTRL_F5" }, ;
      { K_CTRL_F6, -25, "K_CTRL_F6" }, ;
      { K_CTRL_F7, -26, "K_CTRL_F7" }, ;
      { K_CTRL_F8, -27, "K_CTRL_F8" }, ;
      { K_CTRL_F9, -28, "K_CTRL_F9" } } )
   nFail += CheckValues( "inkey.ch 13", { ;
      { K_CTRL_F10, -29, "K_CTRL_F10" }, ;
      { K_CTRL_F11, -44, "K_CTRL_F11" }, ;
      { K_CTRL_F12, -45, "K_CTRL_F12" }, ;
      { K_ALT_F1, -30, "K_ALT_F1" }, ;
      { K_ALT_F2, -31, "K_ALT_F2" }, ;
      { K_ALT_F3, -32, "K_ALT_F3" }, ;
      { K_ALT_F4, -33, "K_ALT_F4" }, ;
      { K_ALT_F5, -34, "K_ALT_F5" }, ;
      { K_ALT_F6, -35, "K_ALT_F6" }, ;
      { K_ALT_F7, -36, "K_ALT_F7" }, ;
      { K_ALT_F8, -37, "K_ALT_F8" }, ;
      { K_ALT_F9, -38, "K_ALT_F9" } } )
   nFail += CheckValues( "inkey.ch 14", { ;
      { K_ALT_F10, -39, "K_ALT_F10" }, ;
      { K_ALT_F11, -46, "K_ALT_F11" }, ;
      { K_ALT_F12, -47, "K_ALT_F12" }, ;
      { K_MOUSEMOVE, 1001, "K_MOUSEMOVE" }, ;
      { K_LBUTTONDOWN, 1002, "K_LBUTTONDOWN" }, ;
      { K_LBUTTONUP, 1003, "K_LBUTTONUP" }, ;
      { K_RBUTTONDOWN, 1004, "K_RBUTTONDOWN" }, ;
      { K_RBUTTONUP, 1005, "K_RBUTTONUP" }, ;
      { K_LDBLCLK, 1006, "K_LDBLCLK" }, ;
      { K_RDBLCLK, 1007, "K_RDBLCLK" }, ;
      { INKEY_MOVE, 1, "INKEY_MOVE" }, ;
      { INKEY_LDOWN, 2, "INKEY_LDOWN" } } )
   nFail += CheckValues( "inkey.ch 15", { ;
      { INKEY_LUP, 4, "INKEY_LUP" }, ;
      { INKEY_RDOWN, 8, "INKEY_RDOWN" }, ;
      { INKEY_RUP, 16, "INKEY_RUP" }, ;
      { INKEY_KEYBOARD, 128, "INKEY_KEYBOARD" }, ;
      { INKEY_ALL, 159, "INKEY_ALL" } } )

   nFail += CheckValues( "memoedit.ch", { ;
      { ME_IDLE, 0, "ME_IDLE" }, ;
      { ME_UNKEY, 1, "ME_UNKEY" }, ;
      { ME_UNKEYX, 2, "ME_UNKEYX" }, ;
      { ME_INIT, 3, "ME_INIT" }, ;
      { ME_DEFAULT, 0, "ME_DEFAULT" }, ;
      { ME_IGNORE, 32, "ME_IGNORE" }, ;
      { ME_DATA, 33, "ME_DATA" }, ;
      { ME_TOGGLEWRAP, 34, "ME_TOGGLEWRAP" }, ;
      { ME_TOGGLESCROLL, 35, "ME_TOGGLESCROLL" }, ;
      { ME_WORDRIGHT, 100, "ME_WORDRIGHT" }, ;
      { ME_BOTTOMRIGHT, 101, "ME_BOTTOMRIGHT" } } )

   nFail += CheckValues( "ord.ch", { ;
      { TOPSCOPE, 0, "TOPSCOPE" }, ;
      { BOTTOMSCOPE, 1, "BOTTOMSCOPE" } } )

   nFail += CheckValues( "rddsys.ch", { ;
      { RDT_FULL, 1, "RDT_FULL" }, ;
      { RDT_TRANSFER, 2, "RDT_TRANSFER" } } )

   nFail += CheckValues( "set.ch 1", { ;
      { _SET_EXACT, 1, "_SET_EXACT" }, ;
      { _SET_FIXED, 2, "_SET_FIXED" }, ;
      { _SET_DECIMALS, 3, "_SET_DECIMALS" }, ;
      { _SET_DATEFORMAT, 4, "_SET_DATEFORMAT" }, ;
      { _SET_EPOCH, 5, "_SET_EPOCH" }, ;
      { _SET_PATH, 6, "_SET_PATH" }, ;
      { _SET_DEFAULT, 7, "_SET_DEFAULT" }, ;
      { _SET_EXCLUSIVE, 8, "_SET_EXCLUSIVE" }, ;
      { _SET_SOFTSEEK, 9, "_SET_SOFTSEEK" }, ;
      { _SET_UNIQUE, 10, "_SET_UNIQUE" }, ;
      { _SET_DELETED, 11, "_SET_DELETED" }, ;
      { _SET_CANCEL, 12, "_SET_CANCEL" } } )
   nFail += CheckValues( "set.ch 2", { ;
      { _SET_DEBUG, 13, "_SET_DEBUG" }, ;
      { _SET_TYPEAHEAD, 14, "_SET_TYPEAHEAD" }, ;
      { _SET_COLOR, 15, "_SET_COLOR" }, ;
      { _SET_CURSOR, 16, "_SET_CURSOR" }, ;
      { _SET_CONSOLE, 17, "_SET_CONSOLE" }, ;
      { _SET_ALTERNATE, 18, "_SET_ALTERNATE" }, ;
      { _SET_ALTFILE, 19, "_SET_ALTFILE" }, ;
      { _SET_DEVICE, 20, "_SET_DEVICE" }, ;
      { _SET_EXTRA, 21, "_SET_EXTRA" }, ;
      { _SET_EXTRAFILE, 22, "_SET_EXTRAFILE" }, ;
      { _SET_PRINTER, 23, "_SET_PRINTER" }, ;
      { _SET_PRINTFILE, 24, "_SET_PRINTFILE" } } )
   nFail += CheckValues( "set.ch 3", { ;
      { _SET_MARGIN, 25, "_SET_MARGIN" }, ;
      { _SET_BELL, 26, "_SET_BELL" }, ;
      { _SET_CONFIRM, 27, "_SET_CONFIRM" }, ;
      { _SET_ESCAPE, 28, "_SET_ESCAPE" }, ;
      { _SET_INSERT, 29, "_SET_INSERT" }, ;
      { _SET_EXIT, 30, "_SET_EXIT" }, ;
      { _SET_INTENSITY, 31, "_SET_INTENSITY" }, ;
      { _SET_SCOREBOARD, 32, "_SET_SCOREBOARD" }, ;
      { _SET_DELIMITERS, 33, "_SET_DELIMITERS" }, ;
      { _SET_DELIMCHARS, 34, "_SET_DELIMCHARS" }, ;
      { _SET_WRAP, 35, "_SET_WRAP" }, ;
      { _SET_MESSAGE, 36, "_SET_MESSAGE" } } )
   nFail += CheckValues( "set.ch 4", { ;
      { _SET_MCENTER, 37, "_SET_MCENTER" }, ;
      { _SET_SCROLLBREAK, 38, "_SET_SCROLLBREAK" }, ;
      { _SET_COUNT, 38, "_SET_COUNT" }, ;
      { _SET_EVENTMASK, 39, "_SET_EVENTMASK" }, ;
      { _SET_VIDEOMODE, 40, "_SET_VIDEOMODE" }, ;
      { _SET_MBLOCKSIZE, 41, "_SET_MBLOCKSIZE" }, ;
      { _SET_MFILEEXT, 42, "_SET_MFILEEXT" }, ;
      { _SET_STRICTREAD, 43, "_SET_STRICTREAD" }, ;
      { _SET_OPTIMIZE, 44, "_SET_OPTIMIZE" }, ;
      { _SET_AUTOPEN, 45, "_SET_AUTOPEN" }, ;
      { _SET_AUTORDER, 46, "_SET_AUTORDER" }, ;
      { _SET_AUTOSHARE, 47, "_SET_AUTOSHARE" } } )

   nFail += CheckValues( "setcurs.ch", { ;
      { SC_NONE, 0, "SC_NONE" }, ;
      { SC_NORMAL, 1, "SC_NORMAL" }, ;
      { SC_INSERT, 2, "SC_INSERT" }, ;
      { SC_SPECIAL1, 3, "SC_SPECIAL1" }, ;
      { SC_SPECIAL2, 4, "SC_SPECIAL2" } } )

   nFail += CheckValues( "tbrowse.ch", { ;
      { TBR_EXIT, -1, "TBR_EXIT" }, ;
      { TBR_CONTINUE, 0, "TBR_CONTINUE" }, ;
      { TBR_EXCEPTION, 1, "TBR_EXCEPTION" } } )

   // the type tests and commands of common.ch
   nFail += CheckValues( "common.ch type tests", { ;
      { ISNIL( NIL ) .AND. ISNUMBER( 1 ) .AND. ISCHARACTER( "a" ) .AND. ISARRAY( {} ), .T., "ISNIL ISNUMBER ISCHARACTER ISARRAY" }, ;
      { ISBLOCK( {|| 1 } ) .AND. ISDATE( Date() ) .AND. ISLOGICAL( .F. ) .AND. ISOBJECT( ErrorNew() ), .T., "ISBLOCK ISDATE ISLOGICAL ISOBJECT" }, ;
      { ISNUMBER( "1" ) .OR. ISMEMO( "a" ) .OR. ISNIL( 0 ), .F., "ISNUMBER ISMEMO ISNIL of other types" } } )
   DEFAULT nNone TO 5
   nSome := 1
   DEFAULT nSome TO 5
   UPDATE nSome IF nNone > 1 TO 9
   nFail += Check( "common.ch DEFAULT and UPDATE", { { "nNone", "         5" }, { "nSome", "         9" } } )
   ? "header failures:", nFail
RETURN

#include "check.ch"
