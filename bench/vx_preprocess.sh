#!/usr/bin/env bash
# vx -P on a generated 20,000-line file: lines a second, reading and writing included.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" "$bin/vx" <<'PY'
import os, subprocess, sys, time
work, vx = sys.argv[1], sys.argv[2]
lines = []
for i in range(2500):
    lines += [
        f'? "Total", nTotal, {i}, cName + "x"',
        f'@ {i % 24}, 10 SAY cName PICTURE "@!"',
        f'REPLACE field{i % 7} WITH nValue * 2',
        'SET EXACT ON',
        f'USE data{i % 3} INDEX idx{i % 3}',
        f'STORE {i} TO nA, nB',
        f'IF nA > {i}',
        '   nTotal := nTotal + 1',
    ]
src = os.path.join(work, "big.prg")
open(src, "w").write("\n".join(lines[:20000]) + "\n")
best = None
for _ in range(5):
    t0 = time.perf_counter()
    subprocess.run([vx, "big.prg", "-P"], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    t = time.perf_counter() - t0
    best = t if best is None else min(best, t)
out = os.path.join(work, "big.vx$")
n = sum(1 for _ in open(out, "rb")) if os.path.exists(out) else 0
print(f"vx -P: 20000 lines in {best:.3f}s = {20000 / best:,.0f} lines/s ({n} output lines)")
PY
