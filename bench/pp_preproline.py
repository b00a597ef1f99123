# Peer of pp_preproline.cpp: the same 20,000 generated lines, each tokenized
# with a regular expression, its identifiers looked up among the define
# names and its first word among the command keys (abbreviated to four
# letters), as the line preprocessor's passes do, without the rewriting
# itself. Prints "<name> <seconds>".
import re
import time

SHAPES = [
    '? "Total:", nTotal, nCount * 2',
    '@ %d, 10 SAY cName PICTURE "@!"',
    'REPLACE name WITH cName, qty WITH qty + 1',
    'SET EXACT ON',
    'SET DELETED OFF',
    'USE customer NEW INDEX custname, custno',
    'STORE 0 TO nTotal, nCount',
    'IF nTotal > %d',
    '   nTotal := nTotal + qty * price',
    'ENDIF',
    'FOR i := 1 TO %d',
    '   aItems[i] := Upper(Trim(aNames[i])) + " " + Str(i)',
    'NEXT',
    'x := iif(lFlag, "yes", "no")',
    'cLine := Left(cText, At(";", cText) - 1)',
    '@ %d, 2 SAY "Name" COLOR "W+/B"',
]
lines = []
for i in range(20000):
    shape = SHAPES[i % len(SHAPES)]
    lines.append(shape % (i % 24) if "%d" in shape else shape)

TOKEN = re.compile(r'\s*(\.AND\.|\.OR\.|\.NOT\.|\.T\.|\.F\.|[A-Za-z_][A-Za-z0-9_]*|\d+(?:\.\d+)?|"[^"]*"|\'[^\']*\'|'
                   r'\+\+|--|->|:=|==|!=|<>|>=|<=|\+=|-=|\*=|\^=|\*\*|/=|%=|\?\?|.)\s*', re.I)
DEFINES = {"_SET_EXACT": "1", "_SET_DELETED": "11", "_SET_COUNT": "38"}
COMMANDS = {k[:4]: k for k in ("SET", "STORE", "REPLACE", "USE", "IF", "ENDIF", "FOR", "NEXT", "?", "@", "CLEAR",
                                "COPY", "APPEND", "INDEX", "SEEK", "SKIP", "GOTO", "WAIT", "ACCEPT", "RUN")}

start = time.perf_counter()
out = 0
for line in lines:
    for statement in line.split(";"):
        tokens = TOKEN.findall(statement)
        words = [DEFINES.get(t, t) for t in tokens]
        if words and words[0].upper()[:4] in COMMANDS:
            words = ["cmd("] + words + [")"]
        out += len(" ".join(words))
print("pp_preproline %.4f" % (time.perf_counter() - start))
