/*
 * reserved.ch: the names a program cannot give its own functions, because
 * the compiler treats their calls itself. It defines nothing; the list is
 * for reference.
 *
 *   AADD      ABS       ASC       AT        BOF       BREAK     CDOW
 *   CHR       CMONTH    COL       CTOD      DATE      DAY       DELETED
 *   DEVPOS    DO        DOW       DTOC      DTOS      EMPTY     EOF
 *   EVAL      EXP       FCOUNT    FIELDNAME FLOCK     FOUND     IF
 *   IIF       INKEY     INT       LASTREC   LEFT      LEN       LOCK
 *   LOG       LOWER     LTRIM     MAX       MIN       MONTH     PCOL
 *   PCOUNT    PROW      QSELF     RECCOUNT  RECNO     REPLICATE RLOCK
 *   ROUND     ROW       RTRIM     SECONDS   SELECT    SETPOS    SETPOSBS
 *   SPACE     SQRT      STR       SUBSTR    TIME      TRANSFORM TRIM
 *   TYPE      UPPER     VAL       VALTYPE   WORD      YEAR
 */
#ifndef _RESERVED_CH
#define _RESERVED_CH
#endif
