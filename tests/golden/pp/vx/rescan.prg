* After a rewrite the text it kept is scanned again only where that is safe.
* A translate result joins the identifier before it into a define's name.
#define abCD 7
#xtranslate @@ => CD
x := ab@@
* ... or into a name that is no define, after one that is.
#define ab 1
x := ab@@ + ab
* A translate result completes a translate with the tokens before it.
#xtranslate FOO BAR => ok()
#xtranslate ZAP => BAR
x := FOO ZAP, FOO BAR
* A result that starts another rule.
#xtranslate ONE => TWO
#xtranslate TWO <x> => Two_(<x>)
x := ONE 5
* Nested results.
#xtranslate OUTER <x> => f( INNER <x> )
#xtranslate INNER <y> => g(<y>)
x := OUTER OUTER 1, OUTER (OUTER 2)
* A define with parameters before the rewrite takes the text it produced.
#define SQ(n) ((n)*(n))
#xtranslate TWICE => (2)
x := SQ TWICE, SQ
* Quotes the translate pass writes anew, and .NOT. read as "!".
#xtranslate X1 => D1
#define D1 9
x := 'a' + X1, .NOT.=X1
* A define name produced after a define rewrite, then a translate.
#define PART1 X1 + abC
#xtranslate abC => abCD
x := PART1
