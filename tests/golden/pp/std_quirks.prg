* Lines the standard set leaves or writes in a form worth knowing about:
* an extended marker takes one expression, so a file name with an extension
* is not taken; a repeated result clause stops at a marker that has fewer
* values than its driving marker; "?" ends an expression.
ERASE old.txt
USE customers.dbf
DELETE TAG byname IN cust, bycode
RELEASE ALL EXCEPT b?
* The restricted word "&" is compared with the first token only, so a macro
* such as &cVar is not taken by the "&" forms: SET EXACT &cVar fits no entry,
* the others fall through to the plain forms; a lone "&" reaches the "&" forms.
SET EXACT &cVar
SET FORMAT TO &cForm
SET KEY 28 TO &cProc
SET FILTER TO &cFilter
SET FORMAT TO &
SET KEY 28 TO &
SET FILTER TO &
