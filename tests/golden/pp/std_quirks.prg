* Lines the standard set writes in a form worth knowing about: an
* extended marker also takes a file name with an extension (ERASE, USE);
* a repeated clause whose nested optional clause is absent writes nothing
* in its place, so every repetition stays a complete call; "?" ends an expression.
ERASE old.txt
USE customers.dbf
DELETE TAG byname IN cust, bycode
RELEASE ALL EXCEPT b?
* The restricted word "&" takes a macro with its name: SET EXACT &cVar
* passes the macro variable, the other "&" forms test it with Empty(); a
* lone "&" reaches the "&" forms with no name at all.
SET EXACT &cVar
SET FORMAT TO &cForm
SET KEY 28 TO &cProc
SET FILTER TO &cFilter
SET FORMAT TO &
SET KEY 28 TO &
SET FILTER TO &
