#!/usr/bin/env bash
# The class syntax: vx -P on a generated 2,000-line file of 50 class
# declarations with their methods (lines a second, the class set loaded by
# #include "hbclass.ch"; peer: a 2,000-line file of plain statements), and
# 1,000,000 sends to an object of a class declared with the syntax against
# the same class built with TClass calls (an inline method and a separately
# implemented method each), timed inside one vx -R run.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" "$bin/vx" <<'PY'
import os, subprocess, sys, time
work, vx = sys.argv[1], sys.argv[2]

def best_run(args, runs=5):
    best = None
    for _ in range(runs):
        t0 = time.perf_counter()
        subprocess.run([vx] + args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        t = time.perf_counter() - t0
        best = t if best is None else min(best, t)
    return best

lines = ['#include "hbclass.ch"']
for c in range(50):
    n = f"TGen{c}"
    body = [
        f"CLASS {n}" + (f" FROM TGen{c - 1}" if c else ""),
        "   DATA nValue INIT 0", "   DATA cName INIT \"x\"", "   VAR aItems INIT {}",
        "   CLASSDATA nCount INIT 0", "HIDDEN:", "   DATA nSecret INIT 42", "EXPORTED:",
        "   METHOD New( nStart ) CONSTRUCTOR", "   METHOD Add( n )", "   METHOD Describe",
        "   METHOD Twice INLINE ::nValue * 2", "   ACCESS Size INLINE Len( ::aItems )",
        "   ASSIGN Size( n ) INLINE ASize( ::aItems, n )", "ENDCLASS", "",
        f"METHOD New( nStart ) CLASS {n}", "   IF nStart != NIL", "      ::nValue := nStart", "   ENDIF",
        "   ::nCount++", "RETURN Self", "",
        f"METHOD Add( n ) CLASS {n}", "   LOCAL i", "   FOR i := 1 TO n", "      ::nValue += i",
        "      AAdd( ::aItems, i )", "   NEXT", "RETURN Self", "",
        f"METHOD Describe CLASS {n}", "   LOCAL c := ::cName + \":\"", "   DO CASE",
        "   CASE ::nValue > 10", "      c += \"big\"", "   OTHERWISE", "      c += \"small\"", "   ENDCASE",
        "RETURN c",
    ]
    assert len(body) == 40, len(body)
    lines += body
lines = lines[:2000]
open(os.path.join(work, "classes.prg"), "w").write("\n".join(lines) + "\n")
plain = []
for i in range(250):
    plain += [f'? "Total", nTotal, {i}', f'nTotal := nTotal + {i}', f'IF nTotal > {i}', '   cName := Upper( cName )',
              'ENDIF', f'DO WHILE n < {i}', '   n++', 'ENDDO']
open(os.path.join(work, "plain.prg"), "w").write("\n".join(plain[:2000]) + "\n")
t_cls = best_run(["classes.prg", "-P"])
t_plain = best_run(["plain.prg", "-P"])
out = os.path.join(work, "classes.vx$")
n = sum(1 for _ in open(out, "rb")) if os.path.exists(out) else 0
print(f"vx -P, 50 classes: 2000 lines in {t_cls:.4f}s = {2000 / t_cls:,.0f} lines/s ({n} output lines); "
      f"plain statements: {2000 / t_plain:,.0f} lines/s; ratio {t_plain / t_cls:.2f}x")

sends = r'''#include "hbclass.ch"
PROCEDURE Main
   LOCAL o, i, t, aSyn := {}, aCls := {}
   FOR i := 1 TO 5
      o := TSynCounter():New()
      t := Seconds()
      FOR j := 1 TO 100000
         o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 )
      NEXT
      AAdd( aSyn, Seconds() - t )
      o := TClsCounter()
      t := Seconds()
      FOR j := 1 TO 100000
         o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 ) ; o:Inc( 1 )
      NEXT
      AAdd( aCls, Seconds() - t )
   NEXT
   ? "inline", Best( aSyn ), Best( aCls )
   aSyn := {} ; aCls := {}
   FOR i := 1 TO 3
      o := TSynCounter():New()
      t := Seconds()
      FOR j := 1 TO 100000
         o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 )
      NEXT
      AAdd( aSyn, Seconds() - t )
      o := TClsCounter()
      t := Seconds()
      FOR j := 1 TO 100000
         o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 ) ; o:Add( 1 )
      NEXT
      AAdd( aCls, Seconds() - t )
   NEXT
   ? "method", Best( aSyn ), Best( aCls )
RETURN

FUNCTION Best( a )
   LOCAL n := a[ 1 ], i
   FOR i := 2 TO Len( a )
      n := Min( n, a[ i ] )
   NEXT
RETURN n

CLASS TSynCounter
   DATA nTotal INIT 0
   METHOD New CONSTRUCTOR
   METHOD Inc( n ) INLINE ::nTotal += n
   METHOD Add( n )
ENDCLASS

METHOD New CLASS TSynCounter
RETURN Self

METHOD Add( n ) CLASS TSynCounter
   ::nTotal += n
RETURN Self

FUNCTION TClsCounter()
   STATIC s_oClass
   IF s_oClass == NIL
      s_oClass := TClass():New( "TClsCounter", __CLS_PARAM() )
      s_oClass:AddMultiData( , 0, 1, { "nTotal" }, .F. )
      s_oClass:AddInline( "Inc", {|Self, n| Self:nTotal += n }, 1 )
      s_oClass:AddMethod( "Add", @TClsCounter_Add(), 1 )
      s_oClass:Create()
   ENDIF
RETURN s_oClass:Instance()

STATIC FUNCTION TClsCounter_Add( n )
   LOCAL Self := QSelf()
   ::nTotal += n
RETURN Self
'''
open(os.path.join(work, "sends.prg"), "w").write(sends)
r = subprocess.run([vx, "sends.prg", "-R"], cwd=work, capture_output=True, text=True, check=False)
if r.stderr.strip():
    print("sends.prg:", r.stderr.strip())
for line in r.stdout.split("\n"):
    f = line.split()
    if len(f) == 3:
        syn, cls = float(f[1]), float(f[2])
        print(f"1,000,000 sends, {f[0]} method: syntax class {syn:.3f}s, TClass-built {cls:.3f}s; "
              f"ratio TClass/syntax {cls / syn if syn > 0 else 0:.2f}x")
PY
